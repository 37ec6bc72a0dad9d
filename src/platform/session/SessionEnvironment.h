#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace wm::session {

// The variables that tell what kind of desktop session the programs run in.
struct SessionEnvironment {
    QString display;            // DISPLAY: an X server (XWayland under Wayland)
    QString waylandDisplay;     // WAYLAND_DISPLAY
    QString qtPlatform;         // QT_QPA_PLATFORM, as the user set it
    QString sessionType;        // XDG_SESSION_TYPE: x11, wayland, tty
    QString currentDesktop;     // XDG_CURRENT_DESKTOP: GNOME, KDE, sway, Hyprland, ...
    QString kdeSessionVersion;  // KDE_SESSION_VERSION
    QString swaySock;           // SWAYSOCK
    QString hyprlandSignature;  // HYPRLAND_INSTANCE_SIGNATURE

    static SessionEnvironment From(const QProcessEnvironment& environment);
    static SessionEnvironment FromProcess() { return From(QProcessEnvironment::systemEnvironment()); }

    // A Wayland compositor runs the desktop: WAYLAND_DISPLAY is set or the
    // login manager says so.
    bool Wayland() const;
    // The desktop named in XDG_CURRENT_DESKTOP (a colon-separated list) or
    // by its own variable.
    bool Gnome() const;
    bool Kde() const;
    bool Sway() const;
    bool Hyprland() const;

    // "XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME ...", unset ones
    // shown as "(unset)".
    QString Text() const;
};

}  // namespace wm::session
