/*
 * Reads a StarDict dictionary and hands each article on in article markup. ParseStarDictInfo
 * checks the .ifo description and ReadStarDictInfo finds the companion files beside it.
 * ReadStarDict loads the whole index and synonym file into memory and opens the article data.
 * ReadAll then checks every index entry against the declared counts and the data size before any
 * article is handed on. StarDictArticleMarkup splits each article into typed fields and converts
 * each through FieldMarkup. ReadStarDictBytes runs the same ReadAll on buffers already in memory.
 */
#include "lexicon/stardict/StarDict.h"

#include "lexicon/dictd/DictData.h"
#include "lexicon/own/ArticleMarkup.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <limits>
#include <vector>

namespace wm::lexicon {

namespace {

// Bounds that keep a damaged or hostile dictionary from asking for
// unbounded memory: the largest index and synonym file read, and the
// largest single article.
constexpr std::uint64_t kMaxIndexBytes = 1024ull * 1024 * 1024;
// The index limit also bounds the .syn file and a compressed index's file size. The article limit
// is checked for every index entry before any article is read.
constexpr std::uint64_t kMaxArticleBytes = 8ull * 1024 * 1024;

using DictReader = std::function<std::optional<QByteArray>(std::uint64_t offset, std::uint64_t size)>;

// Reads `bytes` bytes as an unsigned big-endian number: 00 00 01 02 gives 258. Callers pass at
// most 8.
std::uint64_t BigEndian(const char* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

QString Quoted(const QByteArray& word)
{
    // Shortens a headword for an error message: whitespace collapsed, cut to 40 characters with an
    // ellipsis.
    QString w = QString::fromUtf8(word).simplified();
    if (w.size() > 40)
        w = w.left(40) + QStringLiteral("…");
    return u'"' + w + u'"';
}

// Inflates a gzip file, giving up beyond `limit` bytes.
std::optional<QByteArray> InflateLimited(const QByteArray& gz, std::uint64_t limit, bool* tooLarge)
{
    z_stream z{};
    // A window of 15 plus 32 lets zlib accept either a gzip or a zlib header.
    if (inflateInit2(&z, 15 + 32) != Z_OK)
        return std::nullopt;
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.constData()));
    z.avail_in = static_cast<uInt>(gz.size());
    char buffer[65536];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            return std::nullopt;
        }
        // Each round yields at most 64 KiB. The total may reach `limit` exactly but not pass it.
        const std::size_t got = sizeof buffer - z.avail_out;
        if (out.size() + got > limit) {
            *tooLarge = true;
            inflateEnd(&z);
            return std::nullopt;
        }
        out.append(buffer, static_cast<qsizetype>(got));
        // No output and no input left before the stream's end means the file stops early.
        if (rc == Z_OK && got == 0 && z.avail_in == 0) {
            inflateEnd(&z);
            return std::nullopt;  // cut short
        }
    }
    inflateEnd(&z);
    return out;
}

struct IdxEntry {
    QByteArray word;
    std::uint64_t offset;
    std::uint64_t size;
};

// The index's entries, or why it cannot be read.
std::optional<std::vector<IdxEntry>> ParseIdx(const QByteArray& idx, int offsetBits, QString* error)
{
    const int offsetBytes = offsetBits / 8;
    std::vector<IdxEntry> entries;
    const char* p = idx.constData();
    const char* end = p + idx.size();
    while (p < end) {
        const char* nul = static_cast<const char*>(std::memchr(p, 0, static_cast<std::size_t>(end - p)));
        // An entry is the word and its NUL, then a big-endian offset of offsetBytes and a 4-byte
        // big-endian size. Fewer bytes than that after the NUL means the file is cut. Example with
        // 32-bit offsets: "cat", a NUL and 8 bytes, 12 in all.
        if (!nul || end - (nul + 1) < offsetBytes + 4) {
            *error = QStringLiteral("the .idx file ends inside an entry (after %1 words)").arg(entries.size());
            return std::nullopt;
        }
        // The word length is counted without its NUL.
        if (nul - p > 256) {
            *error = QStringLiteral("the .idx file has a word longer than 256 bytes (after %1 words)").arg(entries.size());
            return std::nullopt;
        }
        IdxEntry e{QByteArray(p, nul - p), BigEndian(nul + 1, offsetBytes), BigEndian(nul + 1 + offsetBytes, 4)};
        entries.push_back(std::move(e));
        p = nul + 1 + offsetBytes + 4;
    }
    return entries;
}

