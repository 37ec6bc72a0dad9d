#pragma once

// The titles the real programs' windows carry, by which the desktop tests
// find them on the display.
#include <QString>

namespace wmtest::titles {

// The start menu; message boxes and notes carry the program's name too.
inline const QString kStartMenu = QStringLiteral("Wordmere");
inline const QString kHelp = QStringLiteral("How to use?");
inline const QString kPopup = QStringLiteral("Dictionary / Sozluk");
inline const QString kMain = QStringLiteral("English-English, English-Turkish, Turkish-English, Turkish-Turkish Dictionary");
inline const QString kTts = QStringLiteral("Text to Speech");
// The pick menu (program pickpad).
inline const QString kPickMenu = QStringLiteral("HotkeyBalloon");
// Page windows are titled after their page: the built-in home page and the
// version page name the program themselves. The home page's window is titled
// as the start menu is.
inline const QString kHomePage = QStringLiteral("Wordmere");
inline const QString kVersionPage = QStringLiteral("Wordmere version");

}  // namespace wmtest::titles
