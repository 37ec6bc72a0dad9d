#include "SpeechMessage.h"

#include <QMessageBox>

namespace wm {

namespace {

MessageHandler& Handler()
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

MessageHandler SetMessageHandler(MessageHandler handler)
{
    MessageHandler previous = Handler();
    Handler() = std::move(handler);
    return previous;
}

}  // namespace wm
