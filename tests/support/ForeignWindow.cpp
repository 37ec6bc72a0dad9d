// Test helper: another program's window, made with plain Xlib.
//   wordmere-test-foreign-window [--title TITLE] [--grab-keyboard] [--print-keys]
// The window takes button presses, so a click on it grabs the pointer for
// this client until the release. --grab-keyboard grabs the keyboard once the
// window is shown, as an open menu does. Prints "ready 0xID" once the window
// is viewable (and the grab held), then one line per input event it gets:
//   press BUTTON / release BUTTON / key KEYCODE KEYSYM
// It ends when its standard input closes or it is killed.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    std::string title = "wordmere foreign window";
    bool grabKeyboard = false, printKeys = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--title") && i + 1 < argc)
            title = argv[++i];
        else if (!std::strcmp(argv[i], "--grab-keyboard"))
            grabKeyboard = true;
        else if (!std::strcmp(argv[i], "--print-keys"))
            printKeys = true;
        else {
            std::fprintf(stderr, "usage: %s [--title TITLE] [--grab-keyboard] [--print-keys]\n", argv[0]);
            return 2;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, 300, 200, 0,
                                              BlackPixel(display, screen), WhitePixel(display, screen));
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = 100;
    hints.y = 100;
    hints.width = 300;
    hints.height = 200;
    XSetWMNormalHints(display, window, &hints);
    XStoreName(display, window, title.c_str());
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, netName, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    int(title.size()));
    XSelectInput(display, window, ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask);
    XMapRaised(display, window);

    // Wait until the window can be seen (the window manager maps its frame).
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose)
            break;
    }
    if (grabKeyboard) {
        int status = GrabNotViewable;
        for (int tries = 0; tries < 100 && status != GrabSuccess; ++tries) {
            status = XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
            if (status != GrabSuccess)
                usleep(50 * 1000);
        }
        if (status != GrabSuccess) {
            std::fprintf(stderr, "could not grab the keyboard (%d)\n", status);
            return 1;
        }
    }
    std::printf("ready 0x%lx\n", static_cast<unsigned long>(window));
    std::fflush(stdout);

    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ButtonPress || event.type == ButtonRelease) {
                std::printf("%s %u\n", event.type == ButtonPress ? "press" : "release", event.xbutton.button);
            } else if (event.type == KeyPress && printKeys) {
                const KeySym keysym =
                    XkbKeycodeToKeysym(display, KeyCode(event.xkey.keycode), XkbGroupForCoreState(event.xkey.state), 0);
                const char* name = XKeysymToString(keysym);
                std::printf("key %u %s\n", event.xkey.keycode, name ? name : "NoSymbol");
            }
            std::fflush(stdout);
        }
        if (poll(fds, 2, -1) < 0)
            break;
        if (fds[1].revents) {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;
        }
    }
    XCloseDisplay(display);
    return 0;
}
