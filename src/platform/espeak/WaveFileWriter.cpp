/*
 * Writes a 44-byte PCM WAVE header with zero sizes at Open, counts the data bytes that each Write
 * stores, and at Close patches the two size fields in place before committing the AtomicFile. The
 * header, the data and the patched sizes all go through the same AtomicFile, and a write that
 * fails along the way makes the commit fail.
 */
#include "platform/espeak/WaveFileWriter.h"

#include <QtEndian>

namespace wm {

namespace {

void put32(QByteArray* out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out->append(bytes, 4);
}

void put16(QByteArray* out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out->append(bytes, 2);
}

}  // namespace

// A file never closed (the program ending in the middle) is not complete.
WaveFileWriter::~WaveFileWriter() = default;

bool WaveFileWriter::Open(const QString& path, const SaftFormat& format)
{
    // Closes any file still open first, so calling Open again finishes the earlier file before the
    // new one starts.
    Close();
    format_ = format;
    dataBytes_ = 0;
    path_ = path;
    error_.clear();
    auto file = std::make_unique<AtomicFile>(path);
    if (!file->open()) {
        error_ = file->errorString();
        return false;
    }
    QByteArray header;
    header.append("RIFF");
    // 36 is the RIFF size for empty data: "WAVE" (4) + the fmt chunk (8 + 16) + the data chunk
    // header (8).
    put32(&header, 36);
    header.append("WAVEfmt ");
    put32(&header, 16);
    put16(&header, 1);  // PCM
    put16(&header, quint16(format.channels));
    put32(&header, quint32(format.sampleRate));
    // The byte rate: for example 22050 Hz * 2 bytes a frame = 44100 bytes a second.
    put32(&header, quint32(format.sampleRate * format.BytesPerFrame()));
    put16(&header, quint16(format.BytesPerFrame()));
    put16(&header, quint16(format.bits));
    header.append("data");
    put32(&header, 0);
    file->write(header);  // a failure is kept and reported at Close
    file_ = std::move(file);
    return true;
}

void WaveFileWriter::Write(const QByteArray& data)
{
    if (file_ && file_->write(data))
        dataBytes_ += data.size();
}

bool WaveFileWriter::Close()
{
    if (!file_)
        return true;
    // The file is moved out first, so IsOpen is false after Close whether the commit succeeds or
    // not.
    const std::unique_ptr<AtomicFile> file = std::move(file_);
    QByteArray size;
    // The RIFF size at offset 4 covers everything after the size field itself, so 44100 data bytes
    // give 44136; the data size sits at offset 40.
    put32(&size, quint32(36 + dataBytes_));
    file->writeAt(4, size);
    size.clear();
    put32(&size, quint32(dataBytes_));
    file->writeAt(40, size);
    // Any failed write before makes the commit fail too.
    if (!file->commit()) {
        error_ = file->errorString();
        return false;
    }
    return true;
}

void WaveFileWriter::Cancel()
{
    // Releases the file without commit.
    file_.reset();
}

}  // namespace wm
