/*
 * Test helpers that drive the real X desktop through external tools and Xlib, plus a gtest fixture
 * that runs the real program. Xdotool and RunTool start a process and wait for it; MappedWindows
 * asks Xlib where the windows found by title sit; CtrlTwice sends key events through Xdotool while
 * Pump lets the event loop run; ClipboardOwner keeps an xclip process alive for as long as the
 * clipboard must stay owned. RealProgramFixture fixes the program folder and settings file once,
 * in its constructor, and start and TearDown manage its two QProcess members.
 */
#include "DesktopDriver.h"

#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/SettingsFolder.h"
#include "platform/x11/X11Windows.h"

#include <X11/Xlib.h>

namespace wmtest {

QString Xdotool(const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    // On a timeout, whatever output arrived before it is returned.
    p.waitForFinished(timeoutMs);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Fails when the program cannot start, takes over 10 s, crashes or exits non-zero.
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Windows come and go while a test looks at them: a window gone between the
// search and the question is simply not there (Xlib's own handler would end
// the test program).
namespace {
int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}
}  // namespace

QList<QRect> MappedWindows(const QString& title)
{
    QList<QRect> places;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return places;
    // The handler is replaced for the whole loop and restored only after XSync, so errors about
    // windows that vanished meanwhile still reach ignoreXErrors.
    const XErrorHandler previous = XSetErrorHandler(ignoreXErrors);
    for (const auto& w : wm::x11::FindWindowsByTitle(title)) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, w.id, &a) && a.map_state == IsViewable) {
            Window child = 0;
            int x = 0, y = 0;
            // The origin is taken in root coordinates; width and height are the window's own,
            // without a frame.
            XTranslateCoordinates(d, w.id, a.root, 0, 0, &x, &y, &child);
            places << QRect(x, y, a.width, a.height);
        }
    }
    // Waits for the server to answer every request, so pending errors are handled before the
    // previous handler returns.
    XSync(d, False);
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    return places;
}

bool Viewable(const QString& title, QRect* geometry)
{
    const QList<QRect> places = MappedWindows(title);
    if (places.isEmpty())
        return false;
    // With several matches, the last one in the list wins.
    if (geometry)
        *geometry = places.last();
    return true;
}

bool HasWindowOf(const QString& title, qint64 pid)
{
    for (const auto& w : wm::x11::FindWindowsByTitle(title))
        if (w.pid == pid)
            return true;
    return false;
}

void CtrlTwice(const QString& letter, bool releaseBetween)
{
    using namespace std::chrono_literals;
    Xdotool({"keydown", "Control_L"});
    Xdotool({"key", letter});
    // Each pause gives the event loop time to see one press before the next arrives.
    Pump(150ms);
    if (releaseBetween) {
        Xdotool({"keyup", "Control_L"});
        Pump(150ms);
        Xdotool({"keydown", "Control_L"});
    }
    Xdotool({"key", letter});
    Pump(150ms);
    Xdotool({"keyup", "Control_L"});
}

void ClipboardOwner::own(const QString& text)
{
    // An earlier xclip is ended first, so only one owner is ever running.
    stop();
    xclip_.start(QStringLiteral("xclip"), {"-quiet", "-i", "-selection", "clipboard"});
    xclip_.write(text.toUtf8());
    xclip_.closeWriteChannel();
    // Gives xclip time to take the selection before the test looks at it.
    Pump(std::chrono::milliseconds(300));
}

void ClipboardOwner::stop()
{
    xclip_.kill();
    xclip_.waitForFinished(5000);
}

namespace {

QStringList CopiedPrograms()
{
    // With the variable set, nothing is copied and the constructor uses that folder instead.
    if (qEnvironmentVariableIsSet("WORDMERE_PROGRAM_FOLDER"))
        return {};
    return {QStringLiteral("wordmere"), QStringLiteral("pickpad")};
}

}  // namespace

RealProgramFixture::RealProgramFixture() : folder(CopiedPrograms())
{
    programFolder_ = qEnvironmentVariable("WORDMERE_PROGRAM_FOLDER");
    if (programFolder_.isEmpty()) {
        programFolder_ = folder.path();
        settingsFile_ = folder.settingsFile();
    } else {
        settingsFile_ = wm::SettingsFolderFor(programFolder_) + QStringLiteral("dicini.ini");
    }
}

void RealProgramFixture::TearDown()
{
    for (QProcess* p : {&first, &second}) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
}

void RealProgramFixture::setting(const char* section, const char* key, const char* value)
{
    // On failure ASSERT_TRUE only returns from this helper, so the calling test goes on unless it
    // checks for a fatal failure.
    ASSERT_TRUE(wm::WriteSettingsFile(settingsFile_, section, key, value));
}

QString RealProgramFixture::setting(const char* section, const char* key)
{
    // Gives "missing" when the section or key is absent.
    return wm::ReadIniFile(settingsFile_, section, key, "missing");
}

void RealProgramFixture::start(QProcess& p, const QStringList& args)
{
    // Errors go to the test's own stderr, while stdout stays readable through p.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(programFolder_ + QStringLiteral("/wordmere"), args);
    ASSERT_TRUE(p.waitForStarted());
}

}  // namespace wmtest
