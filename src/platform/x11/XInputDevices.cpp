#include "platform/x11/XInputDevices.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace wm::x11 {

namespace {

// Pointer buttons: 1 left, 2 middle, 3 right, 4..5 the wheel, 8 back.
std::optional<BufferedItem> mouseItem(int button, bool pressed)
{
    switch (button) {
    case 1:
        return BufferedItem{MouseOffset::Left, pressed ? 0x80u : 0u};
    case 2:
        return BufferedItem{MouseOffset::Middle, pressed ? 0x80u : 0u};
    case 3:
        return BufferedItem{MouseOffset::Right, pressed ? 0x80u : 0u};
    case 4:
    case 5:
        if (!pressed)
            return std::nullopt;  // a wheel step is its press
        return BufferedItem{MouseOffset::Wheel, button == 4 ? 120u : quint32(-120)};
    case 8:
        return BufferedItem{15, pressed ? 0x80u : 0u};
    default:
        return std::nullopt;
    }
}

}  // namespace

XInputDevices::XInputDevices() = default;

XInputDevices::~XInputDevices()
{
    Close();
}

bool XInputDevices::Create()
{
    if (display_)
        return true;
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        return false;
    int event = 0, error = 0;
    // 2.2: raw events during other clients' grabs (2.1) and touch (2.2). The
    // server answers with the highest version both sides know; a 2.0 server
    // still works, without the events of grabbed devices.
    int major = 2, minor = 2;
    if (!XQueryExtension(display_, "XInputExtension", &opcode_, &event, &error) ||
        XIQueryVersion(display_, &major, &minor) != Success || major < 2) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return false;
    }
    minorVersion_ = major > 2 ? 99 : minor;
    layout_.Open(display_);
    notifier_ = new QSocketNotifier(ConnectionNumber(display_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
    // Xlib may have read events into its queue during another request; they
    // would wait for the next byte on the socket without this.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        aboutToBlock_ = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { drain(); });
    return true;
}

bool XInputDevices::select()
{
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (keyboard_) {
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
    }
    if (mouse_) {
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        // Touch screens: the raw touches themselves (see addTouch).
        if (minorVersion_ >= 2) {
            XISetMask(bits, XI_RawTouchBegin);
            XISetMask(bits, XI_RawTouchEnd);
        }
    }
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof bits;
    mask.mask = bits;
    const bool ok = XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1) == Success;
    XFlush(display_);
    return ok;
}

bool XInputDevices::OpenKeyboard(const Notify& notify)
{
    if (!display_)
        return false;
    keyboard_ = true;
    delivery_.SetNotify(InputDevice::Keyboard, notify);
    // Keys already down count as pressed with the layout of now.
    pressedAs_.fill(0);
    XKeys keys{};
    if (queryXKeys(keys))
        for (unsigned int key = 0; key < keys.size(); ++key)
            if (keys[key])
                pressedAs_[key] = quint8(layout_.Code(key));
    return select();
}

bool XInputDevices::OpenMouse(const Notify& notify)
{
    if (!display_)
        return false;
    mouse_ = true;
    delivery_.SetNotify(InputDevice::Mouse, notify);
    return select();
}

void XInputDevices::Close()
{
    if (aboutToBlock_)
        disconnect(aboutToBlock_);
    delete notifier_;
    notifier_ = nullptr;
    delivery_.Clear();
    touch_.reset();
    pressedAs_.fill(0);
    keyboard_ = mouse_ = false;
    layout_.Close();
    if (display_) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

bool XInputDevices::queryXKeys(XKeys& keys)
{
    char bits[32] = {};
    if (!display_ || !XQueryKeymap(display_, bits))
        return false;
    for (unsigned int key = 0; key < keys.size(); ++key)
        keys[key] = (bits[key / 8] >> (key % 8)) & 1;
    return true;
}

KeyboardState XInputDevices::stateOf(const XKeys& keys, const std::array<quint8, 256>& codes) const
{
    KeyboardState state{};
    for (unsigned int key = 0; key < keys.size(); ++key) {
        if (!keys[key])
            continue;
        // A key seen going down keeps the code it went down as; one held
        // since before the devices were opened has the layout's code.
        const int code = codes[key] ? codes[key] : layout_.Code(key);
        if (code > 0)
            state[std::size_t(code)] = kKeyPressed;
    }
    return state;
}

bool XInputDevices::queryKeymap(KeyboardState& state)
{
    XKeys keys{};
    if (!queryXKeys(keys))
        return false;
    state = stateOf(keys, pressedAs_);
    return true;
}

bool XInputDevices::ReadKeyboardState(KeyboardState& state)
{
    if (const KeyboardState* announced = delivery_.AnnouncedKeys()) {
        state = *announced;
        return true;
    }
    return queryKeymap(state);
}

bool XInputDevices::ReadBuffer(InputDevice device, std::vector<BufferedItem>& items)
{
    delivery_.Read(device, items);
    return true;
}

QPoint XInputDevices::CursorPosition()
{
    if (!display_)
        return {};
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &winX, &winY, &buttons))
        return {};
    return {rootX, rootY};
}

