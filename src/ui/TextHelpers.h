#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace wm {

// The UTF-8 bytes of one UTF-16 code unit taken on its own (one to three bytes).
QList<unsigned char> Utf8Bytes(char16_t unit);

// Percent-encodes text for a web address: only ASCII letters and digits stay
// as they are; every other byte of the UTF-8 form becomes "%XX" (upper-case
// hex). A surrogate pair is encoded as its character's four-byte UTF-8 form;
// a lone surrogate half as U+FFFD.
QString URLEncode(const QString& text);

// The text of a clipboard block up to, not including, its first zero unit.
QString TextUpToNul(const QString& text);

// The clipboard's Unicode text, or "" when it holds none. `window` is the
// window on whose behalf the clipboard is read; the clipboard is not changed.
QString GetClipboardUnicodeText(QWidget* window = nullptr);

}  // namespace wm
