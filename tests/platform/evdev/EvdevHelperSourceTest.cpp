// The backend reading through the input helper: a stand-in helper (a shell
// script passing its first node on unfiltered) shows how it is started, read,
// and started again when nodes come and go.
#include "DeviceLog.h"
#include "Records.h"
#include "TestSupport.h"
#include "platform/evdev/EvdevInputDevices.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace wmtest;
using wm::evdev::EvdevInputDevices;
using wm::evdev::EvdevOptions;

TEST(EvdevHelperSource, TheHelpersOutputIsReadAndItIsStartedAgainWhenNodesChange)
{
    QTemporaryDir folder, programs;
    const QString node = folder.filePath(QStringLiteral("event1"));
    ASSERT_EQ(mkfifo(QFile::encodeName(node).constData(), 0600), 0);
    const QString helper = programs.filePath(QStringLiteral("helper.sh"));
    {
        QFile script(helper);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec cat \"$1\"\n");
    }
    ASSERT_EQ(chmod(QFile::encodeName(helper).constData(), 0755), 0);
    // Read and write: the FIFO stays open while helpers come and go.
    const int writer = ::open(QFile::encodeName(node).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const auto send = [&](const std::string& bytes) {
        ASSERT_EQ(::write(writer, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    };

    EvdevOptions options;
    options.source = EvdevOptions::Source::Helper;
    options.folder = folder.path();
    options.helper = helper;
    EvdevInputDevices devices(options);
    QStringList log;
    ASSERT_TRUE(devices.Create());
    devices.OpenKeyboard([&](wm::InputDevice device) { log << ReadNotification(devices, device); });
    EXPECT_EQ(devices.OpenPaths(), QStringList{QStringLiteral("helper")});

    send(Frame(KEY_LEFTCTRL, 1));
    ASSERT_TRUE(WaitFor([&] { return log.size() == 1; })) << log.join(u'\n').toStdString();
    // A keyboard comes: the helper is started again on the new set of
    // nodes, and the keys the old one reported down are released.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("event2"))).constData(), 0600), 0);
    ASSERT_TRUE(WaitFor([&] { return log.size() == 2; })) << log.join(u'\n').toStdString();
    send(Frame(KEY_ESC, 1));
    ASSERT_TRUE(WaitFor([&] { return log.size() == 3; })) << log.join(u'\n').toStdString();
    EXPECT_EQ(log, QStringList({"key 29 down [29]", "key 29 up []", "key 1 down [1]"}));
    devices.Close();
    ::close(writer);
}

TEST(EvdevHelperSource, CreateFailsWhenTheHelperCannotBeStarted)
{
    QTemporaryDir folder;
    EvdevOptions options;
    options.source = EvdevOptions::Source::Helper;
    options.folder = folder.path();
    options.helper = folder.filePath(QStringLiteral("no-such-helper"));
    EvdevInputDevices devices(options);
    EXPECT_FALSE(devices.Create());
}

}  // namespace
