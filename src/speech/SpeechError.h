#pragma once

#include <QString>

namespace wm {

// A failed engine call, with the description shown after the message prefix.
struct SpeechError {
    QString description;
};

}  // namespace wm
