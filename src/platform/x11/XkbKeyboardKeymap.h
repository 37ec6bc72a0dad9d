#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

struct xcb_connection_t;
class QSocketNotifier;

namespace wm::x11 {

// The keymap of the X server's core keyboard device (under Wayland,
// XWayland's, which it takes from the compositor), and its changes: a new
// keyboard or a new map (setxkbmap, a layout change in the desktop).
//
// It keeps an xcb connection of its own, read through a socket notifier,
// rather than Qt's: it works whatever platform Qt runs on (xcb, Wayland,
// offscreen) and in programs without a GUI, and selecting events on it
// changes nothing for Qt's own keyboard.
class XkbKeyboardKeymap : public QObject {
    Q_OBJECT
public:
    // Connects to DISPLAY and asks for the keyboard's changes; reading them
    // starts with Watch().
    explicit XkbKeyboardKeymap(QObject* parent = nullptr);
    ~XkbKeyboardKeymap() override;
    XkbKeyboardKeymap(const XkbKeyboardKeymap&) = delete;
    XkbKeyboardKeymap& operator=(const XkbKeyboardKeymap&) = delete;

    // From now on Changed() comes from the event loop (the thread's, which
    // needs a Qt event dispatcher). False when the server cannot tell of
    // changes.
    bool Watch();
    // The device's keymap in libxkbcommon's text format; empty, with `why`
    // told, when there is none.
    QByteArray KeymapText(QString& why);

signals:
    // The keyboard's keymap changed; once for a burst of changes.
    void Changed();

private:
    void readEvents(bool queuedOnly);

    xcb_connection_t* connection_ = nullptr;
    QString why_;  // why there is no keymap, when it is so from the start
    quint8 firstEvent_ = 0;
    bool selected_ = false;  // the server sends the keyboard's changes
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace wm::x11
