#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace wm {

// Every message box of the program goes through here, titled "Wordmere".
// Tests install a handler that answers instead of a person.
using MessageBoxHandler = std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString& text,
                                                                    QMessageBox::StandardButtons buttons)>;

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Replaces the boxes (an empty handler restores them); returns the old one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Tells the user something without holding anything up: a note window
// titled "Wordmere" that blocks no other window and does not take the focus;
// while one is open, a second note replaces its text. Tests install a
// handler that takes the notes instead.
using NoteHandler = std::function<void(const QString& text)>;

void ShowNote(const QString& text);
// Replaces the note window (an empty handler restores it); returns the old one.
NoteHandler SetNoteHandler(NoteHandler handler);

inline const QString kProgramTitle = QStringLiteral("Wordmere");

}  // namespace wm
