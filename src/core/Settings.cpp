/*
 * Locates the program folder and the two settings files, and parses the leading number of a
 * settings text. Every write goes through WriteSettingsFile, which makes the settings folder
 * first; the ReadIni forms read the main file with a default.
 */
#include "core/Settings.h"

#include "core/IniFile.h"
#include "core/SettingsFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <unistd.h>

namespace wm {

QString AppFolder()
{
    QString folder;
    char buf[4096];
    // readlink adds no terminating zero, hence the byte kept free and the length n passed on; a
    // failure falls back to the working folder.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0)
        folder = QFileInfo(QFile::decodeName(QByteArray(buf, n))).absolutePath();
    else
        folder = QFileInfo(QStringLiteral(".")).absoluteFilePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString SettingsFilePath()
{
    return SettingsFolder() + QStringLiteral("dicini.ini");
}

QString SpeechSettingsFilePath()
{
    return SettingsFolder() + QStringLiteral("TTS.ini");
}

bool WriteSettingsFile(const QString& path, const QString& section, const QString& key, const QString& value)
{
    // The user's settings folder is made at the first write.
    MakeSettingsFolder(QFileInfo(path).absolutePath());
    return WriteIniFile(path, section, key, value);
}

QString ReadIni(const QString& section, const QString& key, const QString& defaultValue)
{
    return ReadIniFile(SettingsFilePath(), section, key, defaultValue);
}

QString ReadIni(const QString& section, const QString& key, long long defaultValue)
{
    // The number default goes through the text form, so both overloads answer in the same text.
    return ReadIni(section, key, QString::number(defaultValue));
}

void WriteIni(const QString& section, const QString& key, const QString& value)
{
    WriteSettingsFile(SettingsFilePath(), section, key, value);
}

long long LeadingNumber(const QString& text)
{
    // Accepts leading spaces, a sign, digits with a point or comma fraction or a bare fraction
    // like ".5", and an exponent; what follows is ignored, so "12abc" matches "12".
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    QString digits = m.captured(0).trimmed();
    // A comma separator reads as a point: "3,5" becomes 3.5, which rounds to 4.
    digits.replace(u',', u'.');
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    constexpr double limit = 1e15;  // far beyond any position or index the program stores
    // Clamping keeps the cast within long long's range: "1e20" reads as 1000000000000000.
    if (std::fabs(value) > limit)
        return value < 0 ? static_cast<long long>(-limit) : static_cast<long long>(limit);
    return static_cast<long long>(std::nearbyint(value));  // default rounding: half to even
}

}  // namespace wm
