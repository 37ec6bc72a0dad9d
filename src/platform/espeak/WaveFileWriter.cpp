#include "platform/espeak/WaveFileWriter.h"

#include <QtEndian>

#include <algorithm>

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

WaveFileWriter::~WaveFileWriter()
{
    Close();
}

bool WaveFileWriter::Open(const QString& path, const SaftFormat& format)
{
    Close();
    format_ = format;
    dataBytes_ = 0;
    failed_ = false;
    file_.setFileName(path);
    file_.unsetError();
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QByteArray header;
    header.append("RIFF");
    put32(&header, 36);
    header.append("WAVEfmt ");
    put32(&header, 16);
    put16(&header, 1);  // PCM
    put16(&header, quint16(format.channels));
    put32(&header, quint32(format.sampleRate));
    put32(&header, quint32(format.sampleRate * format.BytesPerFrame()));
    put16(&header, quint16(format.BytesPerFrame()));
    put16(&header, quint16(format.bits));
    header.append("data");
    put32(&header, 0);
    if (file_.write(header) != header.size()) {
        failed_ = true;
    }
    return true;
}

void WaveFileWriter::Write(const QByteArray& data)
{
    if (!file_.isOpen()) {
        return;
    }
    const qint64 written = file_.write(data);
    if (written != data.size()) {
        failed_ = true;
    }
    dataBytes_ += std::max<qint64>(written, 0);
}

bool WaveFileWriter::Close()
{
    if (!file_.isOpen()) {
        return true;
    }
    bool ok = !failed_ && file_.flush();
    QByteArray size;
    put32(&size, quint32(36 + dataBytes_));
    ok = file_.seek(4) && file_.write(size) == size.size() && ok;
    size.clear();
    put32(&size, quint32(dataBytes_));
    ok = file_.seek(40) && file_.write(size) == size.size() && ok;
    ok = file_.flush() && ok;
    file_.close();
    ok = ok && file_.error() == QFileDevice::NoError;
    failed_ = false;
    return ok;
}

}  // namespace wm
