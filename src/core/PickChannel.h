#pragma once

#include <QString>

namespace wm {

// The channel between the main program and the pick menu program: one section
// of dicini.ini that each side writes and polls, and the pick menu's window
// caption by which the main program finds and closes it.
namespace PickChannel {

inline const QString kSection = QStringLiteral("BalloonMessage");
inline const QString kCaption = QStringLiteral("HotkeyBalloon");

// Where the menu opens, in twips; written by the main program.
inline const QString kLeft = QStringLiteral("Left");
inline const QString kTop = QStringLiteral("Top");

// Cleared by the pick menu before it reports how it ended.
inline const QString kGetDefinition = QStringLiteral("GetDefinition");
inline const QString kSpeak = QStringLiteral("Speak");
inline const QString kTranslate = QStringLiteral("Translate");

// "1" when the menu closed without a choice.
inline const QString kUnload = QStringLiteral("unload");
// "1" once a choice is written; always the last key the menu writes.
inline const QString kUnloadWithChoice = QStringLiteral("unloadwithchoice");
// The choice: "1" on the chosen one of the three.
inline const QString kChoseLookUp = QStringLiteral("lookupdef");
inline const QString kChoseTranslate = QStringLiteral("translateme");
inline const QString kChoseSpeak = QStringLiteral("speak");

}  // namespace PickChannel

}  // namespace wm
