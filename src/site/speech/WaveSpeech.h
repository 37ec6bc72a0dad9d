#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace wm::site {

// `text` spoken by the program's speech engine (espeak-ng) in the first
// voice of `language` (a code such as "en" or "tr"; English when no voice
// speaks it), as a 16-bit mono PCM wave file at the engine's rate. Nothing
// when the engine cannot start. Renders in the calling thread, taking turns
// with any other speech of the process.
std::optional<QByteArray> SpeakToWave(const QString& text, const QString& language);

}  // namespace wm::site
