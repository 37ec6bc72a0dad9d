#include "CloseProgram.h"

#include "platform/x11/X11Windows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace wm {

namespace {

bool processEnded(pid_t pid)
{
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    // A child nobody has reaped yet is gone as far as its windows are concerned.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() && line[close + 2] == 'Z';
}

template <typename Done>
void waitUntil(Done done, std::chrono::milliseconds bound)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < bound.count())
        QThread::msleep(10);
}

bool ownedByOtherLocalProcess(const x11::TopLevelWindow& w)
{
    return w.pid > 0 && w.local && w.pid != ::getpid();
}

}  // namespace

void CloseProgram(const QString& caption, std::chrono::milliseconds bound)
{
    const QList<x11::TopLevelWindow> found = x11::FindWindowsByTitle(caption);
    if (!found.isEmpty()) {
        const x11::TopLevelWindow target = found.first();
        x11::RequestClose(target.id);
        if (ownedByOtherLocalProcess(target)) {
            waitUntil([&] { return processEnded(target.pid); }, bound);
        } else {
            waitUntil([&] {
                for (const auto& w : x11::FindWindowsByTitle(caption))
                    if (w.id == target.id)
                        return false;
                return true;
            }, bound);
        }
    }
    QCoreApplication::processEvents();

    const QList<x11::TopLevelWindow> left = x11::FindWindowsByTitle(caption);
    for (const auto& w : left) {
        if (ownedByOtherLocalProcess(w)) {
            ::kill(w.pid, SIGKILL);
            waitUntil([&] { return processEnded(w.pid); }, std::chrono::milliseconds(500));
        } else if (w.pid != ::getpid()) {
            x11::KillClient(w.id);
        }
    }
    if (!left.isEmpty())
        waitUntil([&] { return x11::FindWindowsByTitle(caption).isEmpty(); }, std::chrono::milliseconds(500));
}

}  // namespace wm
