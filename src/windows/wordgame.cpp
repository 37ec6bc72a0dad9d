/*
 * Builds the word game window from a fixed caption and the home site's high-score popup address,
 * both also exposed statically.
 */
#include "windows/wordgame.h"

#include "core/Sites.h"

namespace wm {

QString wordgame::Caption()
{
    return QStringLiteral("Word Games (Vocabulary Builder)");
}

QString wordgame::Address()
{
    return HomeSite() + QStringLiteral("/en/games/awwg/popup_highscore.aspx");
}

wordgame::wordgame(QWidget* parent) : OnlineToolWindow(Caption(), Address(), false, parent) {}

}  // namespace wm
