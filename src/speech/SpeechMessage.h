#pragma once

#include <QString>

#include <functional>

namespace wm {

enum class MessageIcon { None, Critical };

// Shows a message box titled "Wordmere" with an OK button. Tests replace the
// handler so that nothing modal appears.
using MessageHandler = std::function<void(const QString& text, MessageIcon icon)>;

void ShowMessage(const QString& text, MessageIcon icon = MessageIcon::None);
// Replaces the handler (an empty one restores the message box); returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

// Tells the user something without holding anything up: a note window
// titled "Wordmere" that blocks no other window and does not take the focus;
// while one is open, a second note replaces its text. Tests replace the
// handler.
void ShowNote(const QString& text);
MessageHandler SetNoteHandler(MessageHandler handler);

}  // namespace wm
