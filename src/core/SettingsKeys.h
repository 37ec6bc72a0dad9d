#pragma once

#include "core/Setting.h"

#include <QString>

#include <optional>

namespace wm {

// The state of a check box kept as "1" (ticked) or "0" (unticked). A stored
// text that is neither (an empty value, a hand edit) is Other: the box shows
// unticked, and the first-run help is not shown either.
enum class CheckBoxState { Unticked, Ticked, Other };

namespace SettingCodec {

struct CheckBox {
    static CheckBoxState Parse(const QString& text)
    {
        if (text == QLatin1String("1"))
            return CheckBoxState::Ticked;
        if (text == QLatin1String("0"))
            return CheckBoxState::Unticked;
        return CheckBoxState::Other;
    }
    static QString Format(CheckBoxState state)
    {
        switch (state) {
        case CheckBoxState::Ticked:
            return QStringLiteral("1");
        case CheckBoxState::Unticked:
            return QStringLiteral("0");
        case CheckBoxState::Other:
            break;
        }
        return QString();
    }
};

}  // namespace SettingCodec

// Every key of the settings files, with its section, the value it reads as
// when missing and the way it is kept as text. The names and the texts are
// the files' format: a file written by an earlier copy keeps working only
// while they stay (the pick menu's channel is in core/PickChannel.h).
namespace SettingsKeys {

// dicini.ini: the main settings.
inline constexpr SettingsSection kSectionAyarlar{SettingsFile::Main, "ayarlar"};

// The how-to-use window's "Don't show on start up": only "0" (or no key)
// shows that window at start.
inline const Setting<CheckBoxState, SettingCodec::CheckBox> kDoNotShowStartup{kSectionAyarlar, "donotshowstartup",
                                                                              CheckBoxState::Unticked};
// The words-of-the-day window's hidden check box.
inline const Setting<bool, SettingCodec::NumberFlag> kDoNotShowStartupWordOfTheDay{kSectionAyarlar,
                                                                                   "donotshowstartupwordoftheday", false};
// The pop-up dictionary's "Stay on top".
inline const Setting<bool> kLookupAlwaysOnTop{kSectionAyarlar, "lookupalwaysontop", false};
// The pop-up dictionary's place in twips; missing, the window computes it.
inline const Setting<long long> kLookupLeft{kSectionAyarlar, "lookup_left", 0};
inline const Setting<long long> kLookupTop{kSectionAyarlar, "lookup_top", 0};
// The language lists' rows.
inline const Setting<long long> kFromLanguage{kSectionAyarlar, "fromlng", 0};
inline const Setting<long long> kToLanguage{kSectionAyarlar, "tolng", 0};
// The dictionary type of the search-box page ("enen", "entr", "tren",
// "trtr"); empty after a look-up started with an empty search box.
inline const Setting<QString> kDictionaryType{kSectionAyarlar, "currentdictype", QStringLiteral("enen")};

// dicini.ini: a second start handing its address to the running copy.
inline constexpr SettingsSection kSectionPrevInstance{SettingsFile::Main, "PrevInstance"};

inline const Setting<bool, SettingCodec::TrueOrFalse> kPrevInstance{kSectionPrevInstance, "PrevInstance", false};
// Written before the flag; emptied once taken.
inline const Setting<QString> kPrevInstanceAddress{kSectionPrevInstance, "OpenAddress", QString()};
// The second start was `wordmere --gesture`, the copy keystroke's second C.
inline const Setting<bool, SettingCodec::OneOrEmpty> kPrevInstanceGesture{kSectionPrevInstance, "Gesture", false};

// TTS.ini: the speech settings. A value that is not a 16-bit whole number
// reads as nothing; an empty one as missing.
inline constexpr SettingsSection kSectionSpeechAyar{SettingsFile::Speech, "SpeechAyar"};

using SpeechNumber = Setting<std::optional<int>, SettingCodec::ShortNumber>;
inline const SpeechNumber kVoice{kSectionSpeechAyar, "Voice_", 0};
inline const SpeechNumber kRate{kSectionSpeechAyar, "Rate_", 0};
inline const SpeechNumber kVolume{kSectionSpeechAyar, "Volume_", 100};
inline const SpeechNumber kFormat{kSectionSpeechAyar, "Format_", 18};
inline const SpeechNumber kAudio{kSectionSpeechAyar, "Audio_", 0};
// The chosen output's device; empty for the system's default output.
inline const Setting<QString> kAudioDevice{kSectionSpeechAyar, "AudioDevice_", QString()};
// True once the user has picked a voice in a list, false while the text's
// language picks it; missing in settings from before that choice existed.
inline const Setting<bool> kVoiceChosen{kSectionSpeechAyar, "VoiceChosen_", false};

}  // namespace SettingsKeys

}  // namespace wm
