#pragma once

#include "ui/BorderlessWindow.h"

#include <QList>

namespace wm {

class AppShell;
class CommandButton;

// The start menu: six big buttons, one per main feature, the help link, the
// main menu and the way out.
class frmmain : public BorderlessWindow {
    Q_OBJECT
public:
    explicit frmmain(AppShell& shell, QWidget* parent = nullptr);

    CommandButton* Button(int index) const { return buttons_.value(index); }
    // The window each button opens, by index.
    static QString TargetOf(int index);

    void ClickButton(int index);
    void OpenHelp();
    void OpenMenu(const QPoint& at);

private:
    AppShell& shell_;
    QList<CommandButton*> buttons_;
};

}  // namespace wm
