#pragma once

#include <QString>

namespace wm {

// The names the main program's long-lived windows are registered and looked
// up by.
namespace WindowName {
inline const QString tts = QStringLiteral("tts");
inline const QString Translator = QStringLiteral("Translator");
inline const QString Form1 = QStringLiteral("Form1");
inline const QString lookup = QStringLiteral("lookup");
inline const QString frmmain = QStringLiteral("frmmain");
inline const QString howtouse = QStringLiteral("howtouse");
inline const QString wordsoftheday = QStringLiteral("wordsoftheday");
inline const QString NewsReader = QStringLiteral("NewsReader");
inline const QString flashcards = QStringLiteral("flashcards");
inline const QString wordgame = QStringLiteral("wordgame");
}  // namespace WindowName

}  // namespace wm
