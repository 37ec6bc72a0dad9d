#pragma once

#include "core/Setting.h"

#include <QString>
#include <QStringList>

namespace wm {

// The channel between the main program and the pick menu program: one section
// of dicini.ini that each side writes and polls, and the pick menu's window
// caption by which the main program finds and closes it.
namespace PickChannel {

inline constexpr SettingsSection kSection{SettingsFile::Main, "BalloonMessage"};
inline const QString kCaption = QStringLiteral("HotkeyBalloon");

// Where the menu opens, in twips; written by the main program (a fraction
// such as .5 may appear), read by the pick menu as whole twips.
inline const Setting<double, SettingCodec::DecimalNumber> kLeft{kSection, "Left", 0};
inline const Setting<double, SettingCodec::DecimalNumber> kTop{kSection, "Top", 0};

// Cleared by the pick menu before it reports how it ended. "Speak" is the
// same key as kChoseSpeak's "speak": names match without regard to case.
inline const Setting<bool> kGetDefinition{kSection, "GetDefinition", false};
inline const Setting<bool> kSpeak{kSection, "Speak", false};
inline const Setting<bool> kTranslate{kSection, "Translate", false};

// The menu closed without a choice.
inline const Setting<bool> kUnload{kSection, "unload", false};
// A choice is written; always the last key the menu writes.
inline const Setting<bool> kUnloadWithChoice{kSection, "unloadwithchoice", false};
// The choice: true on the chosen one of the three.
inline const Setting<bool> kChoseLookUp{kSection, "lookupdef", false};
inline const Setting<bool> kChoseTranslate{kSection, "translateme", false};
inline const Setting<bool> kChoseSpeak{kSection, "speak", false};

// The words of a copied text of several words that the menu offers for My
// words, written by the main program before each start: separated by
// spaces, empty for a text of one word. Reading keeps only the words that
// hold a letter (a missing key reads as "0"), at most kMaxWords of them.
inline constexpr int kMaxWords = 12;
struct WordList {
    static QStringList Parse(const QString& text);
    static QString Format(const QStringList& words) { return words.join(u' '); }
};
inline const Setting<QStringList, WordList> kWords{kSection, "words", QStringList()};
// The word picked from them, written with the three choice keys all false
// before "unloadwithchoice"; cleared by the main program before each start.
inline const Setting<QString> kChosenWord{kSection, "myword", QString()};

// The stored text of one of the channel's keys ("0" when missing) and its
// write, for a side that carries the channel as texts.
QString ReadText(const QString& key);
void WriteText(const QString& key, const QString& text);

}  // namespace PickChannel

}  // namespace wm
