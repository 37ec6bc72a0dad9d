/*
 * Reads a DSL file line by line as text, whether it is plain or gzip-compressed and whether it is
 * UTF-8 or UTF-16. fill pulls chunks through readBytes, which inflates them when the file starts
 * with the gzip magic, and decodes them into pending_. next cuts pending_ at newlines, carries a
 * line split across chunks in partial_, and hands each line to finishLine to be tidied. The first
 * fill works out the encoding from the leading bytes and rejects binary data. Every error goes
 * through fail, which keeps the first message and ends reading, so next returns false from then
 * on.
 */
#include "lexicon/dsl/DslLineReader.h"

#include <zlib.h>

namespace wm::lexicon {

namespace {

// Plain files are read one mebibyte at a time, and inflated output comes out in chunks of the same
// size.
constexpr qint64 kReadSize = qint64(1) << 20;
constexpr qsizetype kSniffSize = 4096;

// Without a byte order mark: UTF-16 when most of the first code units have
// one zero byte (ASCII headers and headwords), on the side that says which.
QStringDecoder::Encoding GuessEncoding(const QByteArray& bytes)
{
    // Example: "#N" in UTF-16LE is the bytes 23 00 4E 00, which make two pairs that both count as
    // little, so UTF-16LE is chosen.
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), kSniffSize) / 2;
    qsizetype little = 0, big = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        const char lo = bytes[2 * i], hi = bytes[2 * i + 1];
        if (lo != 0 && hi == 0)
            ++little;
        else if (lo == 0 && hi != 0)
            ++big;
    }
    if (pairs >= 2 && little * 2 >= pairs)
        return QStringDecoder::Utf16LE;
    if (pairs >= 2 && big * 2 >= pairs)
        return QStringDecoder::Utf16BE;
    return QStringDecoder::Utf8;
}

// Unpaired surrogates (a damaged UTF-16 file) become U+FFFD.
void ReplaceLoneSurrogates(QString& line)
{
    const qsizetype n = line.size();
    QChar* c = nullptr;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = line.at(i).unicode();
        if (u < 0xD800 || u > 0xDFFF)
            continue;
        // A high surrogate followed by a low one is a valid pair, and both are skipped.
        if (u <= 0xDBFF && i + 1 < n && QChar::isLowSurrogate(line.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        // line.data() is called only once a character needs replacing, so a line with nothing to
        // replace is left untouched.
        if (!c)
            c = line.data();
        c[i] = QChar::ReplacementCharacter;
    }
}

}  // namespace

struct DslLineReader::Inflater {
    z_stream zs{};
    QByteArray in;
    bool streamEnded = false;
    QString damage;  // what zlib found wrong, once the text before it is read
    // Adding 16 to MAX_WBITS makes zlib expect a gzip header and trailer.
    Inflater() { inflateInit2(&zs, 16 + MAX_WBITS); }
    ~Inflater() { inflateEnd(&zs); }
};

DslLineReader::DslLineReader(const QString& path) : file_(path)
{
    if (!file_.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot open the file: %1").arg(file_.errorString()));
        return;
    }
    char magic[2] = {};
    // peek leaves the two bytes in the file, so reading starts at the beginning either way.
    if (file_.peek(magic, 2) == 2 && uchar(magic[0]) == 0x1f && uchar(magic[1]) == 0x8b)
        inflater_ = std::make_unique<Inflater>();
}

DslLineReader::~DslLineReader() = default;

bool DslLineReader::fail(const QString& what)
{
    // Only the first error is kept, and every call ends reading and returns false, so callers can
    // return its result directly.
    if (error_.isEmpty())
        error_ = what;
    ended_ = true;
    return false;
}

bool DslLineReader::readBytes(QByteArray& out)
{
    out.clear();
    if (!inflater_) {
        out = file_.read(kReadSize);
        if (out.isEmpty() && file_.error() != QFileDevice::NoError)
            return fail(QStringLiteral("line %1: cannot read the file: %2").arg(lineNumber_ + 1).arg(file_.errorString()));
        return !out.isEmpty();
    }
    Inflater& z = *inflater_;
    if (z.streamEnded) {
        if (!z.damage.isEmpty())
            return fail(QStringLiteral("line %1: the compressed data is damaged (%2)").arg(lineNumber_ + 1).arg(z.damage));
        return false;  // anything after the gzip stream is not text
    }
    out.resize(kReadSize);
    for (;;) {
        // Input is read 256 KiB at a time once zlib has used up the last chunk; running out before
        // the stream's end means the file was cut short.
        if (z.zs.avail_in == 0) {
            z.in = file_.read(qint64{256} * 1024);
            if (z.in.isEmpty()) {
                return fail(QStringLiteral("line %1: the compressed file ends early (cut short?)").arg(lineNumber_ + 1));
            }
            z.zs.next_in = reinterpret_cast<Bytef*>(z.in.data());
            z.zs.avail_in = static_cast<uInt>(z.in.size());
        }
        z.zs.next_out = reinterpret_cast<Bytef*>(out.data());
        z.zs.avail_out = static_cast<uInt>(out.size());
        const int rc = inflate(&z.zs, Z_NO_FLUSH);
        const qsizetype produced = out.size() - static_cast<qsizetype>(z.zs.avail_out);
        // Z_BUF_ERROR is not treated as an error: when nothing was produced, the loop reads more
        // input and tries again.
        if (rc == Z_STREAM_END) {
            z.streamEnded = true;
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
            // The text inflated before the damage is read first.
            z.damage = QString::fromLatin1(z.zs.msg ? z.zs.msg : "not gzip data");
            z.streamEnded = true;
        }
        if (produced > 0 || z.streamEnded) {
            out.resize(produced);
            // Damage found with nothing inflated is reported by calling again, which reaches the
            // streamEnded branch.
            if (produced == 0 && !z.damage.isEmpty())
                return readBytes(out);
            return produced > 0;
        }
    }
}

