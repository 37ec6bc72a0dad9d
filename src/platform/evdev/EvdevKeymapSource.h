#pragma once

#include "platform/evdev/EvdevKeymap.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace wm::evdev {

// Where the keymap that names the letter keys came from, best first.
enum class KeymapOrigin {
    Device,      // the keymap of XWayland's keyboard device, followed as it changes
    RulesNames,  // the layout names the X server announced at start
    Defaults,    // libxkbcommon's own: XKB_DEFAULT_*, else evdev/pc105/us
    None,        // nothing compiled: every key by its place
};

// The words the program's reports use for each origin.
QString KeymapOriginName(KeymapOrigin origin);

// What gives the keymap: under Wayland, XWayland (the program hands in the
// X11 backend's; tests a fake).
class KeymapSource {
public:
    virtual ~KeymapSource() = default;
    // The keyboard device's keymap in libxkbcommon's text format; empty,
    // with `why` told, when there is none.
    virtual QByteArray DeviceKeymap(QString& why) = 0;
    // The layout names the server announces; none, with `why` told.
    virtual std::optional<Rmlvo> RulesNames(QString& why) = 0;
    // From now on `changed` runs, from the event loop, each time the
    // device's keymap changes (in place of any earlier one). False when
    // changes cannot be followed.
    virtual bool Follow(std::function<void()> changed) = 0;
};

using KeymapSourceFactory = std::function<std::unique_ptr<KeymapSource>()>;

// The outcome of a load: where the keymap came from and why the better
// origins were passed over ("" for those not tried).
struct KeymapLoad {
    KeymapOrigin origin = KeymapOrigin::None;
    QString deviceWhy;
    QString rulesNamesWhy;
    QString defaultsWhy;
    // "XWayland's keyboard device (why)" for each origin passed over.
    QStringList PassedOver() const;
};

// Compiles `keymap` from the device's keymap, else from the rules names,
// else from libxkbcommon's defaults.
KeymapLoad LoadKeymap(EvdevKeymap& keymap, KeymapSource& source);

}  // namespace wm::evdev
