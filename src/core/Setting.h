#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace wm {

// The two settings files of the settings folder (core/Settings.h).
enum class SettingsFile {
    Main,    // dicini.ini, shared with the pick menu program
    Speech,  // TTS.ini
};

// A section of one of the settings files.
struct SettingsSection {
    SettingsFile file;
    const char* name;
};

// The stored text of a key, read anew from its file; nothing when the key is
// missing. In the speech file a read keeps the first 99 characters trimmed of
// surrounding spaces, and an empty value counts as missing.
std::optional<QString> ReadSettingText(const SettingsSection& section, const QString& key);
// Stores the text, making the settings folder and the file when missing.
// Returns whether it was stored; a failure is told on standard error only.
bool WriteSettingText(const SettingsSection& section, const QString& key, const QString& text);

// How a value is kept as text. Each codec reads any text (hand edits,
// earlier versions' values) the one way the program always has, and writes
// the texts the program has always written.
namespace SettingCodec {

// "1" or "0"; only "1" reads as true.
struct OneOrZero {
    static bool Parse(const QString& text) { return text == QLatin1String("1"); }
    static QString Format(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
};

// "True" or "False"; only "True" reads as true.
struct TrueOrFalse {
    static bool Parse(const QString& text) { return text == QLatin1String("True"); }
    static QString Format(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
};

// "1", or empty once cleared; only "1" reads as true.
struct OneOrEmpty {
    static bool Parse(const QString& text) { return text == QLatin1String("1"); }
    static QString Format(bool value) { return value ? QStringLiteral("1") : QString(); }
};

// "1" or "0"; read by its leading number, so that any number but 0 is true.
struct NumberFlag {
    static bool Parse(const QString& text);
    static QString Format(bool value) { return OneOrZero::Format(value); }
};

// A whole number in decimal; read by its leading number, rounded half to
// even ("12abc" is 12, "2.5" is 2, no number is 0).
struct WholeNumber {
    static long long Parse(const QString& text);
    static QString Format(long long value) { return QString::number(value); }
};

// A number with up to six significant digits ("8287.5"), read back as the
// whole number nearest to it (half to even), as WholeNumber reads.
struct DecimalNumber {
    static double Parse(const QString& text) { return double(WholeNumber::Parse(text)); }
    static QString Format(double value) { return QString::number(value); }
};

// A 16-bit whole number in decimal. A text that is not a number, or rounds
// (half to even) to one outside -32768..32767, reads as nothing.
struct ShortNumber {
    static std::optional<int> Parse(const QString& text);
    static QString Format(std::optional<int> value) { return value ? QString::number(*value) : QString(); }
};

// The text as it is.
struct Text {
    static QString Parse(const QString& text) { return text; }
    static QString Format(const QString& value) { return value; }
};

template <typename T>
struct Default;
template <>
struct Default<bool> {
    using Type = OneOrZero;
};
template <>
struct Default<long long> {
    using Type = WholeNumber;
};
template <>
struct Default<QString> {
    using Type = Text;
};

}  // namespace SettingCodec

// One key of a settings file: where it lives, the value it holds when it is
// missing, and how its value is kept as text (`Codec`). Every access reads or
// writes the file anew, so a value written by the other program is seen at
// the next read.
template <typename T, typename Codec = typename SettingCodec::Default<T>::Type>
class Setting {
public:
    using Value = T;

    Setting(SettingsSection section, const char* key, T defaultValue)
        : section_(section), key_(key), default_(std::move(defaultValue))
    {}

    // The stored value; the default when the key is missing.
    T Get() const
    {
        const std::optional<T> value = Find();
        return value ? *value : default_;
    }
    // The stored value; nothing when the key is missing.
    std::optional<T> Find() const
    {
        const std::optional<QString> text = ReadSettingText(section_, Key());
        if (!text)
            return std::nullopt;
        return Codec::Parse(*text);
    }
    // Returns whether the value was stored.
    bool Set(const T& value) const { return WriteSettingText(section_, Key(), Codec::Format(value)); }

    // The value a stored text stands for, and the text a value is stored as,
    // for values carried in other ways than the file.
    static T Parse(const QString& text) { return Codec::Parse(text); }
    static QString Format(const T& value) { return Codec::Format(value); }

    const SettingsSection& Section() const { return section_; }
    QString Key() const { return QString::fromLatin1(key_); }
    const T& DefaultValue() const { return default_; }

private:
    SettingsSection section_;
    const char* key_;
    T default_;
};

}  // namespace wm
