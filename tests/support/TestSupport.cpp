#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace wmtest {

QString ProgramDir()
{
    return QStringLiteral(WM_PROGRAM_DIR);
}

QString ProgramPath(const QString& name)
{
    return ProgramDir() + u'/' + name;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void ClearProgramSettings()
{
    const QString folder = QCoreApplication::applicationDirPath() + u'/';
    for (const char* name : {"dicini.ini", "dicini.ini.lock", "TTS.ini", "TTS.ini.lock"})
        QFile::remove(folder + QLatin1String(name));
}

ProgramFolder::ProgramFolder(const QStringList& programs)
{
    for (const QString& name : programs)
        QFile::copy(ProgramPath(name), program(name));
}

}  // namespace wmtest
