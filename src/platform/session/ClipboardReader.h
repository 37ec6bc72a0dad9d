#pragma once

#include <QString>

namespace wm::session {

// One way of reading the desktop's clipboard text for the hotkey. The
// program picks the first one the session allows at start-up.
class ClipboardReader {
public:
    virtual ~ClipboardReader() = default;
    // The backend's name as the session report gives it.
    virtual QString Name() const = 0;
    // The clipboard's text, "" when it holds none or cannot be read.
    virtual QString Text() = 0;
};

}  // namespace wm::session
