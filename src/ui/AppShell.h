#pragma once

#include "core/WindowNames.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace wm {

// What the windows need from the running program: the other long-lived
// windows by name, the main menu, the hotkey flow's Ctrl state and the way out.
class AppShell {
public:
    virtual ~AppShell() = default;

    // The window (see WindowName), loaded (hidden) on first use; nullptr when
    // the program has none by that name.
    virtual QWidget* Window(const QString& name) = 0;
    virtual void ShowWindow(const QString& name) = 0;
    // Shows the how-to-use window from a menu or link: its "Continue / Devam"
    // is off, the program runs already. The start menu turns the button off
    // before the window shows, the pop-up and the main menu just after.
    enum class HelpOrder { DisableThenShow, ShowThenDisable };
    virtual void ShowHelp(HelpOrder order) = 0;
    // Shows a result page in the main dictionary window.
    virtual void ShowResult(const QString& address) = 0;
    // Pops the main menu up at a screen position (both mouse buttons pick).
    virtual void PopupMainMenu(const QPoint& at) = 0;
    // True while the hotkey flow reports the Ctrl key held: menus stay shut.
    virtual bool IsCTRLPressed() const = 0;
    // The normal start: the main windows loaded hidden, the start menu shown.
    virtual void LoadMainWindows() = 0;
    // Unloads the main dictionary window, which ends the program.
    virtual void Exit() = 0;
};

}  // namespace wm
