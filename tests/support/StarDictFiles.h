/*
 * Builds the bytes of small StarDict dictionaries so tests can feed the reader both good and
 * deliberately damaged files. A StarDictFixture describes the dictionary. StarDictMake turns it
 * into .ifo, .idx, .syn and .dict bytes, with each index entry recording where its article starts
 * in the text as the text grows. StarDictWrite stores them, compressing the index with gzip and
 * the text with dictzip when the fixture asks.
 */
#pragma once

// Small StarDict dictionaries written by tests.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <zlib.h>

#include <utility>
#include <vector>

struct StarDictFixture {
    QString bookname = QStringLiteral("English-Turkish");
    QByteArray version = "2.4.2";
    QByteArray sameTypeSequence = "m";  // empty: each field carries its type
    // True: each index entry stores its text offset in 8 bytes instead of 4.
    bool offsets64 = false;
    // Store the index as .idx.gz instead of .idx.
    bool gzipIndex = false;
    // Store the text as .dict.dz instead of .dict.
    bool dictzip = false;
    // Each article: its word and its data as stored (the fields).
    std::vector<std::pair<QByteArray, QByteArray>> articles;
    // Synonyms: a word and the index entry it leads to.
    std::vector<std::pair<QByteArray, quint32>> synonyms;
    // Damage on purpose: added to the counts the .ifo file states.
    int wordCountError = 0;
    int idxSizeError = 0;
    // The .ifo states 64-bit offsets exactly when this differs from `offsets64`, so setting it
    // always makes the .ifo disagree with the index.
    bool ifoSays64 = false;  // the .ifo says 64 while the file has 32 (or the other way round)
};

inline QByteArray StarDictGzip(const QByteArray& bytes)
{
    z_stream zs{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of a zlib one; level 9
    // is the strongest compression.
    deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst case for the input size; the spare bytes are extra headroom, so
    // one deflate call with Z_FINISH can finish the stream.
    QByteArray out(int(deflateBound(&zs, uLong(bytes.size()))) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    zs.avail_in = uInt(bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    // The buffer is cut to what was actually written.
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// A dictzip file: gzip whose extra field lists independently deflated chunks.
inline QByteArray StarDictDictzip(const QByteArray& text, int chunkLength = 64)
{
    QByteArray body, sizes;
    int chunks = 0;
    // Splits the text into `chunkLength` pieces; a 150-byte text with the default 64 gives three
    // chunks of 64, 64 and 22 bytes.
    for (qsizetype at = 0; at < text.size(); at += chunkLength, ++chunks) {
        const QByteArray piece = text.mid(at, chunkLength);
        z_stream zs{};
        // Negative window bits give raw deflate with no header, so each chunk can be inflated on
        // its own from its offset.
        deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        QByteArray out(int(deflateBound(&zs, uLong(piece.size()))) + 16, '\0');
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
        zs.avail_in = uInt(piece.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        deflate(&zs, Z_FINISH);
        out.truncate(qsizetype(zs.total_out));
        deflateEnd(&zs);
        body += out;
        // Each chunk's compressed size is kept as two little-endian bytes, in chunk order.
        sizes += char(out.size() & 0xff);
        sizes += char(out.size() >> 8);
    }
    auto le16 = [](int v) { return QByteArray(1, char(v & 0xff)) + char((v >> 8) & 0xff); };
    // The "RA" subfield: a version of 1, the chunk length, the chunk count, then the list of
    // sizes. For three chunks it is 6 + 6 = 12 bytes, so `extra` is 16 bytes.
    const QByteArray ra = le16(1) + le16(chunkLength) + le16(chunks) + sizes;
    const QByteArray extra = QByteArray("RA") + le16(int(ra.size())) + ra;
    // A fixed ten-byte header, followed by the extra field's length and the extra field itself.
    QByteArray head("\x1f\x8b\x08\x04\x00\x00\x00\x00\x02\x03", 10);
    head += le16(int(extra.size())) + extra;
    return head + body + QByteArray(8, '\0');
}

// Writes the low `bytes` bytes of `v`, most significant first: (258, 4) gives 00 00 01 02.
inline QByteArray StarDictBigEndian(quint64 v, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char((v >> (8 * i)) & 0xff);
    return out;
}

struct StarDictBytes {
    QByteArray ifo, idx, syn, dict;
};

// The files' bytes (the index and text uncompressed).
inline StarDictBytes StarDictMake(const StarDictFixture& f)
{
    StarDictBytes b;
    for (const auto& [word, data] : f.articles) {
        // Each entry is the word, a NUL, its offset in the text (4 or 8 bytes) and its length (4
        // bytes). With "cat"/"kedi" first and "dog"/"köpek" second, the second entry's offset is 4
        // and the first entry is 12 bytes long.
        b.idx += word + '\0' + StarDictBigEndian(quint64(b.dict.size()), f.offsets64 ? 8 : 4) +
                 StarDictBigEndian(quint64(data.size()), 4);
        b.dict += data;
    }
    for (const auto& [word, target] : f.synonyms)
        b.syn += word + '\0' + StarDictBigEndian(target, 4);
    const bool says64 = f.offsets64 != f.ifoSays64;
    // The stated counts are the true ones plus the error fields, so a test can set them too high
    // or too low.
    b.ifo = "StarDict's dict ifo file\nversion=" + f.version + "\nbookname=" + f.bookname.toUtf8() +
            "\nwordcount=" + QByteArray::number(qint64(f.articles.size()) + f.wordCountError) +
            "\nidxfilesize=" + QByteArray::number(b.idx.size() + f.idxSizeError) + "\n";
    if (says64)
        b.ifo += "idxoffsetbits=64\n";
    // synwordcount is written only when there are synonyms, matching the .syn file StarDictWrite
    // writes only then.
    if (!f.synonyms.empty())
        b.ifo += "synwordcount=" + QByteArray::number(qint64(f.synonyms.size())) + "\n";
    if (!f.sameTypeSequence.isEmpty())
        b.ifo += "sametypesequence=" + f.sameTypeSequence + "\n";
    return b;
}

// Writes `name`.ifo and its companions in `folder`; returns the .ifo's path.
inline QString StarDictWrite(const QString& folder, const QString& name, const StarDictFixture& f)
{
    const StarDictBytes b = StarDictMake(f);
    const QString base = folder + u'/' + name;
    // A file that cannot be opened is silently skipped.
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    };
    put(base + QStringLiteral(".ifo"), b.ifo);
    put(base + (f.gzipIndex ? QStringLiteral(".idx.gz") : QStringLiteral(".idx")),
        f.gzipIndex ? StarDictGzip(b.idx) : b.idx);
    put(base + (f.dictzip ? QStringLiteral(".dict.dz") : QStringLiteral(".dict")),
        f.dictzip ? StarDictDictzip(b.dict) : b.dict);
    if (!f.synonyms.empty())
        put(base + QStringLiteral(".syn"), b.syn);
    // The path returned is always the .ifo's, whichever compressed forms the companions took.
    return base + QStringLiteral(".ifo");
}
