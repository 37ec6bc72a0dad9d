#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace wm {

// Every message box of the program goes through here, titled "Wordmere".
// Tests install a handler that answers instead of a person.
using MessageBoxHandler =
    std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString& text,
                                              QMessageBox::StandardButtons buttons)>;

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Replaces the boxes (an empty handler restores them); returns the old one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

inline const QString kProgramTitle = QStringLiteral("Wordmere");

}  // namespace wm
