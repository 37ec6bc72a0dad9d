#pragma once

#include "core/AtomicWrite.h"
#include "speech/SaftFormats.h"

#include <QString>

#include <memory>

namespace wm {

// A PCM RIFF WAVE file: the header is written at Open and its sizes are
// filled in at Close, which tells whether everything reached the file. The
// sound goes to a temporary file beside the chosen one, which takes the
// chosen name only at a Close that wrote everything: a full disk or a
// failed step leaves a file already there as it was.
class WaveFileWriter {
public:
    ~WaveFileWriter();  // drops a file not closed
    // Starts the file. False when it cannot be made there (errorString()).
    bool Open(const QString& path, const SaftFormat& format);
    bool IsOpen() const { return file_ != nullptr; }
    const SaftFormat& Format() const { return format_; }
    QString FileName() const { return path_; }
    void Write(const QByteArray& data);
    // Completes the file and puts it in place; false when any part of it
    // could not be written (a full disk, a device that takes no data), true
    // when no file was open.
    bool Close();
    // Drops a file being written; one already there stays as it was.
    void Cancel();
    // Why the last Open or Close failed.
    const QString& errorString() const { return error_; }

private:
    std::unique_ptr<AtomicFile> file_;
    QString path_;
    QString error_;
    SaftFormat format_{};
    qint64 dataBytes_ = 0;
};

}  // namespace wm
