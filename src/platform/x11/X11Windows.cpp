#include "X11Windows.h"

#include <QByteArray>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

namespace wm::x11 {

namespace {

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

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
    Display* get() const { return display_; }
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
    if (XGetWindowProperty(d, w, name, 0, 1024, False, type, &actualType, &format, &count, &after,
                           &data) != Success || !data)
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

bool isClientWindow(Display* d, Window w)
{
    return !property(d, w, XA_WM_NAME, AnyPropertyType).isNull() ||
           !property(d, w, XInternAtom(d, "_NET_WM_NAME", False), AnyPropertyType).isNull();
}

// The window inside `w` that a window manager manages: the one carrying
// WM_STATE, somewhere below its frame (whose own windows may have names of
// their own, like "Frame" and "Container"). 0 when there is none.
Window managedWindow(Display* d, Window w, int depth)
{
    if (!property(d, w, XInternAtom(d, "WM_STATE", False), AnyPropertyType).isNull())
        return w;
    if (depth > 6)
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = count; i-- > 0 && !found;)
        found = managedWindow(d, children[i], depth + 1);
    if (children)
        XFree(children);
    return found;
}

void collect(Display* d, Window topLevel, const QString& title, QList<TopLevelWindow>& out)
{
    // Without a window manager (or for a window it does not manage) the
    // top-level window is the client's own.
    Window w = managedWindow(d, topLevel, 1);
    if (!w) {
        if (!isClientWindow(d, topLevel))
            return;
        w = topLevel;
    }
    if (windowTitle(d, w) != title)
        return;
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

}  // namespace

QList<TopLevelWindow> FindWindowsByTitle(const QString& title)
{
    QList<TopLevelWindow> out;
    Connection d;
    if (!d)
        return out;
    Window root = DefaultRootWindow(d.get());
    Window r = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d.get(), root, &r, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            collect(d.get(), children[i], title, out);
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
    const Atom protocols = XInternAtom(d.get(), "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(d.get(), "WM_DELETE_WINDOW", False);
    Atom* list = nullptr;
    int count = 0;
    bool takesDelete = false;
    if (XGetWMProtocols(d.get(), window, &list, &count)) {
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
        XSendEvent(d.get(), window, False, NoEventMask, &event);
    } else if (destroyOtherwise) {
        XDestroyWindow(d.get(), window);
    }
    XSync(d.get(), False);
}

void KillClient(unsigned long window)
{
    Connection d;
    if (!d)
        return;
    XKillClient(d.get(), window);
    XSync(d.get(), False);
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
