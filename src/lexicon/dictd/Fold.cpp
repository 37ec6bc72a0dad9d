#include "lexicon/dictd/Fold.h"

#include <QString>

namespace wm::site {

std::string FoldKey(std::string_view utf8, bool turkish)
{
    std::string out;
    AppendFoldKey(utf8, turkish, out);
    return out;
}

void AppendFoldKey(std::string_view utf8, bool turkish, std::string& out)
{
    // One byte at or above 0x80 sends the whole string through the Unicode path.
    bool ascii = true;
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        for (char c : utf8) {
            // In Turkish mode each 'I' becomes the two UTF-8 bytes of ı, so the key can be longer
            // than its input.
            if (c == 'I' && turkish) {
                out += "\xC4\xB1";  // ı
            } else if (c >= 'A' && c <= 'Z') {
                out += static_cast<char>(c - 'A' + 'a');
            } else {
                out += c;
            }
        }
        return;
    }
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    for (QChar& ch : text) {
        if (ch == QChar(0x0130))
            ch = u'i';
        else if (ch == u'I')
            ch = turkish ? QChar(0x0131) : QChar(u'i');
    }
    out += text.toLower().toStdString();
}

}  // namespace wm::site
