/*
 * Shared helpers for the test programs. They find the built programs and spin the Qt event loop
 * until a condition holds or a time passes. They also find an unused loopback port, wipe the
 * settings files a run leaves, copy programs into a private folder, and build byte-exact fixtures
 * such as a tone wave and nonce-free HTML. WaitFor, Pump and Pause all poll the same way, so
 * events keep flowing while a test waits.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wmtest {

QString ProgramDir()
{
    // WM_PROGRAM_DIR is fixed when this file is compiled.
    return QStringLiteral(WM_PROGRAM_DIR);
}

QString ProgramPath(const QString& name)
{
    return ProgramDir() + u'/' + name;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    // The condition is checked before anything else, so a condition that already holds returns
    // true at once without processing events. With a zero timeout it is checked only once.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Events are processed for at most 20 ms, then a 5 ms sleep keeps an idle wait from
        // spinning the CPU.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void Pump(std::chrono::milliseconds time)
{
    QDeadlineTimer deadline(time);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// `why` exists only to be read at the call; it has no effect.
void Pause(std::chrono::milliseconds time, const char* why)
{
    Q_UNUSED(why);
    Pump(time);
}

int ClosedLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 in the address lets the kernel choose a free port at bind time; getsockname then
    // reads which port was chosen.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    // Closing the socket frees the port again, so nothing listens on it; another process could
    // take it before the test uses it.
    if (fd >= 0)
        ::close(fd);
    // Returns 0 if the socket, bind or getsockname call failed.
    return bound ? ntohs(address.sin_port) : 0;
}

void ClearProgramSettings()
{
    const QString folder = QCoreApplication::applicationDirPath() + u'/';
    // Includes the lock files and SQLite's -wal/-shm companions, so no stale lock or journal
    // survives into the next test.
    for (const char* name : {"dicini.ini", "dicini.ini.lock", "TTS.ini", "TTS.ini.lock", "mywords.sqlite",
                             "mywords.sqlite-wal", "mywords.sqlite-shm"})
        QFile::remove(folder + QLatin1String(name));
    // My words in the test program's own data folder (set by the test
    // run), never a real user's.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // The data folder is cleared only when it lies under the build tree's test root, so a real
    // user's XDG_DATA_HOME is never touched.
    if (data.startsWith(QStringLiteral(WM_TEST_BIN_ROOT "/")))
        for (const char* name : {"mywords.sqlite", "mywords.sqlite-wal", "mywords.sqlite-shm"})
            QFile::remove(data + QStringLiteral("/wordmere/") + QLatin1String(name));
    // The news reader reads no feed from the internet in a test.
    QFile feeds(folder + QStringLiteral("feeds.txt"));
    // Truncates rather than removes, leaving a feed list that holds only a comment line.
    if (feeds.open(QIODevice::WriteOnly | QIODevice::Truncate))
        feeds.write("# Tests fetch no feeds from the internet.\n");
}

ProgramFolder::ProgramFolder(const QStringList& programs)
{
    // Each program is copied under its own name from ProgramDir into the temporary folder.
    for (const QString& name : programs)
        QFile::copy(ProgramPath(name), program(name));
}

QByteArray ToneWave(int ms)
{
    // At 8000 samples per second, `ms` milliseconds is 8 × ms samples: 10 ms gives 80 samples, or
    // 160 data bytes.
    const int samples = 8 * ms;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        // The sign flips every 8 samples, so one period is 16 samples: a 500 Hz square wave.
        const qint16 value = qint16((i / 8) % 2 ? 2000 : -2000);
        data.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
    }
    auto le32 = [](quint32 v) {
        QByteArray bytes;
        for (int i = 0; i < 4; ++i)
            bytes.append(char((v >> (8 * i)) & 0xff));
        return bytes;
    };
    auto le16 = [&](quint16 v) { return le32(v).left(2); };
    // The 44-byte header gives the RIFF size as 36 plus the data size (196 for 10 ms), a 16-byte
    // format block for PCM, one channel, 8000 Hz, 16000 bytes per second, 2-byte frames and 16
    // bits per sample, then the data size and data.
    return "RIFF" + le32(36 + quint32(data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(16000) +
           le16(2) + le16(16) + "data" + le32(quint32(data.size())) + data;
}

QString WithoutNonce(QString html)
{
    // Both `nonce-…` and `nonce="…` lose their token and become the plain word, so two renderings
    // that differ only in the nonce compare equal.
    static const QRegularExpression nonce(QStringLiteral("nonce(-|=\")[A-Za-z0-9+/=]+"));
    return html.replace(nonce, QStringLiteral("nonce"));
}

}  // namespace wmtest
