#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Writing a file whole or not at all. Every file the program writes goes
// through here: the bytes go to a temporary file beside the target, each
// write is checked, the data is flushed to the disk, and only then does the
// temporary take the target's name in one step. A full disk, a size limit or
// a folder that may not be written leaves the old file exactly as it was and
// says why.
namespace wm {

class AtomicFile {
public:
    enum class Temporary {
        // "<target>.tmp-XXXXXX": writers that may run at the same time each
        // have their own.
        Unique,
        // "<target>.tmp": for writers serialised by a lock of their own; one
        // left behind by a killed writer is replaced by the next write.
        Fixed,
    };

    // A symbolic link at `path` is followed: its target is replaced, so a
    // linked file stays linked.
    explicit AtomicFile(const QString& path, Temporary temporary = Temporary::Unique);
    ~AtomicFile();  // an uncommitted temporary is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Makes the temporary file. False (with errorString()) when it cannot,
    // or when the target is there but is not a plain file (a device, a pipe,
    // a folder): those are never replaced.
    bool open();
    bool isOpen() const { return fd_ >= 0; }
    // Appends `bytes`; false when not all of them reached the file.
    bool write(QByteArrayView bytes);
    // Overwrites bytes already written (a header's sizes, say).
    bool writeAt(qint64 offset, QByteArrayView bytes);
    // Flushes the data to the disk and puts the file in the target's place,
    // keeping the permissions of a file it replaces. After any failed step
    // (this one or an earlier write) the target is untouched, the temporary
    // is gone and the result is false.
    bool commit();
    // As commit(), but never replaces: false when the target exists.
    bool commitNew();
    // Drops the temporary; the target stays as it was.
    void discard();

    // The file a commit replaces (the link's target for a link).
    const QString& target() const { return target_; }
    // Why the last step failed, in words ("the disk is full"); empty when
    // nothing failed.
    const QString& errorString() const { return error_; }

private:
    bool fail(int error);
    bool finish(bool replace);
    // Writes all of `bytes`, at `offset` or else at the end.
    bool writeAll(QByteArrayView bytes, std::optional<qint64> offset);

    QString target_;
    QByteArray temporaryPath_;
    Temporary temporary_;
    int fd_ = -1;
    bool failed_ = false;
    QString error_;
};

// Writes `bytes` to `path` whole or not at all (an AtomicFile). False, with
// the reason in `error` when given, when the file could not be written; the
// old file is then as it was.
bool WriteFileAtomically(const QString& path, QByteArrayView bytes, QString* error = nullptr);

// Moves the file `from` to `to`, which must not exist yet: a rename on one
// file system, else a copy flushed to the disk under a temporary name in
// `to`'s folder, then renamed, and only then the old file removed. At no
// point is the file in neither place. False, with the reason, when `to`
// exists or the move failed; `from` is then as it was.
bool MoveFileOnce(const QString& from, const QString& to, QString* error = nullptr);

// The words for a failed file operation's errno ("the disk is full").
QString FileErrorText(int error);

}  // namespace wm