QString ReadAll(const StarDictInfo& d, const QByteArray& idx, const QByteArray& syn, std::uint64_t dictSize,
                const DictReader& read, const ArticleSink& sink, const std::stop_token& stop, QStringList* notes)
{
    // Checked here too because inflating a compressed index only bounds its size; it does not
    // match it.
    if (static_cast<std::uint64_t>(idx.size()) != d.idxFileSize)
        return QStringLiteral("the .idx file holds %1 bytes where the .ifo file says %2").arg(idx.size()).arg(d.idxFileSize);
    QString error;
    std::vector<IdxEntry> entries;
    bool counted = false;
    // The declared word count must match exactly. A parse that fails or miscounts leaves the error
    // reported below.
    if (auto parsed = ParseIdx(idx, d.offsetBits, &error)) {
        if (parsed->size() == d.wordCount) {
            entries = std::move(*parsed);
            counted = true;
        } else {
            error = QStringLiteral("the .idx file holds %1 words where the .ifo file says %2")
                        .arg(parsed->size())
                        .arg(d.wordCount);
        }
    }
    if (!counted) {
        // The commonest cause: offsets of the other width than declared.
        QString ignored;
        // Parsing again with the other width only chooses the message; the dictionary is still
        // refused.
        const auto other = ParseIdx(idx, d.offsetBits == 32 ? 64 : 32, &ignored);
        if (other && other->size() == d.wordCount)
            return QStringLiteral("the .idx file has %1-bit offsets where the .ifo file says %2")
                .arg(d.offsetBits == 32 ? 64 : 32)
                .arg(d.offsetBits);
        return error;
    }
    // Every entry is checked before the first article reaches the sink, so one bad entry anywhere
    // means no articles at all. The size test subtracts rather than adds, so offset plus size
    // cannot overflow.
    for (const IdxEntry& e : entries) {
        if (e.size > kMaxArticleBytes)
            return QStringLiteral("the .idx file gives %1 an article of %2 bytes, more than a dictionary article can be")
                .arg(Quoted(e.word))
                .arg(e.size);
        if (e.offset > dictSize || e.size > dictSize - e.offset)
            return QStringLiteral("the .idx file points past the end of the .dict file (at %1)").arg(Quoted(e.word));
    }
    // Synonyms: a word and the number of the index entry it leads to.
    std::vector<std::vector<QByteArray>> synonyms;
    // A .syn entry is a NUL-terminated word and a 4-byte big-endian index-entry number. Synonyms
    // are grouped by that number so each lands among its entry's headwords. synonyms stays empty
    // when there is no .syn data.
    if (d.synWordCount > 0 || !syn.isEmpty()) {
        synonyms.resize(entries.size());
        const char* p = syn.constData();
        const char* end = p + syn.size();
        std::uint64_t count = 0;
        while (p < end) {
            const char* nul = static_cast<const char*>(std::memchr(p, 0, static_cast<std::size_t>(end - p)));
            if (!nul || end - (nul + 1) < 4)
                return QStringLiteral("the .syn file ends inside an entry (after %1 words)").arg(count);
            const std::uint64_t target = BigEndian(nul + 1, 4);
            if (target >= entries.size())
                return QStringLiteral("the .syn file points outside the index (%1 leads to entry %2 of %3)")
                    .arg(Quoted(QByteArray(p, nul - p)))
                    .arg(target)
                    .arg(entries.size());
            // An empty synonym counts towards synwordcount but is not kept.
            if (nul > p)
                synonyms[target].emplace_back(p, nul - p);
            ++count;
            // Skips the NUL and the 4-byte number.
            p = nul + 5;
        }
        if (count != d.synWordCount)
            return QStringLiteral("the .syn file holds %1 words where the .ifo file says %2").arg(count).arg(d.synWordCount);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Checked every 256 articles, the first included, so a stop takes effect within 256
        // articles.
        if (i % 256 == 0 && stop.stop_requested())
            return QStringLiteral("stopped");
        const IdxEntry& e = entries[i];
        const auto data = read(e.offset, e.size);
        if (!data)
            return QStringLiteral("the .dict file cannot be read at %1").arg(Quoted(e.word));
        OwnArticle article;
        // The index word comes first, so ConvertedArticle puts it at the head of the article. The
        // synonyms follow in .syn order.
        article.headwords << QString::fromUtf8(e.word);
        if (!synonyms.empty())
            for (const QByteArray& s : synonyms[i])
                article.headwords << QString::fromUtf8(s);
        article.markup = StarDictArticleMarkup(*data, d.sameTypeSequence, notes);
        sink(std::move(article));
    }
    return {};
}

