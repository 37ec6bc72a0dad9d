#include "SecondStartPoll.h"

#include "Settings.h"
#include "Startup.h"
#include "WindowHelpers.h"
#include "WindowRegistry.h"

#include <QCoreApplication>
#include <QWidget>

namespace wm {

SecondStartPoll::SecondStartPoll(WindowRegistry& windows, QObject* parent) : QObject(parent), windows_(windows)
{
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &SecondStartPoll::Tick);
    timer_.start();
}

bool SecondStartPoll::Tick()
{
    const QString section = QStringLiteral("PrevInstance");
    if (ReadIni(section, section, QStringLiteral("False")) != QLatin1String("True"))
        return false;
    WriteIni(section, section, QStringLiteral("False"));
    if (QWidget* lookup = windows_.Window(WindowName::lookup))
        lookup->show();
    ActivateMyApp(windows_.Window(WindowName::Form1));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return true;
}

}  // namespace wm
