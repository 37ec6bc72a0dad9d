#pragma once

#include "SaftFormats.h"

#include <QFile>

namespace wm {

// A PCM RIFF WAVE file: the header is written at Open and its sizes are
// filled in at Close.
class WaveFileWriter {
public:
    ~WaveFileWriter();
    // Creates the file, or empties an existing one. False when it cannot.
    bool Open(const QString& path, const SaftFormat& format);
    bool IsOpen() const { return file_.isOpen(); }
    const SaftFormat& Format() const { return format_; }
    void Write(const QByteArray& data);
    void Close();

private:
    QFile file_;
    SaftFormat format_{};
    qint64 dataBytes_ = 0;
};

}  // namespace wm
