#pragma once

// Driving the real X server or desktop from a test: xdotool, the windows
// mapped on the display, a clipboard owned by another X client, and the real
// programs started from a program folder of their own.
#include "TestSupport.h"

#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace wmtest {

// Runs xdotool to its end (`timeoutMs` at most); returns its output, trimmed.
QString Xdotool(const QStringList& args, int timeoutMs = 10000);

// Runs a desktop tool (wmctrl, xdotool) to its end; whether it succeeded.
bool RunTool(const QString& program, const QStringList& args);

// The places on the screen of the mapped (viewable) top-level windows titled
// exactly `title`.
QList<QRect> MappedWindows(const QString& title);

// Whether a top-level window titled exactly `title` is mapped; the place of
// the last one found in `geometry`.
bool Viewable(const QString& title, QRect* geometry = nullptr);

// Whether a top-level window titled `title` belongs to process `pid`.
bool HasWindowOf(const QString& title, qint64 pid);

// Another X client (xclip) owning the clipboard.
class ClipboardOwner {
public:
    ~ClipboardOwner() { stop(); }
    // Owns the clipboard with `text`, then lets the event loop run 300 ms.
    // xclip stays in the foreground (-quiet) so that it ends with the test and
    // keeps none of this process's descriptors alive behind it.
    void own(const QString& text);
    void stop();

private:
    QProcess xclip_;
};

// A fixture for the real `wordmere` started from a program folder of its own
// (with pickpad beside it): its settings file and up to two copies of it.
class RealProgramFixture : public testing::Test {
protected:
    RealProgramFixture();

    // Ends the copies still running.
    void TearDown() override;

    void setting(const char* section, const char* key, const char* value);
    QString setting(const char* section, const char* key);

    // Starts a copy of wordmere with `args`, its errors on ours.
    void start(QProcess& p, const QStringList& args = {});

    ProgramFolder folder;
    QProcess first, second;
};

}  // namespace wmtest
