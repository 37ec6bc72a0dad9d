/*
 * Opens the home site's flash cards page in a tool window with a loading box, under a caption of
 * its own.
 */
#include "windows/flashcards.h"

#include "core/Sites.h"

namespace wm {

QString flashcards::Caption()
{
    return QStringLiteral("FlashCards (improve your vocabulary)");
}

QString flashcards::Address()
{
    return HomeSite() + QStringLiteral("/en/games/flashcards/flashcards.aspx");
}

flashcards::flashcards(QWidget* parent) : OnlineToolWindow(Caption(), Address(), true, parent) {}

}  // namespace wm
