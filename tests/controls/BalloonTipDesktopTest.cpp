// Balloon tips on a desktop with a window manager and a taskbar: shown over
// the active window, a tip takes no focus and is never a window the manager
// lists (so never a taskbar button).
#include "controls/BalloonTipWindow.h"

#include "TestSupport.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Last: Xlib's macros (None, Bool) clash with the names of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Reads the root window's _NET_CLIENT_LIST, the window manager's list of the windows it manages,
// taking at most 4096 32-bit items. Any failure, a missing property or a wrong format gives an
// empty vector.
std::vector<unsigned long> clientList(Display* display)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> clients;
    // False leaves the property in place, and XA_WINDOW asks for a list of window ids.
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CLIENT_LIST", False), 0, 4096,
                           False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib returns 32-bit format data as an array of long, which is why items are read as
        // unsigned long.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        clients.assign(items, items + count);
    }
    // Xlib allocated the data, so it is freed with XFree whenever any was returned, whether or not
    // it was used.
    if (data)
        XFree(data);
    return clients;
}

TEST(BalloonTipOnTheDesktop, TakesNoFocusAndIsNoManagedWindow)
{
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("tip owner"));
    owner.setGeometry(200, 200, 300, 150);
    auto* button = new QPushButton(QStringLiteral("Speak"), &owner);
    button->setGeometry(20, 20, 100, 30);
    owner.show();
    owner.activateWindow();
    // The tip is only tested against an owner that is already active; otherwise a focus change
    // could not be told apart.
    ASSERT_TRUE(wmtest::WaitFor([&] { return owner.isActiveWindow(); })) << "the owner never became active";

    wm::BalloonTipWindow tip(&owner, true);
    tip.SetTitle(1, QStringLiteral("Speak / Telaffuz"));
    // The button must be registered as a tool before the tip can be shown for it.
    ASSERT_TRUE(tip.AddTool({button, &owner, QStringLiteral("Reads the selected text aloud"), {}, false}));
    // The button is 100 by 30, so local point (50, 30) is the middle of its bottom edge, mapped to
    // screen coordinates.
    tip.ShowFor(button, button->mapToGlobal(QPoint(50, 30)));
    ASSERT_TRUE(wmtest::WaitFor([&] { return tip.isVisible(); }));
    // Waits on purpose, giving any focus change the tip might cause time to happen before the
    // active window is checked.
    wmtest::Pause(std::chrono::milliseconds(300), "time for a focus change that must not happen");
    EXPECT_TRUE(owner.isActiveWindow());
    EXPECT_EQ(QApplication::activeWindow(), &owner);

    // A separate X connection of the test's own, used to inspect the tip's window from the
    // server's side.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // On X11 the tip's winId is its X window id.
    const Window window = Window(tip.winId());
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    // An override-redirect window is placed and mapped without the window manager taking it on.
    EXPECT_TRUE(attributes.override_redirect) << "the window manager never takes the tip on";
    const auto clients = clientList(display);
    // An empty list would make the next check pass for nothing, so the test bed's window manager
    // must be seen listing clients.
    EXPECT_FALSE(clients.empty()) << "the test bed's window manager lists its clients";
    EXPECT_EQ(std::find(clients.begin(), clients.end(), window), clients.end());
    Window focused = None;
    int revert = 0;
    // The server's focus window must not be the tip.
    XGetInputFocus(display, &focused, &revert);
    EXPECT_NE(focused, window);
    // WM hints are optional. If the tip has them, they must set InputHint and refuse input.
    if (XWMHints* hints = XGetWMHints(display, window)) {
        EXPECT_TRUE((hints->flags & InputHint) && !hints->input);
        XFree(hints);
    }
    XCloseDisplay(display);
}

}  // namespace
