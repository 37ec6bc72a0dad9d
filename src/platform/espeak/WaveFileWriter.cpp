#include "WaveFileWriter.h"

#include <QtEndian>

namespace wm {

namespace {

void Put32(QByteArray* out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out->append(bytes, 4);
}

void Put16(QByteArray* out, quint16 value)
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
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QByteArray header;
    header.append("RIFF");
    Put32(&header, 36);
    header.append("WAVEfmt ");
    Put32(&header, 16);
    Put16(&header, 1);  // PCM
    Put16(&header, quint16(format.channels));
    Put32(&header, quint32(format.sampleRate));
    Put32(&header, quint32(format.sampleRate * format.BytesPerFrame()));
    Put16(&header, quint16(format.BytesPerFrame()));
    Put16(&header, quint16(format.bits));
    header.append("data");
    Put32(&header, 0);
    file_.write(header);
    return true;
}

void WaveFileWriter::Write(const QByteArray& data)
{
    if (file_.isOpen()) {
        dataBytes_ += file_.write(data);
    }
}

void WaveFileWriter::Close()
{
    if (!file_.isOpen()) {
        return;
    }
    QByteArray size;
    Put32(&size, quint32(36 + dataBytes_));
    file_.seek(4);
    file_.write(size);
    size.clear();
    Put32(&size, quint32(dataBytes_));
    file_.seek(40);
    file_.write(size);
    file_.close();
}

}  // namespace wm
