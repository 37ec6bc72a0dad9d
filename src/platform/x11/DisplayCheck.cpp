#include "platform/x11/DisplayCheck.h"

#include "platform/x11/X11Windows.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace wm::x11 {

bool CheckDisplay(const char* programName)
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty()) {
        platform = "xcb";
        qputenv("QT_QPA_PLATFORM", platform);
    }
    if (!platform.startsWith("xcb"))
        return true;  // offscreen and other platforms need no X server
    QString error;
    if (CanOpenDisplay(&error))
        return true;
    std::fprintf(stderr, "%s: %s; it needs an X11 desktop to run.\n", programName, qPrintable(error));
    return false;
}

}  // namespace wm::x11
