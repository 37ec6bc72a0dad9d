/*
 * Picks the toolkit platform from the session variables and writes it into the process environment
 * before the toolkit starts. ChooseQtPlatform only reads its argument: a user's QT_QPA_PLATFORM
 * wins, and otherwise the platform is xcb, with the reason worded for X11, for XWayland, or for a
 * Wayland session without DISPLAY. ApplyQtPlatform keeps its choice in a function-local static for
 * AppliedQtPlatform. It has to, because once the variable is written, a fresh look at the
 * environment would read it as set by the user.
 */
#include "platform/session/QtPlatformChoice.h"

#include <QtGlobal>

#include <optional>

namespace wm::session {

QtPlatformChoice ChooseQtPlatform(const SessionEnvironment& session)
{
    QtPlatformChoice choice;
    if (!session.qtPlatform.isEmpty()) {
        choice.platform = session.qtPlatform.toLocal8Bit();
        choice.setByUser = true;
        choice.why = QStringLiteral("%1, set in QT_QPA_PLATFORM").arg(session.qtPlatform);
        return choice;
    }
    // From here on the platform is xcb in every case; only the reason and noXWayland differ.
    choice.platform = "xcb";
    if (!session.Wayland()) {
        choice.why = QStringLiteral("xcb, an X11 session");
    } else if (session.display.isEmpty()) {
        choice.noXWayland = true;
        choice.why = QStringLiteral("xcb, but this Wayland session has no XWayland (DISPLAY is unset)");
    } else {
        choice.why = QStringLiteral("xcb through XWayland (DISPLAY=%1) in a Wayland session").arg(session.display);
    }
    return choice;
}

namespace {

std::optional<QtPlatformChoice>& applied()
{
    static std::optional<QtPlatformChoice> choice;
    return choice;
}

}  // namespace

QtPlatformChoice ApplyQtPlatform()
{
    QtPlatformChoice choice = ChooseQtPlatform(SessionEnvironment::FromProcess());
    if (!choice.setByUser)
        qputenv("QT_QPA_PLATFORM", choice.platform);
    applied() = choice;
    return choice;
}

QtPlatformChoice AppliedQtPlatform()
{
    // Before ApplyQtPlatform has run, this recomputes from the live environment each call and
    // stores nothing.
    return applied() ? *applied() : ChooseQtPlatform(SessionEnvironment::FromProcess());
}

}  // namespace wm::session
