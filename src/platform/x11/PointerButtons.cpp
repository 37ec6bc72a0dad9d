#include "platform/x11/PointerButtons.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace wm::x11 {

std::optional<Qt::MouseButtons> PointerButtons()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    Window root = 0;
    Window child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask))
        return std::nullopt;
    Qt::MouseButtons held;
    if (mask & Button1Mask)
        held |= Qt::LeftButton;
    if (mask & Button2Mask)
        held |= Qt::MiddleButton;
    if (mask & Button3Mask)
        held |= Qt::RightButton;
    return held;
}

}  // namespace wm::x11
