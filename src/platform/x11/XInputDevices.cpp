#include "XInputDevices.h"

#include "DirectInputKeyCodes.h"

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
    case 1: return BufferedItem{MouseOffset::Left, pressed ? 0x80u : 0u};
    case 2: return BufferedItem{MouseOffset::Middle, pressed ? 0x80u : 0u};
    case 3: return BufferedItem{MouseOffset::Right, pressed ? 0x80u : 0u};
    case 4:
    case 5:
        if (!pressed)
            return std::nullopt;  // a wheel step is its press
        return BufferedItem{MouseOffset::Wheel, button == 4 ? 120u : quint32(-120)};
    case 8: return BufferedItem{15, pressed ? 0x80u : 0u};
    default: return std::nullopt;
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
    int major = 2, minor = 0;
    if (!XQueryExtension(display_, "XInputExtension", &opcode_, &event, &error) ||
        XIQueryVersion(display_, &major, &minor) != Success || major < 2) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return false;
    }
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
    keyboardNotify_ = notify;
    queryKeymap(down_);
    return select();
}

bool XInputDevices::OpenMouse(const Notify& notify)
{
    if (!display_)
        return false;
    mouse_ = true;
    mouseNotify_ = notify;
    return select();
}

void XInputDevices::Close()
{
    if (aboutToBlock_)
        disconnect(aboutToBlock_);
    delete notifier_;
    notifier_ = nullptr;
    queue_.clear();
    current_.reset();
    keyboard_ = mouse_ = false;
    if (display_) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

bool XInputDevices::queryKeymap(KeyboardState& state)
{
    char keys[32] = {};
    if (!display_ || !XQueryKeymap(display_, keys))
        return false;
    state.fill(0);
    for (unsigned int xcode = 0; xcode < 256; ++xcode) {
        if (keys[xcode / 8] & (1 << (xcode % 8))) {
            const int dik = DirectInputKeyCode(xcode);
            if (dik > 0)
                state[std::size_t(dik)] = kKeyPressed;
        }
    }
    return true;
}

bool XInputDevices::ReadKeyboardState(KeyboardState& state)
{
    if (current_ && current_->device == InputDevice::Keyboard) {
        state = current_->state;
        return true;
    }
    return queryKeymap(state);
}

bool XInputDevices::ReadBuffer(InputDevice device, std::vector<BufferedItem>& items)
{
    items.clear();
    if (current_ && current_->device == device) {
        items.push_back(current_->item);
        current_.reset();
    }
    return true;
}

QPoint XInputDevices::CursorPosition()
{
    if (!display_)
        return {};
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &winX, &winY,
                       &buttons))
        return {};
    return {rootX, rootY};
}

void XInputDevices::collectQueued(std::vector<Pending>& batch, int mode)
{
    while (XEventsQueued(display_, mode) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != opcode_ || !XGetEventData(display_, cookie))
            continue;
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        switch (cookie->evtype) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
            if (const int dik = DirectInputKeyCode(unsigned(raw->detail)); dik > 0) {
                const bool pressed = cookie->evtype == XI_RawKeyPress;
                // Raw events include releases of keys that are not down
                // (synthetic input repeats modifier releases); a keyboard
                // reports only real changes.
                if (!pressed && down_[std::size_t(dik)] != kKeyPressed)
                    break;
                down_[std::size_t(dik)] = pressed ? kKeyPressed : 0;
                batch.push_back({InputDevice::Keyboard, {quint32(dik), pressed ? kKeyPressed : 0u}, {}});
            }
            break;
        case XI_RawButtonPress:
        case XI_RawButtonRelease:
            if (const auto item = mouseItem(raw->detail, cookie->evtype == XI_RawButtonPress))
                batch.push_back({InputDevice::Mouse, *item, {}});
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
    // The server's key state now, after every event it sent before the
    // reply; going back through the batch gives the state after each item.
    KeyboardState state{};
    queryKeymap(state);
    collectQueued(batch, QueuedAlready);
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
        if (it->device != InputDevice::Keyboard)
            continue;
        const std::size_t key = it->item.offset;
        // The item itself decides its own key: a quick press and release
        // are both over by the time the server answers.
        state[key] = it->item.data == kKeyPressed ? kKeyPressed : 0;
        it->state = state;
        // Undo the item for the items before it.
        state[key] = it->item.data == kKeyPressed ? 0 : kKeyPressed;
    }
    queue_.insert(queue_.end(), batch.begin(), batch.end());
    deliver();
}

void XInputDevices::deliver()
{
    if (delivering_)
        return;  // the running delivery takes the new items in turn
    delivering_ = true;
    while (!queue_.empty() && display_) {
        current_ = queue_.front();
        queue_.pop_front();
        const Notify& notify = current_->device == InputDevice::Keyboard ? keyboardNotify_ : mouseNotify_;
        if (notify)
            notify(current_->device);
        current_.reset();  // an unread item is dropped, as with a disabled engine
    }
    delivering_ = false;
}

std::unique_ptr<InputDevices> CreateDesktopInputDevices()
{
    return std::make_unique<XInputDevices>();
}

}  // namespace wm::x11
