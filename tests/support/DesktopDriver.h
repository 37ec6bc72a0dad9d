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

// Left Ctrl held and the key that types `letter` in the active layout
// (xdotool finds the key by its symbol) pressed twice, the event loop running
// meanwhile. With `releaseBetween` Ctrl goes up between the presses.
void CtrlTwice(const QString& letter = QStringLiteral("c"), bool releaseBetween = false);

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
// With WORDMERE_PROGRAM_FOLDER set, the programs of that folder (an installed
// copy) are run instead, with the settings file where they keep it.
class RealProgramFixture : public testing::Test {
protected:
    RealProgramFixture();

    // The folder the programs are started from, and their settings file.
    QString programFolder() const { return programFolder_; }
    QString settingsFile() const { return settingsFile_; }

    // Ends the copies still running.
    void TearDown() override;

    void setting(const char* section, const char* key, const char* value);
    QString setting(const char* section, const char* key);

    // Starts a copy of wordmere with `args`, its errors on ours.
    void start(QProcess& p, const QStringList& args = {});

    ProgramFolder folder;
    QProcess first, second;

private:
    QString programFolder_;
    QString settingsFile_;
};

}  // namespace wmtest
