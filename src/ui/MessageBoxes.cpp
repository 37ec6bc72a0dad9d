/*
 * Routes message boxes and notes through replaceable handlers kept in function-local statics. With
 * no handler installed, ShowMessageBox runs a modal box and ShowNote reuses a single non-modal
 * note window. Each setter swaps in the new handler and returns the previous one, so a caller can
 * put it back.
 */
#include "ui/MessageBoxes.h"

#include <QPointer>

namespace wm {

namespace {

MessageBoxHandler& handler()
{
    static MessageBoxHandler h;
    return h;
}

NoteHandler& noteHandler()
{
    static NoteHandler h;
    return h;
}

}  // namespace

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons)
{
    if (handler())
        return handler()(icon, text, buttons);
    QMessageBox box(icon, kProgramTitle, text, buttons, parent);
    // For a box built from standard buttons, exec returns the value of the clicked button, which
    // is cast back to the enum.
    return QMessageBox::StandardButton(box.exec());
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler h)
{
    MessageBoxHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void ShowNote(const QString& text)
{
    if (noteHandler()) {
        noteHandler()(text);
        return;
    }
    // The QPointer goes null once the closed note deletes itself, so the next call builds a new
    // window instead of touching a freed one.
    static QPointer<QMessageBox> note;
    if (!note) {
        note = new QMessageBox(QMessageBox::Information, kProgramTitle, text, QMessageBox::Ok);
        note->setWindowModality(Qt::NonModal);
        note->setAttribute(Qt::WA_DeleteOnClose);
        note->setAttribute(Qt::WA_ShowWithoutActivating);
        note->setObjectName(QStringLiteral("SpeechNote"));
    }
    note->setText(text);
    note->show();
}

NoteHandler SetNoteHandler(NoteHandler h)
{
    NoteHandler old = std::move(noteHandler());
    noteHandler() = std::move(h);
    return old;
}

}  // namespace wm
