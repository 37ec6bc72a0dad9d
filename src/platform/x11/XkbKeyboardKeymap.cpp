#include "platform/x11/XkbKeyboardKeymap.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
// xcb's XKB header names a field "explicit".
#define explicit explicit_  // NOLINT(readability-identifier-naming): the keyword itself
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace wm::x11 {

namespace {

constexpr quint16 kChangeEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
constexpr quint16 kMapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
                              XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
                              XCB_XKB_MAP_PART_KEY_BEHAVIORS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                              XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;

}  // namespace

XkbKeyboardKeymap::XkbKeyboardKeymap(QObject* parent) : QObject(parent)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        why_ = QStringLiteral("DISPLAY is not set");
        return;
    }
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) {
        why_ = QStringLiteral("no X server answers at DISPLAY=%1").arg(qEnvironmentVariable("DISPLAY"));
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    if (!xkb_x11_setup_xkb_extension(connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent_, nullptr)) {
        why_ = QStringLiteral("the X server has no XKB extension");
        return;
    }
    // Whichever device is the core keyboard, now or after a new one.
    const xcb_xkb_select_events_details_t details{};
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_xkb_select_events_aux_checked(connection_, XCB_XKB_ID_USE_CORE_KBD, kChangeEvents,
                                                                         0, kChangeEvents, kMapParts, kMapParts, &details));
    if (error)
        std::free(error);  // the keymap is read, its changes are not followed
    else
        selected_ = true;
}

bool XkbKeyboardKeymap::Watch()
{
    if (notifier_ || !selected_)
        return notifier_ != nullptr;
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(false); });
    // Changes that came with the replies read so far are in xcb's queue.
    QMetaObject::invokeMethod(
        this, [this] { readEvents(true); }, Qt::QueuedConnection);
    return true;
}

XkbKeyboardKeymap::~XkbKeyboardKeymap()
{
    delete notifier_;
    if (connection_)
        xcb_disconnect(connection_);
}

QByteArray XkbKeyboardKeymap::KeymapText(QString& why)
{
    if (!why_.isEmpty()) {
        why = why_;
        return {};
    }
    if (xcb_connection_has_error(connection_)) {
        why = QStringLiteral("the connection to the X server was lost");
        return {};
    }
    QByteArray text;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const qint32 device = xkb_x11_get_core_keyboard_device_id(connection_);
    xkb_keymap* keymap = context && device >= 0
                             ? xkb_x11_keymap_new_from_device(context, connection_, device, XKB_KEYMAP_COMPILE_NO_FLAGS)
                             : nullptr;
    if (keymap) {
        if (char* string = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1)) {
            text = QByteArray(string);
            std::free(string);
        }
        xkb_keymap_unref(keymap);
    }
    if (context)
        xkb_context_unref(context);
    if (text.isEmpty())
        why = device < 0 ? QStringLiteral("the X server names no core keyboard")
                         : QStringLiteral("the X server did not give its keyboard's keymap");
    // Replies read on the way may have brought change events along.
    if (notifier_)
        QMetaObject::invokeMethod(
            this, [this] { readEvents(true); }, Qt::QueuedConnection);
    return text;
}

void XkbKeyboardKeymap::readEvents(bool queuedOnly)
{
    bool changed = false;
    while (xcb_generic_event_t* event =
               queuedOnly ? xcb_poll_for_queued_event(connection_) : xcb_poll_for_event(connection_)) {
        if ((event->response_type & 0x7f) == firstEvent_) {
            const quint8 xkbType = reinterpret_cast<const xcb_xkb_map_notify_event_t*>(event)->xkbType;
            changed = changed || xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY;
        }
        std::free(event);
    }
    if (xcb_connection_has_error(connection_)) {
        // The server has gone: the last keymap stays.
        notifier_->setEnabled(false);
        return;
    }
    if (changed)
        emit Changed();
}

}  // namespace wm::x11
