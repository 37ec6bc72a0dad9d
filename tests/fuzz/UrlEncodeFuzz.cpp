// URLEncode and Utf8Bytes over any UTF-16 text (the input's bytes taken in
// pairs): the result holds only letters, digits and "%XX", and decodes back
// to the text's UTF-8 form (a lone surrogate half as U+FFFD).
#include "FuzzCheck.h"
#include "ui/TextHelpers.h"

#include <cstdint>

namespace {

int HexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;  // lower-case digits are not what URLEncode writes
}

// The UTF-8 bytes the encoding must stand for, worked out on their own.
QByteArray ExpectedBytes(const QString& text)
{
    QByteArray out;
    auto put = [&out](char32_t cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            put(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else {
            put(QChar::isSurrogate(u) ? 0xFFFD : u);
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += QChar(char16_t(data[i] | (data[i + 1] << 8)));

    for (QChar c : text) {
        const QList<unsigned char> bytes = wm::Utf8Bytes(c.unicode());
        FUZZ_CHECK(bytes.size() >= 1 && bytes.size() <= 3);
        char32_t back = 0;
        if (bytes.size() == 1)
            back = bytes[0];
        if (bytes.size() == 2)
            back = char32_t(bytes[0] & 0x1F) << 6 | (bytes[1] & 0x3F);
        if (bytes.size() == 3)
            back = char32_t(bytes[0] & 0x0F) << 12 | char32_t(bytes[1] & 0x3F) << 6 | (bytes[2] & 0x3F);
        FUZZ_CHECK(back == c.unicode());
    }

    const QString encoded = wm::URLEncode(text);
    QByteArray decoded;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar c = encoded[i];
        if (c == u'%') {
            FUZZ_CHECK(i + 2 < encoded.size());
            const int hi = HexValue(encoded[i + 1]), lo = HexValue(encoded[i + 2]);
            FUZZ_CHECK(hi >= 0 && lo >= 0);
            const char byte = char(hi * 16 + lo);
            // A byte that could stand as itself is never escaped.
            FUZZ_CHECK(!QChar::isLetterOrNumber(char16_t(uchar(byte))) || uchar(byte) >= 128);
            decoded += byte;
            i += 2;
        } else {
            FUZZ_CHECK((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'));
            decoded += char(c.unicode());
        }
    }
    FUZZ_CHECK(decoded == ExpectedBytes(text));
    return 0;
}
