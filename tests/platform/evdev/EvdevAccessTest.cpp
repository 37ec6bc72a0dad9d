/*
 * Checks how ProbeEvdevAccess judges a device folder and a helper path, returning a mode, a reason
 * and a fix text. Each test builds its fixtures in temporary folders: a FIFO stands in for a
 * device node, and a two-line shell script for the helper. The root-only test changes the helper's
 * group and mode between probes, to show that the helper counts only with group input and setgid.
 * The last test drives IsWaylandSession through the process's own environment variables.
 */
#include "platform/evdev/EvdevAccess.h"

#include <QFile>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using wm::evdev::EvdevAccess;

// Writes a one-line shell script into the folder and returns its path. A failed open is recorded
// with EXPECT, and the path is returned anyway. Permissions are left to the caller.
QString makeFile(const QTemporaryDir& dir, const QString& name)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    return file.fileName();
}

// A folder whose nodes answer no ioctl has no keyboard to read.
TEST(EvdevAccess, WithoutAReadableKeyboardTheHelperIsSuggested)
{
    QTemporaryDir folder, programs;
    // The FIFO sits in the folder as event0 with mode 0600, so the folder is not empty, yet the
    // node is no keyboard.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath("event0")).constData(), 0600), 0);
    const QString helper = makeFile(programs, QStringLiteral("wordmere-input-helper"));
    // Executable but not setgid, so the helper does not count and the fix names the chgrp and
    // setgid commands for its path.
    ASSERT_EQ(chmod(QFile::encodeName(helper).constData(), 0755), 0);

    const EvdevAccess access = wm::evdev::ProbeEvdevAccess(folder.path(), helper);
    EXPECT_EQ(access.mode, EvdevAccess::Mode::None);
    EXPECT_TRUE(access.reason.contains(QLatin1String("no keyboard"))) << access.reason.toStdString();
    EXPECT_EQ(access.fix, QStringLiteral("let the input helper read the keyboards: sudo chgrp input %1 && "
                                         "sudo chmod g+s %1")
                              .arg(helper));

    // The programs folder holds the script but no input devices, and the helper path does not
    // exist, so the fix asks to install the helper.
    const EvdevAccess empty = wm::evdev::ProbeEvdevAccess(programs.path(), programs.filePath("missing"));
    EXPECT_EQ(empty.mode, EvdevAccess::Mode::None);
    EXPECT_TRUE(empty.reason.contains(QLatin1String("holds no input devices"))) << empty.reason.toStdString();
    EXPECT_TRUE(empty.fix.contains(QLatin1String("install wordmere-input-helper"))) << empty.fix.toStdString();
}

TEST(EvdevAccess, TheHelperCountsOnlyWhenSetgidInput)
{
    const group* input = getgrnam("input");
    // Changing a file's group to input needs both that group and root.
    if (!input || geteuid() != 0)
        GTEST_SKIP() << "needs the group input and root to hand a file to it";
    QTemporaryDir folder, programs;
    const QString helper = makeFile(programs, QStringLiteral("wordmere-input-helper"));
    const QByteArray path = QFile::encodeName(helper);
    ASSERT_EQ(chown(path.constData(), 0, input->gr_gid), 0);
    ASSERT_EQ(chmod(path.constData(), 0755), 0);
    // Trace: group input with 0755 gives None. Group input with 02755 gives Helper. Group root
    // with 02755 gives None again, so setgid alone is not enough.
    EXPECT_EQ(wm::evdev::ProbeEvdevAccess(folder.path(), helper).mode, EvdevAccess::Mode::None);
    ASSERT_EQ(chmod(path.constData(), 02755), 0);
    EXPECT_EQ(wm::evdev::ProbeEvdevAccess(folder.path(), helper).mode, EvdevAccess::Mode::Helper);
    ASSERT_EQ(chown(path.constData(), 0, 0), 0);
    ASSERT_EQ(chmod(path.constData(), 02755), 0);
    EXPECT_EQ(wm::evdev::ProbeEvdevAccess(folder.path(), helper).mode, EvdevAccess::Mode::None);
}

TEST(EvdevAccess, WaylandSessionsAreToldByTheirEnvironment)
{
    const struct {
        const char* waylandDisplay;
        const char* sessionType;
        bool wayland;
    } cases[] = {
        {"", "", false}, {"", "x11", false}, {"wayland-0", "", true}, {"", "wayland", true}, {"wayland-1", "x11", true},
    };
    for (const auto& c : cases) {
        qputenv("WAYLAND_DISPLAY", c.waylandDisplay);
        qputenv("XDG_SESSION_TYPE", c.sessionType);
        EXPECT_EQ(wm::evdev::IsWaylandSession(), c.wayland) << c.waylandDisplay << " " << c.sessionType;
    }
    // Both variables are unset afterwards rather than given back any former values.
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("XDG_SESSION_TYPE");
}

}  // namespace
