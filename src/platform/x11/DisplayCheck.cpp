#include "platform/x11/DisplayCheck.h"

#include "platform/session/QtPlatformChoice.h"
#include "platform/x11/X11Windows.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace wm::x11 {

bool CheckDisplay(const char* programName)
{
    const session::QtPlatformChoice choice = session::ApplyQtPlatform();
    if (!choice.platform.startsWith("xcb"))
        return true;  // offscreen and other platforms need no X server
    QString error;
    if (CanOpenDisplay(&error))
        return true;
    if (choice.noXWayland) {
        std::fprintf(stderr,
                     "%s: this Wayland session has no XWayland (DISPLAY is unset); it needs XWayland or an X11 "
                     "desktop to run.\n",
                     programName);
        return false;
    }
    std::fprintf(stderr, "%s: %s; it needs an X11 desktop to run.\n", programName, qPrintable(error));
    return false;
}

}  // namespace wm::x11
