#include "speech/SplitText.h"

namespace wm {

QStringList SplitText(const QString& txt, const QString& splitCharacter)
{
    QStringList pieces = (txt + QStringLiteral("\r\n")).split(splitCharacter, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    pieces.removeLast();  // the piece after the final separator
    QStringList kept;
    for (const QString& piece : pieces) {
        // Blank means spaces only; a tab is text.
        if (piece.count(u' ') != piece.size()) {
            kept.append(piece);
        }
    }
    return kept;
}

}  // namespace wm
