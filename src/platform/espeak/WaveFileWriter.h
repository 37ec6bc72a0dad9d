#pragma once

#include "speech/SaftFormats.h"

#include <QFile>

namespace wm {

// A PCM RIFF WAVE file: the header is written at Open and its sizes are
// filled in at Close, which tells whether everything reached the file.
class WaveFileWriter {
public:
    ~WaveFileWriter();
    // Creates the file, or empties an existing one. False when it cannot.
    bool Open(const QString& path, const SaftFormat& format);
    bool IsOpen() const { return file_.isOpen(); }
    const SaftFormat& Format() const { return format_; }
    QString FileName() const { return file_.fileName(); }
    void Write(const QByteArray& data);
    // Completes and closes the file; false when any part of it could not be
    // written (a full disk, a device that takes no data), true when no file
    // was open.
    bool Close();

private:
    QFile file_;
    bool failed_ = false;
    SaftFormat format_{};
    qint64 dataBytes_ = 0;
};

}  // namespace wm