bool DslLineReader::fill()
{
    if (ended_)
        return false;
    QByteArray bytes;
    if (!started_) {
        // Enough bytes to tell the encoding by.
        QByteArray more;
        // The first call gathers at least 4096 bytes, or the whole file if it is shorter, before
        // choosing the encoding.
        while (bytes.size() < kSniffSize && readBytes(more))
            bytes += more;
        if (!error_.isEmpty())
            return false;
        started_ = true;
        QStringDecoder::Encoding encoding;
        qsizetype bom = 0;
        // A byte order mark decides the encoding and is cut off; without one, the encoding is
        // guessed from the bytes.
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            encoding = QStringDecoder::Utf8;
            bom = 3;
        } else if (bytes.startsWith("\xFF\xFE")) {
            encoding = QStringDecoder::Utf16LE;
            bom = 2;
        } else if (bytes.startsWith("\xFE\xFF")) {
            encoding = QStringDecoder::Utf16BE;
            bom = 2;
        } else {
            encoding = GuessEncoding(bytes);
        }
        bytes.remove(0, bom);
        // utf16_ is kept for the odd-length check at the end of the file.
        utf16_ = encoding != QStringDecoder::Utf8;
        decoder_ = QStringDecoder(encoding);
        if (bytes.isEmpty()) {
            ended_ = true;
            return false;
        }
    } else if (!readBytes(bytes)) {
        ended_ = true;
        // A UTF-16 stream with an odd number of bytes ends in the middle of a code unit.
        if (error_.isEmpty() && utf16_ && decodedBytes_ % 2 != 0)
            fail(QStringLiteral("line %1: the file ends in the middle of a character (cut short?)").arg(lineNumber_ + 1));
        return false;
    }
    decodedBytes_ += bytes.size();
    // QStringDecoder keeps its state between calls, so a character split across two chunks still
    // decodes whole.
    pending_ = decoder_.decode(bytes);
    pos_ = 0;
    // Only the first chunk of the file is checked for binary data.
    if (lineNumber_ == 0 && partial_.isEmpty()) {
        // Binary data decodes to control characters and replacement
        // characters; a text file has next to none.
        const qsizetype n = std::min<qsizetype>(pending_.size(), 65536);
        qsizetype odd = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = pending_.at(i).unicode();
            if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFD)
                ++odd;
        }
        // The chunk counts as binary when more than 8 of its characters are odd and they make up
        // over 5% of it: for 65536 characters, more than 3276.
        if (odd > 8 && odd * 20 > n)
            return fail(QStringLiteral("line 1: not a DSL text file (binary data)"));
    }
    return true;
}

bool DslLineReader::finishLine(QString& line)
{
    ++lineNumber_;
    // Strips the '\r' of a CRLF line end.
    if (partial_.endsWith(u'\r'))
        partial_.chop(1);
    if (lineNumber_ == 1 && partial_.startsWith(QChar(0xFEFF)))
        partial_.remove(0, 1);
    // A NUL inside a line means the file holds binary data.
    if (partial_.contains(QChar(0)))
        return fail(QStringLiteral("line %1: not a DSL text file (binary data)").arg(lineNumber_));
    ReplaceLoneSurrogates(partial_);
    line = std::move(partial_);
    // partial_ is reset, so the next line starts empty.
    partial_ = QString();
    return true;
}

bool DslLineReader::next(QString& line)
{
    if (!error_.isEmpty())
        return false;
    for (;;) {
        const qsizetype newline = pending_.indexOf(u'\n', pos_);
        const qsizetype end = newline >= 0 ? newline : pending_.size();
        // The length is checked before the text is appended, so a line never grows past
        // kMaxLineLength characters.
        if (partial_.size() + (end - pos_) > kMaxLineLength) {
            return fail(QStringLiteral("line %1: longer than %2 characters (not a DSL text file?)")
                            .arg(lineNumber_ + 1)
                            .arg(kMaxLineLength));
        }
        if (newline >= 0) {
            if (partial_.isEmpty())
                partial_ = pending_.mid(pos_, newline - pos_);
            else
                partial_.append(QStringView(pending_).mid(pos_, newline - pos_));
            pos_ = newline + 1;
            return finishLine(line);
        }
        // With no newline in what is left, the rest is kept and the next chunk is decoded.
        partial_.append(QStringView(pending_).mid(pos_));
        pos_ = pending_.size();
        if (!fill()) {
            // At the end of the file, a last line with no newline is still returned; a file that
            // ends in a newline gives no extra empty line.
            if (!error_.isEmpty() || partial_.isEmpty())
                return false;
            return finishLine(line);
        }
    }
}

}  // namespace wm::lexicon