void Note(QStringList* notes, const QString& note)
{
    if (notes && !notes->contains(note))
        *notes << note;
}

QString FieldMarkup(char type, QByteArrayView bytes, QStringList* notes)
{
    // m and l are plain text, t and y phonetics, and h, g and x are HTML, Pango and XDXF converted
    // through the whitelist. W, P and any other type give only a note.
    const QString text = QString::fromUtf8(bytes);
    switch (type) {
    case 'm':
    case 'l':
        return PlainToArticleMarkup(text);
    case 't':
    case 'y':
        // Phonetics are trimmed and bracketed: " kat " becomes <span class="t">[kat]</span>. Blank
        // phonetics add nothing.
        return text.trimmed().isEmpty() ? QString()
                                        : QStringLiteral("<span class=\"t\">[") + PlainToArticleMarkup(text.trimmed()) +
                                              QStringLiteral("]</span>");
    case 'h':
        return ToArticleMarkup(text, MarkupSource::Html);
    case 'g':
        return ToArticleMarkup(text, MarkupSource::Pango);
    case 'x':
        return ToArticleMarkup(text, MarkupSource::Xdxf);
    case 'W':
        Note(notes, QStringLiteral("sounds (type W) are not played"));
        return {};
    case 'P':
        Note(notes, QStringLiteral("pictures (type P) are not shown"));
        return {};
    default:
        Note(notes, QStringLiteral("entries of type %1 are not shown").arg(QLatin1Char(type)));
        return {};
    }
}

}  // namespace

std::optional<StarDictInfo> ParseStarDictInfo(const QByteArray& ifo, QString* error)
{
    QByteArray text = ifo;
    // CRLF becomes LF first, so the first line and the keys compare the same with either line
    // ending.
    text.replace("\r\n", "\n");
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.front().trimmed() != "StarDict's dict ifo file") {
        *error = QStringLiteral("the .ifo file does not start as a StarDict description does");
        return std::nullopt;
    }
    StarDictInfo d;
    bool haveWordCount = false, haveIdxSize = false;
    const auto number = [error](const QByteArray& key, const QByteArray& value, std::uint64_t* out) {
        bool ok = false;
        *out = value.trimmed().toULongLong(&ok);
        if (!ok)
            *error = QStringLiteral("the .ifo file's %1 is not a number").arg(QString::fromLatin1(key));
        return ok;
    };
    // Lines with no "=" or starting with one are skipped and unknown keys are ignored. A repeated
    // key keeps its last value.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = lines[i].left(eq).trimmed();
        const QByteArray value = lines[i].mid(eq + 1);
        if (key == "version") {
            d.version = QString::fromUtf8(value.trimmed());
        } else if (key == "bookname") {
            d.info.name = QString::fromUtf8(value).simplified();
        } else if (key == "wordcount") {
            if (!number(key, value, &d.wordCount))
                return std::nullopt;
            haveWordCount = true;
        } else if (key == "idxfilesize") {
            if (!number(key, value, &d.idxFileSize))
                return std::nullopt;
            haveIdxSize = true;
        } else if (key == "synwordcount") {
            if (!number(key, value, &d.synWordCount))
                return std::nullopt;
        } else if (key == "idxoffsetbits") {
            const QByteArray bits = value.trimmed();
            if (bits != "32" && bits != "64") {
                *error = QStringLiteral("the .ifo file's idxoffsetbits is neither 32 nor 64");
                return std::nullopt;
            }
            d.offsetBits = bits.toInt();
        } else if (key == "sametypesequence") {
            d.sameTypeSequence = value.trimmed();
        }
    }
    // These checks run after all lines, so key order in the file does not matter.
    if (d.version != QLatin1String("2.4.2") && d.version != QLatin1String("3.0.0")) {
        *error = QStringLiteral("the .ifo file names version \"%1\"; 2.4.2 and 3.0.0 are read").arg(d.version.left(20));
        return std::nullopt;
    }
    if (d.offsetBits == 64 && d.version != QLatin1String("3.0.0")) {
        *error = QStringLiteral("the .ifo file asks for 64-bit offsets, which version 2.4.2 does not have");
        return std::nullopt;
    }
    if (d.info.name.isEmpty() || !haveWordCount || !haveIdxSize) {
        *error = QStringLiteral("the .ifo file lacks its bookname, wordcount or idxfilesize");
        return std::nullopt;
    }
    // Refused here so no index larger than the limit is read later.
    if (d.idxFileSize > kMaxIndexBytes) {
        *error = QStringLiteral("the .ifo file declares an index of %1 bytes, more than is read").arg(d.idxFileSize);
        return std::nullopt;
    }
    // StarDictArticleMarkup takes each character of the sequence as a field type, so only letters
    // are accepted.
    for (char c : d.sameTypeSequence)
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            *error = QStringLiteral("the .ifo file's sametypesequence is not a list of types");
            return std::nullopt;
        }
    d.info.declaredEntries = d.wordCount;
    return d;
}

