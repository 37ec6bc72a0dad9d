#pragma once

#include "ui/MessageBoxes.h"

#include <QMessageBox>
#include <QStringList>

namespace wmtest {

// While it lives, the program's message boxes are not shown: their texts
// are collected in `boxes` (each answered with OK) and the speech control's
// notes in `notes`. Both go back to the real ones when it ends.
class MessageCatcher {
public:
    MessageCatcher()
    {
        wm::SetMessageBoxHandler([this](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons) {
            boxes << text;
            return QMessageBox::Ok;
        });
        wm::SetNoteHandler([this](const QString& text) { notes << text; });
    }
    ~MessageCatcher()
    {
        wm::SetMessageBoxHandler({});
        wm::SetNoteHandler({});
    }
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

    QStringList boxes;
    QStringList notes;
};

}  // namespace wmtest
