#pragma once

#include <QString>

#include <optional>

namespace wm {

// TTS.ini, section "SpeechAyar": read and written at every access.
inline constexpr char kSpeechSection[] = "SpeechAyar";

// The stored value trimmed of surrounding spaces; `defaultValue` when the key
// is missing or empty.
QString ReadSpeechSetting(const QString& key, const QString& defaultValue);
// The value as a 16-bit integer, or nothing when it is not one.
std::optional<int> ReadSpeechNumber(const QString& key, int defaultValue);
void WriteSpeechSetting(const QString& key, const QString& value);

}  // namespace wm
