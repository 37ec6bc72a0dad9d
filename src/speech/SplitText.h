#pragma once

#include <QString>
#include <QStringList>

namespace wm {

// The non-blank pieces of `txt` split at `splitCharacter` (compared without
// regard to case), in order; a piece keeps its own spaces. A line break is
// added to the text first and the piece after the final separator is dropped,
// so with the line-break separator a last line without one still counts.
QStringList SplitText(const QString& txt, const QString& splitCharacter);

}  // namespace wm