std::optional<StarDictInfo> ReadStarDictInfo(const QString& ifoPath, QString* error)
{
    QFile file(ifoPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the .ifo file cannot be read");
        return std::nullopt;
    }
    // Only the first 64 KiB of the .ifo is read; keys past that are not seen.
    auto d = ParseStarDictInfo(file.read(qint64{64} * 1024), error);
    if (!d)
        return std::nullopt;
    // Drops ".ifo"; the companion files share that base name.
    const QString base = ifoPath.chopped(4);
    d->ifoPath = ifoPath;
    const auto first = [](const QStringList& candidates) {
        for (const QString& c : candidates)
            if (QFileInfo(c).isFile())
                return c;
        return QString();
    };
    // Where both exist, .idx is preferred over .idx.gz and .dict.dz over .dict.
    d->idxPath = first({base + QStringLiteral(".idx"), base + QStringLiteral(".idx.gz")});
    d->idxCompressed = d->idxPath.endsWith(QLatin1String(".gz"));
    d->dictPath = first({base + QStringLiteral(".dict.dz"), base + QStringLiteral(".dict")});
    d->synPath = first({base + QStringLiteral(".syn")});
    if (d->idxPath.isEmpty()) {
        *error = QStringLiteral("its .idx file is missing");
        return std::nullopt;
    }
    if (d->dictPath.isEmpty()) {
        *error = QStringLiteral("its .dict file is missing");
        return std::nullopt;
    }
    // A .syn file is required only when the .ifo declares synonyms. One that is present is read
    // regardless.
    if (d->synWordCount > 0 && d->synPath.isEmpty()) {
        *error = QStringLiteral("its .syn file is missing");
        return std::nullopt;
    }
    return d;
}

QString ReadStarDict(const StarDictInfo& d, const ArticleSink& sink, const std::stop_token& stop, QStringList* notes)
{
    QFile idxFile(d.idxPath);
    if (!idxFile.open(QIODevice::ReadOnly))
        return QStringLiteral("the .idx file cannot be read");
    QByteArray idx;
    if (d.idxCompressed) {
        // The compressed file is bounded before it is read, and its inflated output is bounded by
        // idxfilesize. ReadAll then demands the exact size.
        if (idxFile.size() > static_cast<qint64>(kMaxIndexBytes))
            return QStringLiteral("the .idx.gz file is too large");
        bool tooLarge = false;
        auto inflated = InflateLimited(idxFile.readAll(), d.idxFileSize, &tooLarge);
        if (!inflated)
            return tooLarge ? QStringLiteral("the .idx.gz file holds more than the .ifo file's idxfilesize")
                            : QStringLiteral("the .idx.gz file is damaged or cut short");
        idx = std::move(*inflated);
    } else {
        // Compared before reading, so an index of the wrong size is never loaded.
        if (static_cast<std::uint64_t>(idxFile.size()) != d.idxFileSize)
            return QStringLiteral("the .idx file holds %1 bytes where the .ifo file says %2")
                .arg(idxFile.size())
                .arg(d.idxFileSize);
        idx = idxFile.readAll();
    }
    QByteArray syn;
    if (!d.synPath.isEmpty()) {
        QFile synFile(d.synPath);
        if (!synFile.open(QIODevice::ReadOnly))
            return QStringLiteral("the .syn file cannot be read");
        if (static_cast<std::uint64_t>(synFile.size()) > kMaxIndexBytes)
            return QStringLiteral("the .syn file is too large");
        syn = synFile.readAll();
    }
    auto data = wm::site::DictData::Open(d.dictPath);
    if (!data)
        return QStringLiteral("the .dict file cannot be read or has a damaged header");
    // Serves as the data size for ReadAll's bounds checks.
    const std::uint64_t dictSize = data->uncompressedSizeHint();
    // The reader lambda holds `data` by reference and is used only within ReadAll.
    return ReadAll(
        d, idx, syn, dictSize, [&data](std::uint64_t offset, std::uint64_t size) { return data->read(offset, size); }, sink,
        stop, notes);
}

