/*
 * Reads the variables that describe the session from a process environment into plain strings and
 * answers questions about them. A missing variable becomes an empty string, so every test is an
 * emptiness check or a case-insensitive name match. Text prints all of them on one line for the
 * report.
 */
#include "platform/session/SessionEnvironment.h"

#include <QStringList>

namespace wm::session {

namespace {

// True when `name` is one of the colon-separated entries of `list`, ignoring case. For example,
// "ubuntu:GNOME" names GNOME and "GNOME-Classic" does not; empty entries such as those from "::"
// are skipped.
bool namesDesktop(const QString& list, const QString& name)
{
    const QStringList desktops = list.split(u':', Qt::SkipEmptyParts);
    for (const QString& desktop : desktops)
        if (desktop.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

// Absent and empty variables both read as "" through QProcessEnvironment::value's default.
SessionEnvironment SessionEnvironment::From(const QProcessEnvironment& environment)
{
    SessionEnvironment session;
    session.display = environment.value(QStringLiteral("DISPLAY"));
    session.waylandDisplay = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    session.qtPlatform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    session.sessionType = environment.value(QStringLiteral("XDG_SESSION_TYPE"));
    session.currentDesktop = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    session.kdeSessionVersion = environment.value(QStringLiteral("KDE_SESSION_VERSION"));
    session.swaySock = environment.value(QStringLiteral("SWAYSOCK"));
    session.hyprlandSignature = environment.value(QStringLiteral("HYPRLAND_INSTANCE_SIGNATURE"));
    return session;
}

bool SessionEnvironment::Wayland() const
{
    // Either sign is enough: XDG_SESSION_TYPE=Wayland without WAYLAND_DISPLAY counts, and so does
    // WAYLAND_DISPLAY under a session type of x11.
    return !waylandDisplay.isEmpty() || sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

bool SessionEnvironment::Gnome() const
{
    return namesDesktop(currentDesktop, QStringLiteral("GNOME"));
}

bool SessionEnvironment::Kde() const
{
    // A set KDE_SESSION_VERSION counts even when XDG_CURRENT_DESKTOP names another desktop; Sway
    // and Hyprland use their own variables the same way.
    return namesDesktop(currentDesktop, QStringLiteral("KDE")) || !kdeSessionVersion.isEmpty();
}

bool SessionEnvironment::Sway() const
{
    return namesDesktop(currentDesktop, QStringLiteral("sway")) || !swaySock.isEmpty();
}

bool SessionEnvironment::Hyprland() const
{
    return namesDesktop(currentDesktop, QStringLiteral("Hyprland")) || !hyprlandSignature.isEmpty();
}

QString SessionEnvironment::Text() const
{
    // Empty values print as "(unset)" so that each KEY=value pair stays a single visible token.
    const auto shown = [](const QString& value) { return value.isEmpty() ? QStringLiteral("(unset)") : value; };
    return QStringLiteral("XDG_SESSION_TYPE=%1 XDG_CURRENT_DESKTOP=%2 KDE_SESSION_VERSION=%3 SWAYSOCK=%4 "
                          "HYPRLAND_INSTANCE_SIGNATURE=%5 WAYLAND_DISPLAY=%6 DISPLAY=%7")
        .arg(shown(sessionType), shown(currentDesktop), shown(kdeSessionVersion), shown(swaySock), shown(hyprlandSignature),
             shown(waylandDisplay), shown(display));
}

}  // namespace wm::session
