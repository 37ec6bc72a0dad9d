#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace wm::evdev {

// The names a keymap is compiled from (rules, model, layout, variant,
// options). Empty fields are left to libxkbcommon: the XKB_DEFAULT_*
// environment variables, then its built-in defaults (evdev, pc105, us).
struct Rmlvo {
    QString rules;
    QString model;
    QString layout;
    QString variant;
    QString options;
};

// The names an X server announces in its root window's _XKB_RULES_NAMES
// property: five strings, each ended by a NUL.
Rmlvo RmlvoFromXkbRulesNames(const QByteArray& property);

// Letter keys named after the letter they type in the layout, every other
// key after its place on the keyboard, as the X11 backend does: on a
// Turkish-F or a Dvorak keyboard the key that types c is "C". The layout in
// effect follows the keys seen (a layout switch bound to keys in the
// keymap's options takes effect).
class EvdevKeymap {
public:
    EvdevKeymap();
    ~EvdevKeymap();
    EvdevKeymap(const EvdevKeymap&) = delete;
    EvdevKeymap& operator=(const EvdevKeymap&) = delete;

    // Compiles the keymap; false (and every key by its place) when the
    // names give none.
    bool Compile(const Rmlvo& names);
    // The same from a keymap in libxkbcommon's text format (an X server's
    // keyboard, xkb_keymap_get_as_string).
    bool CompileText(const QByteArray& text);
    // A keymap compiled over another keeps its locked group and locks (the
    // layout the user switched to stays while the keymap is renewed).
    bool Compiled() const { return keymap_ != nullptr; }

    // The engine's code for kernel key code `code` now; 0 for none.
    int Code(quint16 code) const;
    // Follows a key going down or up (group switches and locks).
    void Update(quint16 code, bool down);

private:
    // Takes `keymap` (or none) in place of the one before.
    bool adopt(xkb_context* context, xkb_keymap* keymap);
    void release();

    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    quint32 lockedGroup_ = 0;
    quint32 lockedMods_ = 0;
};

}  // namespace wm::evdev
