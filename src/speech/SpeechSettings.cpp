#include "speech/SpeechSettings.h"

#include "core/IniFile.h"
#include "core/Settings.h"

#include <cmath>

namespace wm {

QString ReadSpeechSetting(const QString& key, const QString& defaultValue)
{
    // A read keeps at most 99 characters, as the file format's readers do.
    QString value =
        ReadIniFile(SpeechSettingsFilePath(), QString::fromLatin1(kSpeechSection), key, QString()).left(99).trimmed();
    return value.isEmpty() ? defaultValue : value;
}

std::optional<int> ReadSpeechNumber(const QString& key, int defaultValue)
{
    const QString text = ReadSpeechSetting(key, QString::number(defaultValue));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    // Whole numbers, rounded half to even as the settings' integer conversion does.
    const double rounded = std::nearbyint(value);
    if (rounded < -32768 || rounded > 32767) {
        return std::nullopt;
    }
    return int(rounded);
}

void WriteSpeechSetting(const QString& key, const QString& value)
{
    WriteSettingsFile(SpeechSettingsFilePath(), QString::fromLatin1(kSpeechSection), key, value);
}

}  // namespace wm
