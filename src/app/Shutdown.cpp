#include "app/Shutdown.h"

#include "app/WindowRegistry.h"
#include "core/SysTray.h"

#include <QCoreApplication>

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

}  // namespace wm
