#include "platform/x11/X11Windows.h"

#include <QByteArray>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

namespace wm::x11 {

namespace {

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// A connection of our own; X errors on it are ignored, since the windows we
// look at belong to other programs and may vanish at any moment.
class Connection {
public:
    Connection() : previous_(XSetErrorHandler(ignoreErrors)), display_(XOpenDisplay(nullptr)) {}
    ~Connection()
    {
        if (display_)
            XCloseDisplay(display_);
        XSetErrorHandler(previous_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* Get() const { return display_; }
    explicit operator bool() const { return display_ != nullptr; }

private:
    XErrorHandler previous_;
    Display* display_;
};

QByteArray property(Display* d, Window w, Atom name, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, name, 0, 1024, False, type, &actualType, &format, &count, &after, &data) != Success ||
        !data)
        return {};
    QByteArray out;
    if (actualType != None)
        // Xlib hands 32-bit items over as longs.
        out = QByteArray(reinterpret_cast<const char*>(data),
                         qsizetype(count) * (format == 32 ? qsizetype(sizeof(long)) : format / 8));
    XFree(data);
    return out;
}

QString windowTitle(Display* d, Window w)
{
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    QByteArray name = property(d, w, netName, utf8);
    if (!name.isNull())
        return QString::fromUtf8(name);
    name = property(d, w, XA_WM_NAME, AnyPropertyType);
    if (!name.isNull())
        return QString::fromLocal8Bit(name);
    return QString();
}

bool managed(Display* d, Window w)
{
    return !property(d, w, XInternAtom(d, "WM_STATE", False), AnyPropertyType).isNull();
}

// Whether a window below `w` (to `depth` levels) is managed by a window manager.
bool managedBelow(Display* d, Window w, int depth)
{
    if (depth <= 0)
        return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = managed(d, children[i]) || managedBelow(d, children[i], depth - 1);
    if (children)
        XFree(children);
    return found;
}

// A client's top-level window: the window manager marks the windows it
// manages with WM_STATE. Its frames may carry names of their own ("Frame"),
// so a named window counts only when nothing below it is managed (as on a
// server without a window manager).
bool isClientWindow(Display* d, Window w)
{
    if (managed(d, w))
        return true;
    const bool named = !property(d, w, XA_WM_NAME, AnyPropertyType).isNull() ||
                       !property(d, w, XInternAtom(d, "_NET_WM_NAME", False), AnyPropertyType).isNull();
    return named && !managedBelow(d, w, 3);
}

void collect(Display* d, Window w, const QString& title, QList<TopLevelWindow>& out, int depth)
{
    if (isClientWindow(d, w)) {
        if (windowTitle(d, w) == title) {
            TopLevelWindow found;
            found.id = w;
            const QByteArray pid = property(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL);
            if (pid.size() >= 4)
                found.pid = pid_t(*reinterpret_cast<const unsigned long*>(pid.constData()));
            const QByteArray machine = property(d, w, XA_WM_CLIENT_MACHINE, AnyPropertyType);
            if (!machine.isEmpty()) {
                char host[256] = {};
                gethostname(host, sizeof host - 1);
                found.local = QByteArray(machine.constData()) == QByteArray(host);
            }
            out.append(found);
        }
        return;  // a client's own children are not top-level windows
    }
    if (depth > 3)  // root, window-manager frames and their decorations
        return;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i)
        collect(d, children[i], title, out, depth + 1);
    if (children)
        XFree(children);
}

}  // namespace

QList<TopLevelWindow> FindWindowsByTitle(const QString& title)
{
    QList<TopLevelWindow> out;
    Connection d;
    if (!d)
        return out;
    Window root = DefaultRootWindow(d.Get());
    Window r = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d.Get(), root, &r, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            collect(d.Get(), children[i], title, out, 1);
        if (children)
            XFree(children);
    }
    return out;
}

void RequestClose(unsigned long window, bool destroyOtherwise)
{
    Connection d;
    if (!d)
        return;
    const Atom protocols = XInternAtom(d.Get(), "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(d.Get(), "WM_DELETE_WINDOW", False);
    Atom* list = nullptr;
    int count = 0;
    bool takesDelete = false;
    if (XGetWMProtocols(d.Get(), window, &list, &count)) {
        for (int i = 0; i < count; ++i)
            takesDelete = takesDelete || list[i] == deleteWindow;
        XFree(list);
    }
    if (takesDelete) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d.Get(), window, False, NoEventMask, &event);
    } else if (destroyOtherwise) {
        XDestroyWindow(d.Get(), window);
    }
    XSync(d.Get(), False);
}

void KillClient(unsigned long window)
{
    Connection d;
    if (!d)
        return;
    XKillClient(d.Get(), window);
    XSync(d.Get(), False);
}

bool CanOpenDisplay(QString* error)
{
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty()) {
        if (error)
            *error = QStringLiteral("no X display (DISPLAY is not set)");
        return false;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        if (error)
            *error = QStringLiteral("cannot open the X display \"%1\"").arg(QString::fromLocal8Bit(name));
        return false;
    }
    XCloseDisplay(d);
    return true;
}

}  // namespace wm::x11
