/*
 * Turns text into percent-encoded UTF-8 for web addresses and reads the clipboard's plain text.
 * URLEncode walks the UTF-16 units: it encodes a full surrogate pair itself and hands every other
 * unit to Utf8Bytes, then passes each byte through appendByte. GetClipboardUnicodeText cuts the
 * clipboard text at its first zero unit with TextUpToNul.
 */
#include "ui/TextHelpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace wm {

QList<unsigned char> Utf8Bytes(char16_t unit)
{
    const unsigned u = unit;
    if (u < 128)
        return {static_cast<unsigned char>(u)};
    // Two-byte form, e.g. U+00E9 (233): 192 + 233/64 = 195 (0xC3) and 128 + 233%64 = 169 (0xA9),
    // which URLEncode writes as "%C3%A9".
    if (u < 2048)
        return {static_cast<unsigned char>(192 + u / 64), static_cast<unsigned char>(128 + u % 64)};
    return {static_cast<unsigned char>(224 + (u / 4096) % 16), static_cast<unsigned char>(128 + (u / 64) % 64),
            static_cast<unsigned char>(128 + u % 64)};
}

namespace {

void appendByte(QString& out, unsigned char b)
{
    static const char hex[] = "0123456789ABCDEF";
    // Only ASCII letters and digits pass through; everything else, the space and '-' included, is
    // escaped.
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
        out += QChar(b);
    } else {
        out += u'%';
        out += QChar(hex[b >> 4]);
        out += QChar(hex[b & 15]);
    }
}

}  // namespace

QString URLEncode(const QString& text)
{
    QString out;
    out.reserve(text.size() * 3);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        // The bounds check keeps a high half at the end of the text from reading past it; such a
        // half falls through to the U+FFFD case.
        if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            const char32_t cp = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            ++i;
            // For code points up to U+10FFFF, cp >> 18 is at most 4, so the lead byte stays within
            // 0xF0 to 0xF4.
            appendByte(out, static_cast<unsigned char>(0xF0 | (cp >> 18)));
            appendByte(out, static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F)));
            appendByte(out, static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
            appendByte(out, static_cast<unsigned char>(0x80 | (cp & 0x3F)));
            continue;
        }
        // A lone half is replaced by U+FFFD, which becomes "%EF%BF%BD".
        const char16_t encoded = QChar::isSurrogate(unit) ? char16_t(0xFFFD) : unit;
        for (unsigned char b : Utf8Bytes(encoded))
            appendByte(out, b);
    }
    return out;
}

QString TextUpToNul(const QString& text)
{
    // indexOf gives -1 when there is no zero unit, and then the whole text is kept.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString GetClipboardUnicodeText(QWidget* /*window*/)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return {};
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText())
        return {};
    return TextUpToNul(data->text());
}

}  // namespace wm
