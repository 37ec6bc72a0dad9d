#include "platform/x11/XkbRulesNames.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace wm::x11 {

namespace {

constexpr long kMostBytes = 4096;

}  // namespace

std::optional<QByteArray> XkbRulesNames()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::nullopt;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    std::optional<QByteArray> names;
    const Atom property = XInternAtom(display, "_XKB_RULES_NAMES", True);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (property != None &&
        XGetWindowProperty(display, DefaultRootWindow(display), property, 0, kMostBytes / 4, False, XA_STRING, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_STRING && format == 8 && data)
        names = QByteArray(reinterpret_cast<const char*>(data), int(count));
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return names;
}

}  // namespace wm::x11
