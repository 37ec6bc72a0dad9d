#include "accessibility/Accessibility.h"
#include "core/DragByLabel.h"
#include "core/Fonts.h"
#include "pickpad/Balloon.h"
#include "platform/x11/DisplayCheck.h"
#include "platform/x11/PointerButtons.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (!wm::x11::CheckDisplay("pickpad"))
        return 2;
    QApplication app(argc, argv);
    wm::InstallAccessibility();
    wm::DragByLabel::SetPointerButtons(&wm::x11::PointerButtons);
    // Before the window: it was designed in the dialog font.
    QApplication::setFont(wm::DialogFont());
    wm::Balloon balloon;
    // Closing the window, for whatever reason, ends the program.
    QObject::connect(&balloon, &wm::Balloon::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    balloon.Load();
    balloon.show();
    return app.exec();
}
