/*
 * Reads and writes one setting's text in the main or the speech file, and gives the number codecs
 * of core/Setting.h their parsing, all of it through LeadingNumber or a strict double parse.
 */
#include "core/Setting.h"

#include "core/IniFile.h"
#include "core/Settings.h"

#include <cmath>

namespace wm {

namespace {

QString filePath(SettingsFile file)
{
    return file == SettingsFile::Speech ? SpeechSettingsFilePath() : SettingsFilePath();
}

}  // namespace

std::optional<QString> ReadSettingText(const SettingsSection& section, const QString& key)
{
    // The section name is stored as Latin-1; FindIniFile gives nothing for a missing key, and that
    // nothing passes straight through.
    std::optional<QString> text = FindIniFile(filePath(section.file), QString::fromLatin1(section.name), key);
    if (section.file == SettingsFile::Speech && text) {
        // The speech file's readers keep at most 99 characters.
        text = text->left(99).trimmed();
        if (text->isEmpty())
            return std::nullopt;
    }
    return text;
}

bool WriteSettingText(const SettingsSection& section, const QString& key, const QString& text)
{
    return WriteSettingsFile(filePath(section.file), QString::fromLatin1(section.name), key, text);
}

namespace SettingCodec {

bool NumberFlag::Parse(const QString& text)
{
    // Reads through the leading number, so "2abc" is true, "0.4" rounds to 0 and is false, and
    // "0.6" rounds to 1 and is true.
    return WholeNumber::Parse(text) != 0;
}

long long WholeNumber::Parse(const QString& text)
{
    return LeadingNumber(text);
}

std::optional<int> ShortNumber::Parse(const QString& text)
{
    bool ok = false;
    // Unlike WholeNumber, the whole text must parse, so "12abc" reads as nothing here.
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // At the default rounding mode "32767.5" rounds to the even 32768, falls outside the range and
    // reads as nothing.
    const double rounded = std::nearbyint(value);  // half to even
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return int(rounded);
}

}  // namespace SettingCodec

}  // namespace wm
