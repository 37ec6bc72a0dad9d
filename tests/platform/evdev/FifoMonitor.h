#pragma once

// wordmere-input-monitor --evdev reading a FIFO that stands for a keyboard's
// node: the test writes evdev records into it and reads the monitor's lines.
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace wmtest {

class FifoMonitor : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        fifo = folder.filePath(QStringLiteral("event0"));
        ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    }
    void TearDown() override
    {
        if (writer >= 0)
            ::close(writer);
        monitor.kill();
        monitor.waitForFinished();
    }

    // Starts the monitor on the FIFO in `env`, waits until it watches it and
    // opens the FIFO for writing.
    void startMonitor(const QProcessEnvironment& env)
    {
        monitor.setProcessEnvironment(env);
        monitor.start(ProgramPath(QStringLiteral("wordmere-input-monitor")), {QStringLiteral("--evdev"), fifo});
        ASSERT_TRUE(monitor.waitForStarted());
        ASSERT_TRUE(WaitFor([&] {
            err += monitor.readAllStandardError();
            return err.contains("watching") || monitor.state() == QProcess::NotRunning;
        })) << err.toStdString();
        writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer, 0) << err.toStdString();
    }

    QTemporaryDir folder;
    QString fifo;
    int writer = -1;
    QProcess monitor;
    QByteArray out, err;
};

}  // namespace wmtest
