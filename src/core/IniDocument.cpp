/*
 * Keeps a settings file as a list of lines, each with its raw bytes and, for sections and keys,
 * the parsed name and value. parse records the byte order mark, the line end of the first line and
 * whether the input ended with one; serialize writes the raw bytes back with those, so an
 * unchanged document gives back its input when every line ends as the first does. value and
 * setValue both find the first section with the name and scan only up to the next section header.
 */
#include "core/IniDocument.h"

namespace wm {

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

IniDocument IniDocument::parse(const QByteArray& bytes)
{
    IniDocument doc;
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF")) {
        doc.bom_ = true;
        rest = rest.sliced(3);
    }
    // An empty input, or a bare byte order mark, keeps the defaults: no lines, "\n" ends and a
    // final line end, which the first setValue then writes.
    if (rest.isEmpty())
        return doc;
    // Read before the loop: a last line without '\n' is split off whole, and serialize then leaves
    // its line end off too.
    doc.finalEol_ = rest.endsWith('\n');
    bool firstLine = true;
    bool inSection = false;
    while (!rest.isEmpty()) {
        qsizetype nl = rest.indexOf('\n');
        QByteArrayView lineView = nl < 0 ? rest : rest.first(nl);
        rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
        if (lineView.endsWith('\r')) {
            lineView.chop(1);
            // The '\r' is cut from every line, but only the first line sets eol_, so a file with
            // mixed line ends is written back with the first line's end throughout.
            if (firstLine)
                doc.eol_ = "\r\n";
        }
        firstLine = false;

        Line line;
        line.raw = lineView.toByteArray();
        const QString text = QString::fromUtf8(lineView).trimmed();
        if (text.startsWith(u'[')) {
            const qsizetype close = text.indexOf(u']');
            // A '[' without a later ']' stays an Other line; text after the ']' is ignored, so
            // "[Main] ; note" names the section Main.
            if (close > 0) {
                line.kind = Kind::Section;
                line.name = text.mid(1, close - 1).trimmed();
                inSection = true;
            }
        } else if (inSection && !text.startsWith(u';') && !text.startsWith(u'#')) {
            const qsizetype eq = text.indexOf(u'=');
            // A name is needed before '=': "=x" stays Other, while "a = b = c" gives name "a" and
            // value "b = c".
            if (eq > 0) {
                line.kind = Kind::Key;
                line.name = text.left(eq).trimmed();
                line.value = text.mid(eq + 1).trimmed();
            }
        }
        doc.lines_.append(std::move(line));
    }
    return doc;
}

QByteArray IniDocument::serialize() const
{
    QByteArray out;
    if (bom_)
        out += "\xEF\xBB\xBF";
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        out += lines_[i].raw;
        // Line ends go between lines, and after the last one only when finalEol_ is set.
        if (i + 1 < lines_.size() || finalEol_)
            out += eol_;
    }
    return out;
}

qsizetype IniDocument::findSection(QStringView section) const
{
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && sameName(lines_[i].name, section))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    const qsizetype start = findSection(section);
    if (start < 0)
        return std::nullopt;
    // Only the first section with the name is searched; a second header with the same name later
    // in the file is never read.
    for (qsizetype i = start + 1; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Section)
            break;
        if (line.kind == Kind::Key && sameName(line.name, key))
            return line.value;
    }
    return std::nullopt;
}

IniDocument::Line IniDocument::makeKeyLine(const QString& key, const QString& value)
{
    Line line;
    line.kind = Kind::Key;
    line.name = key;
    line.value = value;
    line.raw = (key + u'=' + value).toUtf8();
    return line;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const qsizetype start = findSection(section);
    if (start < 0) {
        // A new section goes at the end of the file, after whatever is there.
        if (!lines_.isEmpty() && !lines_.last().raw.trimmed().isEmpty()) {
            Line blank;
            lines_.append(blank);
        }
        Line header;
        header.kind = Kind::Section;
        header.name = section;
        header.raw = (u'[' + section + u']').toUtf8();
        lines_.append(header);
        lines_.append(makeKeyLine(key, value));
        // The file now ends with a line end, even if it had none when read.
        finalEol_ = true;
        return;
    }
    qsizetype insertAt = start + 1;
    for (qsizetype i = start + 1; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        if (line.kind == Kind::Section)
            break;
        if (line.kind == Kind::Key && sameName(line.name, key)) {
            // The key keeps the name as written in the file, but its line is rebuilt, so "a = 1"
            // becomes "a=2".
            line = makeKeyLine(line.name, value);
            return;
        }
        // insertAt follows the section's last non-blank line: for [Main], a=1, a blank line,
        // [Other], the new key goes at 2, before the blank.
        if (!line.raw.trimmed().isEmpty())
            insertAt = i + 1;
    }
    lines_.insert(insertAt, makeKeyLine(key, value));
    // A key appended as the file's last line also gets a line end after it.
    if (insertAt == lines_.size() - 1)
        finalEol_ = true;
}

}  // namespace wm
