#pragma once

#include "ui/BorderlessWindow.h"

class QCheckBox;
class QPushButton;

namespace wm {

class AppShell;

// The help screen and first-run gate: "Continue / Devam" finishes the start,
// the check box keeps it from showing at the next start.
class howtouse : public BorderlessWindow {
    Q_OBJECT
public:
    explicit howtouse(AppShell& shell, QWidget* parent = nullptr);

    QCheckBox* Check1() const { return check_; }
    QPushButton* Command1() const { return continue_; }

    static QString OnlineHelpAddress();

public slots:
    void DisableContinue();
    void Continue();

signals:
    // The window was closed (unloaded): by its close picture or by the
    // desktop (Alt+F4, the taskbar, the window manager's close).
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppShell& shell_;
    QCheckBox* check_;
    QPushButton* continue_;
    bool unloaded_ = false;
};

}  // namespace wm
