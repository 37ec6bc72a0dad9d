#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <memory>

namespace wm::lexicon {

// The lines of a DSL text file, decoded: a plain file or a gzip / dictzip
// one (inflated as it is read), in UTF-16LE, UTF-16BE or UTF-8 as its byte
// order mark says, else as its first bytes look (UTF-8 when in doubt).
// Invalid UTF-8 and unpaired UTF-16 surrogates become U+FFFD. A file that
// is binary data, a line of more than kMaxLineLength characters and a
// compressed file that is damaged or cut short stop the reading with an
// error that names the line.
class DslLineReader {
public:
    static constexpr qsizetype kMaxLineLength = qsizetype(1) << 22;

    explicit DslLineReader(const QString& path);
    ~DslLineReader();
    DslLineReader(const DslLineReader&) = delete;
    DslLineReader& operator=(const DslLineReader&) = delete;

    // The next line without its line end; false at the end of the file or
    // at a fault (then error() says what and where).
    bool next(QString& line);
    // The number of the line next() gave last, from 1.
    qint64 lineNumber() const { return lineNumber_; }
    // '' while all is well.
    const QString& error() const { return error_; }

private:
    struct Inflater;

    bool fill();                      // decodes more text into pending_
    bool readBytes(QByteArray& out);  // the next raw (inflated) bytes
    bool finishLine(QString& line);
    bool fail(const QString& what);

    QFile file_;
    std::unique_ptr<Inflater> inflater_;
    QStringDecoder decoder_;
    bool started_ = false;
    bool ended_ = false;
    bool utf16_ = false;
    qint64 decodedBytes_ = 0;
    QString pending_;
    qsizetype pos_ = 0;
    QString partial_;
    qint64 lineNumber_ = 0;
    QString error_;
};

}  // namespace wm::lexicon
