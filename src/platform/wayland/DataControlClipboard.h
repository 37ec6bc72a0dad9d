#pragma once

#include "platform/session/ClipboardReader.h"
#include "platform/wayland/WaylandGlobals.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace wm::wayland {

// The clipboard read through a Wayland data-control protocol on a
// connection of our own: the compositor hands the selection to such a
// client whatever surface has the focus. Each read is a short connection of
// its own, so nothing is kept between hotkeys.
class DataControlClipboard : public session::ClipboardReader {
public:
    enum class Protocol {
        Ext,  // ext_data_control_manager_v1
        Wlr,  // zwlr_data_control_manager_v1
    };
    // The protocol to use among those offered: ext first; none if neither.
    static std::optional<Protocol> Choose(const WaylandGlobals& globals);

    // `display` as WAYLAND_DISPLAY names it; empty for that variable's.
    explicit DataControlClipboard(Protocol protocol, QByteArray display = {}, int timeoutMs = 1000);

    QString Name() const override;
    QString Text() override;
    // Why the last read gave no text ("" after a read that did).
    QString LastError() const { return error_; }

    // The most text a read takes (bytes); the rest is left unread.
    static constexpr qsizetype kMaxBytes = 1 << 20;

private:
    Protocol protocol_;
    QByteArray display_;
    int timeoutMs_;
    QString error_;
};

}  // namespace wm::wayland
