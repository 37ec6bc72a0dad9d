#pragma once

#include "platform/session/ClipboardReader.h"
#include "platform/session/SessionReport.h"

#include <memory>

class QWidget;

namespace wm {

// The X server's CLIPBOARD (XWayland's under Wayland) as the toolkit reads it.
class X11ClipboardReader : public session::ClipboardReader {
public:
    explicit X11ClipboardReader(QWidget* owner) : owner_(owner) {}
    QString Name() const override;
    QString Text() override;

private:
    QWidget* owner_;
};

// The reader for the clipboard backend the session report chose: data
// control on a Wayland connection of our own, else the X11 clipboard.
std::unique_ptr<session::ClipboardReader> ChooseClipboardReader(const session::SessionReport& report, QWidget* owner);

}  // namespace wm
