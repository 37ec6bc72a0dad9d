/*
 * Routes user-facing messages either to a replaceable handler or to a Qt message box. ShowMessage
 * waits in a modal box, while ShowNote reuses one non-modal note window kept in a guarded pointer.
 * Each setter swaps in a new handler and returns the old one so a caller can put it back.
 */
#include "SpeechMessage.h"

#include <QMessageBox>
#include <QPointer>

namespace wm {

namespace {

MessageHandler& Handler()
{
    static MessageHandler handler;
    return handler;
}

MessageHandler& NoteHandler()
{
    static MessageHandler handler;
    return handler;
}

}  // namespace

void ShowMessage(const QString& text, MessageIcon icon)
{
    if (Handler()) {
        Handler()(text, icon);
        return;
    }
    QMessageBox box(icon == MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QStringLiteral("Wordmere"), text, QMessageBox::Ok);
    box.exec();
}

void ShowNote(const QString& text)
{
    if (NoteHandler()) {
        NoteHandler()(text, MessageIcon::None);
        return;
    }
    // The guarded pointer turns null once the note is closed and deletes itself
    // (WA_DeleteOnClose), so the next note builds a fresh box instead of touching a freed one.
    static QPointer<QMessageBox> note;
    if (!note) {
        note = new QMessageBox(QMessageBox::Information, QStringLiteral("Wordmere"), text, QMessageBox::Ok);
        note->setWindowModality(Qt::NonModal);
        note->setAttribute(Qt::WA_DeleteOnClose);
        note->setAttribute(Qt::WA_ShowWithoutActivating);
        note->setObjectName(QStringLiteral("SpeechNote"));
    }
    note->setText(text);
    note->show();
}

MessageHandler SetNoteHandler(MessageHandler handler)
{
    MessageHandler previous = NoteHandler();
    NoteHandler() = std::move(handler);
    return previous;
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    MessageHandler previous = Handler();
    Handler() = std::move(handler);
    return previous;
}

}  // namespace wm
