#include "core/CloseProgram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <limits>
#include <unistd.h>

namespace wm {

namespace {

// The fields of /proc/PID/stat after the command name, from the state on.
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return {};
    return line.mid(close + 2).trimmed().split(' ');
}

// The id as the system takes it, or 0 when it names no single process: a
// window's claim is never turned into a process group or every process.
pid_t systemPid(qint64 pid)
{
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

bool processEnded(qint64 pid)
{
    const pid_t id = systemPid(pid);
    if (id == 0 || (::kill(id, 0) != 0 && errno == ESRCH))
        return true;
    // A child nobody has reaped yet is gone as far as its windows are concerned.
    const QList<QByteArray> fields = statFields(pid);
    return !fields.isEmpty() && fields[0] == "Z";
}

// When the process started (clock ticks after boot); 0 when it is not there.
quint64 startTime(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return fields.size() > 19 ? fields[19].toULongLong() : 0;  // field 22 of the whole line
}

QString executableOf(qint64 pid)
{
    char buf[4096];
    const ssize_t n = ::readlink(QStringLiteral("/proc/%1/exe").arg(pid).toLocal8Bit().constData(), buf, sizeof buf - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buf, n)) : QString();
}

struct Started {
    qint64 pid;
    quint64 since;
};

QList<Started>& startedProcesses()
{
    static QList<Started> started;
    return started;
}

template <typename Done>
void waitUntil(Done done, std::chrono::milliseconds bound)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < bound.count())
        QThread::msleep(10);
}

// The same wait, with the program's events running meanwhile: its windows
// paint and its timers and watches fire while the other program ends.
template <typename Done>
void waitRunningEvents(Done done, std::chrono::milliseconds bound)
{
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        waitUntil(done, bound);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    if (done())
        return;
    QEventLoop loop;
    QTimer check;
    check.setInterval(10);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= bound.count())
            loop.quit();
    });
    check.start();
    loop.exec();
}

}  // namespace

void RememberStartedProcess(qint64 pid)
{
    if (pid <= 0)
        return;
    QList<Started>& started = startedProcesses();
    // Those that have ended are forgotten.
    started.removeIf([](const Started& s) { return startTime(s.pid) != s.since; });
    if (const quint64 since = startTime(pid))
        started.append({pid, since});
}

bool IsOwnProcess(qint64 pid, const QString& ownProgram)
{
    if (pid <= 0 || pid == ::getpid())
        return false;
    for (const Started& s : startedProcesses())
        if (s.pid == pid && startTime(pid) == s.since)
            return true;
    const QString program = QFileInfo(ownProgram).canonicalFilePath();
    return !program.isEmpty() && executableOf(pid) == program;
}

void CloseProgram(DesktopWindows& desktop, const QString& caption, const QString& ownProgram,
                  std::chrono::milliseconds bound)
{
    // Only a process of our own program on this host is waited for and, if
    // need be, ended: the pid a window names is its own claim.
    const auto ours = [&](const TopLevelWindow& w) { return w.local && w.pid > 0 && IsOwnProcess(w.pid, ownProgram); };

    QList<qint64> waitFor;
    for (const TopLevelWindow& w : desktop.FindByTitle(caption)) {
        const bool own = ours(w);
        desktop.RequestClose(w.id, own);
        if (own && !waitFor.contains(w.pid))
            waitFor << w.pid;
    }
    if (!waitFor.isEmpty()) {
        waitRunningEvents(
            [&] {
                for (qint64 pid : waitFor)
                    if (!processEnded(pid))
                        return false;
                return true;
            },
            bound);
    }
    QCoreApplication::processEvents();

    QList<unsigned long> ended;
    for (const TopLevelWindow& w : desktop.FindByTitle(caption)) {
        if (!ours(w))
            continue;
        if (const pid_t id = systemPid(w.pid))
            ::kill(id, SIGKILL);
        waitUntil([&] { return processEnded(w.pid); }, std::chrono::milliseconds(500));
        ended << w.id;
    }
    if (!ended.isEmpty()) {
        // The X server drops the windows of a client that has gone.
        waitUntil(
            [&] {
                for (const TopLevelWindow& w : desktop.FindByTitle(caption))
                    if (ended.contains(w.id))
                        return false;
                return true;
            },
            std::chrono::milliseconds(500));
    }
}

}  // namespace wm
