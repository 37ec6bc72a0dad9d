#include "platform/evdev/SessionActivity.h"

#include <QFile>

#include <unistd.h>

namespace wm::evdev {

namespace {

constexpr qint64 kReadEveryMs = 250;

}  // namespace

LogindSessionActivity::LogindSessionActivity(QString runFolder) : runFolder_(std::move(runFolder)) {}

QString LogindSessionActivity::StateValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray prefix = key.toUtf8() + '=';
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(4096).trimmed();
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size()));
    }
    return {};
}

bool LogindSessionActivity::read() const
{
    QString session = qEnvironmentVariable("XDG_SESSION_ID");
    if (session.isEmpty())
        session = StateValue(runFolder_ + QStringLiteral("/users/") + QString::number(getuid()), QStringLiteral("DISPLAY"));
    // Session ids are names of files in one folder: nothing else is read.
    if (session.isEmpty() || session.contains(u'/') || session.startsWith(u'.'))
        return true;
    const QString active = StateValue(runFolder_ + QStringLiteral("/sessions/") + session, QStringLiteral("ACTIVE"));
    return active != QLatin1String("0");
}

bool LogindSessionActivity::Active()
{
    if (!age_.isValid() || age_.elapsed() >= kReadEveryMs) {
        active_ = read();
        age_.start();
    }
    return active_;
}

std::unique_ptr<SessionActivity> CreateSessionActivity()
{
    return std::make_unique<LogindSessionActivity>();
}

}  // namespace wm::evdev
