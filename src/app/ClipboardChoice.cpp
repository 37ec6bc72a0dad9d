/*
 * Turns the session report's clipboard backend into a reader. Each data-control protocol gets a
 * Wayland reader of that protocol; every other backend, None included, falls back to the X11
 * clipboard, read through the owner widget.
 */
#include "app/ClipboardChoice.h"

#include "platform/wayland/DataControlClipboard.h"
#include "ui/TextHelpers.h"

namespace wm {

QString X11ClipboardReader::Name() const
{
    return session::BackendName(session::ClipboardBackend::X11);
}

QString X11ClipboardReader::Text()
{
    return GetClipboardUnicodeText(owner_);
}

std::unique_ptr<session::ClipboardReader> ChooseClipboardReader(const session::SessionReport& report, QWidget* owner)
{
    using wayland::DataControlClipboard;
    switch (report.clipboard) {
    case session::ClipboardBackend::ExtDataControl:
        return std::make_unique<DataControlClipboard>(DataControlClipboard::Protocol::Ext);
    case session::ClipboardBackend::WlrDataControl:
        return std::make_unique<DataControlClipboard>(DataControlClipboard::Protocol::Wlr);
    case session::ClipboardBackend::X11:
    case session::ClipboardBackend::X11WhileFocused:
    case session::ClipboardBackend::None:
        // These cases break rather than return, so that the single X11 fallback below serves all
        // three.
        break;
    }
    return std::make_unique<X11ClipboardReader>(owner);
}

}  // namespace wm
