#include "app/Shutdown.h"

#include "app/WindowRegistry.h"
#include "ui/SysTray.h"
#include "ui/WebProfile.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace wm {

void Shutdown(WindowRegistry& windows, const std::function<void()>& disableInput)
{
    static bool ending = false;  // unloading Form1 again from inside its unload does nothing
    if (ending)
        return;
    ending = true;
    if (disableInput)
        disableInput();
    RemoveTrayIcon();
    windows.UnloadAll();
    QCoreApplication::exit(0);
    ending = false;
}

void DeleteWindowsAndWebProfile()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->parent())  // those with a parent go with it
            windows << window;
    }
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    // What the windows' deletion put off.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DeleteWebProfile();
}

}  // namespace wm
