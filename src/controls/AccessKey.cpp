/*
 * Scans for the first ampersand that is not doubled; e.g. "Save && &Quit" skips the pair and gives
 * 'q'.
 */
#include "controls/AccessKey.h"

namespace wm {

QChar AccessKeyOf(const QString& caption)
{
    if (caption.size() <= 1)
        return QChar();
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;  // a doubled "&&" is a plain ampersand
            continue;
        }
        return caption[i + 1].toLower();
    }
    return QChar();
}

}  // namespace wm
