/*
 * Routes every message box through one function-local handler: when a handler is set it answers in
 * place of a dialog, and otherwise a modal QMessageBox titled with the program's name runs and its
 * button is returned.
 */
#include "MessageBoxes.h"

namespace wm {

namespace {

MessageBoxHandler& handler()
{
    static MessageBoxHandler h;
    return h;
}

}  // namespace

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons)
{
    if (handler())
        return handler()(icon, text, buttons);
    QMessageBox box(icon, kProgramTitle, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler h)
{
    MessageBoxHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

}  // namespace wm
