/*
 * Lists the event nodes in a folder and reports nodes that come and go through inotify. Start
 * opens a nonblocking inotify descriptor and hands it to a QSocketNotifier; whenever that
 * descriptor turns readable, readEvents drains every queued record and turns each record that
 * names an event node into NodeAppeared or NodeGone with the full path.
 */
#include "platform/evdev/DeviceFolderWatch.h"

#include <QDir>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace wm::evdev {

bool IsEventNodeName(const QString& name)
{
    // One to six digits and nothing more, so "event", "event12a" and "mouse0" are all rejected.
    static const QRegularExpression pattern(QStringLiteral("^event[0-9]{1,6}$"));
    return pattern.match(name).hasMatch();
}

QStringList EventNodes(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    // QDir::System is needed because device nodes are not regular files; the wildcard only narrows
    // the listing, and the regular expression decides.
    const QStringList names =
        dir.entryList({QStringLiteral("event*")}, QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        if (IsEventNodeName(name))
            paths << dir.filePath(name);
    return paths;
}

DeviceFolderWatch::DeviceFolderWatch(QString folder, QObject* parent) : QObject(parent), folder_(std::move(folder)) {}

DeviceFolderWatch::~DeviceFolderWatch()
{
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

bool DeviceFolderWatch::Start()
{
    // Calling Start again once watching has begun returns true and changes nothing.
    if (fd_ >= 0)
        return true;
    // Nonblocking, so the read loop in readEvents ends on EAGAIN once the queue is empty instead
    // of blocking the event loop.
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return false;
    // IN_ATTRIB reports changes of owner or mode, and IN_ONLYDIR makes the watch fail when the
    // path is not a directory.
    const uint32_t mask = IN_CREATE | IN_ATTRIB | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR;
    if (inotify_add_watch(fd_, QFile::encodeName(folder_).constData(), mask) < 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    // The notifier is deleted in the destructor before the descriptor is closed, so it never
    // watches a closed descriptor.
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
    return true;
}

void DeviceFolderWatch::readEvents()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        // Reads again until the queue is empty: an EINTR is retried, and any other error or end
        // returns.
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            return;
        }
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Each record is a header followed by len name bytes, and the offset moves on before
            // the checks so that a skipped record still advances; a record that reaches past the
            // bytes read is dropped.
            at += ssize_t(sizeof(inotify_event) + event->len);
            // Records with no name describe the folder itself, not an entry in it.
            if (event->len == 0 || at > got)
                continue;
            const QString name = QFile::decodeName(event->name);
            if (!IsEventNodeName(name))
                continue;
            const QString path = folder_ + u'/' + name;
            // A delete or a move out means gone; a create, a move in or an attribute change means
            // appeared.
            if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                emit NodeGone(path);
            else
                emit NodeAppeared(path);
        }
    }
}

}  // namespace wm::evdev
