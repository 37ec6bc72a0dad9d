#include "Balloon.h"
#include "Fonts.h"
#include "platform/x11/DisplayCheck.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (!wm::x11::CheckDisplay("pickpad"))
        return 2;
    QApplication app(argc, argv);
    // Before the window: it was designed in the dialog font.
    QApplication::setFont(wm::DialogFont());
    wm::Balloon balloon;
    // Closing the window, for whatever reason, ends the program.
    QObject::connect(&balloon, &wm::Balloon::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    balloon.Load();
    balloon.show();
    return app.exec();
}
