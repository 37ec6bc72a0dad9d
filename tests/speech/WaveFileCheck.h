/*
 * Reads a whole PCM wave file and fills WaveInfo only when it has the plain 44-byte layout: a RIFF
 * size matching the file, format 1, the data chunk straight after a 16-byte fmt chunk, and a data
 * size reaching exactly to the end of the file. Any mismatch returns early with valid false, and
 * fields read before the failing check stay filled.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <cmath>

// The header fields and the loudness of a PCM wave file.
struct WaveInfo {
    bool valid = false;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int byteRate = 0;
    int blockAlign = 0;
    qint64 dataBytes = 0;
    double seconds = 0;
    double rms = 0;  // of the first channel, 0..1 of full scale
};

inline WaveInfo ReadWave(const QString& path)
{
    WaveInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QByteArray all = file.readAll();
    // The fmt chunk must come first: "WAVE" and "fmt " are expected together at bytes 8 to 15.
    if (all.size() < 44 || all.left(4) != "RIFF" || all.mid(8, 8) != "WAVEfmt ")
        return info;
    const uchar* d = reinterpret_cast<const uchar*>(all.constData());
    // The RIFF size counts everything after its own 8 bytes, so an 844-byte file must say 836.
    if (qFromLittleEndian<quint32>(d + 4) != quint32(all.size() - 8))
        return info;
    if (qFromLittleEndian<quint16>(d + 20) != 1 || all.mid(36, 4) != "data")
        return info;
    info.channels = qFromLittleEndian<quint16>(d + 22);
    info.sampleRate = int(qFromLittleEndian<quint32>(d + 24));
    info.byteRate = int(qFromLittleEndian<quint32>(d + 28));
    info.blockAlign = qFromLittleEndian<quint16>(d + 32);
    info.bits = qFromLittleEndian<quint16>(d + 34);
    info.dataBytes = qFromLittleEndian<quint32>(d + 40);
    // A zero block alignment would divide by zero when counting frames.
    if (info.dataBytes != all.size() - 44 || info.blockAlign == 0)
        return info;
    const qint64 frames = info.dataBytes / info.blockAlign;
    info.seconds = double(frames) / info.sampleRate;
    double sum = 0;
    for (qint64 f = 0; f < frames; ++f) {
        const uchar* s = d + 44 + f * info.blockAlign;
        // Only the first channel of each frame is read: 8-bit samples are unsigned around 128, any
        // other width is read as 16-bit signed. A byte of 0x80 gives 0, so silence gives rms 0.
        const double v = info.bits == 8 ? (int(s[0]) - 128) / 128.0 : qFromLittleEndian<qint16>(s) / 32768.0;
        sum += v * v;
    }
    // An empty data chunk gives rms 0 instead of dividing by zero.
    info.rms = frames ? std::sqrt(sum / frames) : 0;
    info.valid = true;
    return info;
}