QString ReadStarDictBytes(const StarDictInfo& d, const QByteArray& idx, const QByteArray& syn, const QByteArray& dict,
                          const ArticleSink& sink, QStringList* notes)
{
    // No stop token is passed, so this cannot be stopped. The reader checks bounds again and gives
    // nullopt outside the buffer.
    return ReadAll(
        d, idx, syn, static_cast<std::uint64_t>(dict.size()),
        [&dict](std::uint64_t offset, std::uint64_t size) -> std::optional<QByteArray> {
            if (offset > std::uint64_t(dict.size()) || size > std::uint64_t(dict.size()) - offset)
                return std::nullopt;
            return dict.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(size));
        },
        sink, {}, notes);
}

QString StarDictArticleMarkup(QByteArrayView data, const QByteArray& sameTypeSequence, QStringList* notes)
{
    QStringList parts;
    qsizetype p = 0;
    // Reads one field at p and advances p. `last` marks the final field of a sametypesequence,
    // which has no terminator or size and takes the rest.
    const auto field = [&](char type, bool last) {
        QByteArrayView bytes;
        if (std::islower(static_cast<unsigned char>(type))) {
            // Text: up to its NUL, or the rest when it is the last of a
            // fixed sequence.
            qsizetype end = last ? data.size() : data.indexOf('\0', p);
            if (end < 0)
                end = data.size();
            bytes = data.sliced(p, end - p);
            // p steps past the NUL, clamped to the end.
            p = std::min(data.size(), end + (last ? 0 : 1));
        } else {
            // Upper-case types are a 4-byte big-endian size followed by that many bytes, with the
            // size cut to what remains. With fewer than 4 bytes left, p moves to the end and later
            // fields get empty data.
            std::uint64_t size = static_cast<std::uint64_t>(data.size() - p);
            if (!last) {
                if (data.size() - p < 4) {
                    p = data.size();
                    return;
                }
                size =
                    std::min<std::uint64_t>(BigEndian(data.data() + p, 4), static_cast<std::uint64_t>(data.size() - p - 4));
                p += 4;
            }
            bytes = data.sliced(p, static_cast<qsizetype>(size));
            p += static_cast<qsizetype>(size);
        }
        const QString markup = FieldMarkup(type, bytes, notes);
        if (!markup.isEmpty())
            parts << markup;
    };
    // With a sametypesequence the data holds no type letters, only the fields in that order.
    // Example: sequence "tm" and data "kat", NUL, "a cat" give the bracketed phonetics, then "a
    // cat".
    if (!sameTypeSequence.isEmpty()) {
        for (qsizetype i = 0; i < sameTypeSequence.size() && p <= data.size(); ++i)
            field(sameTypeSequence[i], i + 1 == sameTypeSequence.size());
    } else {
        // Otherwise each field follows its type letter, and a non-letter there ends the article.
        while (p < data.size()) {
            const char type = data[p++];
            if (!std::isalpha(static_cast<unsigned char>(type)))
                break;
            field(type, false);
        }
    }
    // A field that converts to nothing adds no <br>.
    return parts.join(QStringLiteral("<br>"));
}

}  // namespace wm::lexicon
