#include "accessibility/Accessibility.h"
#include "core/ProgramInfo.h"
#include "pickpad/Balloon.h"
#include "pickpad/SpareStart.h"
#include "platform/x11/DisplayCheck.h"
#include "platform/x11/PassiveWindow.h"
#include "platform/x11/PointerButtons.h"
#include "ui/DragByLabel.h"
#include "ui/Fonts.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    const int answered = wm::AnswerInfoOptions(argc, argv, "pickpad",
                                               "Usage: pickpad\n"
                                               "\n"
                                               "The pick menu of Wordmere's hotkey. wordmere starts it from its own\n"
                                               "folder and reads the choice from the settings file they share.\n");
    if (answered >= 0)
        return answered;
    if (!wm::x11::CheckDisplay("pickpad"))
        return 2;
    QApplication app(argc, argv);
    wm::InstallAccessibility();
    wm::DragByLabel::SetPointerButtons(&wm::x11::PointerButtons);
    // Before the window: it was designed in the dialog font.
    QApplication::setFont(wm::DialogFont());
    wm::Balloon balloon;
    // Window managers read these when they take the window on: before it is
    // first shown.
    wm::x11::KeepPassive(balloon.winId());
    // Closing the window, for whatever reason, ends the program.
    QObject::connect(&balloon, &wm::Balloon::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Started ahead of need by the main program: shown when it asks.
    std::unique_ptr<wm::SpareStart> spare;
    if (QApplication::arguments().contains(QStringLiteral("--spare"))) {
        spare = std::make_unique<wm::SpareStart>(balloon);
    } else {
        balloon.Load();
        balloon.show();
    }
    return app.exec();
}
