#include "app/SparePickMenu.h"

#include <QProcess>
#include <QTimer>

namespace wm {

SparePickMenu::SparePickMenu(QString program, QString folder, QObject* parent)
    : QObject(parent), program_(std::move(program)), folder_(std::move(folder))
{}

SparePickMenu::~SparePickMenu()
{
    if (spare_) {
        // Its input ends: it ends without showing anything.
        spare_->disconnect(this);
        spare_->closeWriteChannel();
        if (!spare_->waitForFinished(500))
            spare_->kill();
        delete spare_;
    }
    // A menu on screen is left to end by itself, as one started the old way
    // would be; its process object goes with this program.
    for (QProcess* menu : woken_) {
        menu->disconnect(this);
        if (menu->state() == QProcess::NotRunning)
            delete menu;
        else
            menu->setParent(nullptr);  // deleting it would kill the menu
    }
}

bool SparePickMenu::ready() const
{
    return spare_ && ready_ && spare_->state() == QProcess::Running;
}

void SparePickMenu::Prepare()
{
    if (spare_)
        return;
    auto* process = new QProcess(this);
    process->setProgram(program_);
    process->setArguments({QStringLiteral("--spare")});
    process->setWorkingDirectory(folder_);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process, &QProcess::readyReadStandardOutput, this, &SparePickMenu::sawOutput);
    connect(process, &QProcess::finished, this, [this, process] { ended(process); });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended(process);
    });
    spare_ = process;
    ready_ = false;
    process->start();
}

void SparePickMenu::sawOutput()
{
    if (!spare_)
        return;
    if (spare_->readAllStandardOutput().contains("ready") && !ready_) {
        ready_ = true;
        emit becameReady();
    }
}

bool SparePickMenu::Wake(qint64* pid)
{
    if (!ready()) {
        Prepare();
        return false;
    }
    QProcess* menu = spare_;
    spare_ = nullptr;
    ready_ = false;
    if (menu->write("show\n") != 5 || !menu->waitForBytesWritten(100)) {
        menu->kill();
        woken_ << menu;
        return false;
    }
    woken_ << menu;
    if (pid)
        *pid = menu->processId();
    return true;
}

void SparePickMenu::ended(QProcess* process)
{
    if (process == spare_) {
        // The spare died before it was wanted: the next Wake starts another.
        spare_ = nullptr;
        ready_ = false;
        process->deleteLater();
        return;
    }
    if (woken_.removeOne(process)) {
        process->deleteLater();
        // The menu has ended: the next one is made ready once the program
        // has acted on the choice.
        QTimer::singleShot(kRestartDelay, this, &SparePickMenu::Prepare);
    }
}

}  // namespace wm