void XInputDevices::addKey(std::vector<Pending>& batch, unsigned int xKey, bool pressed)
{
    if (xKey >= pressedAs_.size())
        return;
    quint8& as = pressedAs_[xKey];
    if (pressed) {
        // A repeated press of a key that is down keeps its first code.
        if (!as)
            as = quint8(layout_.Code(xKey));
        if (as)
            batch.push_back({InputDevice::Keyboard, {as, kKeyPressed}, xKey});
    } else if (as) {
        // Raw events include releases of keys that are not down (synthetic
        // input repeats modifier releases); a keyboard reports only real
        // changes.
        batch.push_back({InputDevice::Keyboard, {as, 0u}, xKey});
        as = 0;
    }
}

void XInputDevices::addTouch(std::vector<Pending>& batch, int evtype, unsigned int touch)
{
    // A touch screen's first finger is the left button: down at its begin,
    // up at its end. Further fingers meanwhile are no clicks.
    if (evtype == XI_RawTouchBegin && !touch_) {
        touch_ = touch;
        batch.push_back({InputDevice::Mouse, {MouseOffset::Left, 0x80u}});
    } else if (evtype == XI_RawTouchEnd && touch_ == touch) {
        touch_.reset();
        batch.push_back({InputDevice::Mouse, {MouseOffset::Left, 0u}});
    }
}

void XInputDevices::collectQueued(std::vector<Pending>& batch, int mode)
{
    while (XEventsQueued(display_, mode) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // Layout changes come in order with the keys, so each key is named
        // by the layout in effect when it was pressed.
        if (layout_.HandleEvent(event))
            continue;
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != opcode_ || !XGetEventData(display_, cookie))
            continue;
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        switch (cookie->evtype) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
            addKey(batch, unsigned(raw->detail), cookie->evtype == XI_RawKeyPress);
            break;
        case XI_RawButtonPress:
        case XI_RawButtonRelease:
            // A button emulated from a touch is the touch's own click,
            // counted at the touch already.
            if ((raw->flags & XIPointerEmulated) && raw->detail >= 1 && raw->detail <= 3)
                break;
            if (const auto item = mouseItem(raw->detail, cookie->evtype == XI_RawButtonPress))
                batch.push_back({InputDevice::Mouse, *item});
            break;
        case XI_RawTouchBegin:
        case XI_RawTouchEnd:
            addTouch(batch, cookie->evtype, unsigned(raw->detail));
            break;
        default:
            break;
        }
        XFreeEventData(display_, cookie);
    }
}

void XInputDevices::drain()
{
    if (!display_)
        return;
    std::vector<Pending> batch;
    collectQueued(batch, QueuedAfterReading);
    if (batch.empty())
        return;
    // The server's keys now, after every event it sent before the reply;
    // going back through the batch gives the keys down after each item.
    XKeys keys{};
    const bool known = queryXKeys(keys);
    collectQueued(batch, QueuedAlready);
    if (known) {
        // Keys the server has up were released unseen.
        for (unsigned int key = 0; key < keys.size(); ++key)
            if (!keys[key] && pressedAs_[key]) {
                bool inBatch = false;
                for (const Pending& p : batch)
                    inBatch = inBatch || (p.device == InputDevice::Keyboard && p.xKey == key);
                if (!inBatch)
                    pressedAs_[key] = 0;
            }
    }
    std::array<quint8, 256> codes = pressedAs_;
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
        if (it->device != InputDevice::Keyboard)
            continue;
        const bool pressed = it->item.data == kKeyPressed;
        // The item itself decides its own key: a quick press and release
        // are both over by the time the server answers.
        keys[it->xKey] = pressed;
        codes[it->xKey] = quint8(it->item.offset);
        it->state = stateOf(keys, codes);
        // Undo the item for the items before it.
        keys[it->xKey] = !pressed;
    }
    delivery_.Deliver(batch);
}

std::unique_ptr<InputDevices> CreateDesktopInputDevices()
{
    return std::make_unique<XInputDevices>();
}

}  // namespace wm::x11
