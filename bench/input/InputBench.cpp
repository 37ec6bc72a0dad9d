// Pick menu and input engine figures on the running X server (Xvfb will do):
//   - from starting pickpad to its window being mapped;
//   - from an XTest key press (and release) to the engine's event.
// Prints the median, the fastest and the slowest of repeated runs.
//   wordmere-bench-input [runs]
#include "hotkeys/dx8_keyboard_mouse.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void report(const char* what, std::vector<double> samples, const char* goal = nullptr)
{
    if (samples.empty()) {
        std::printf("%-44s no samples\n", what);
        return;
    }
    std::sort(samples.begin(), samples.end());
    std::printf("%-44s median %7.2f ms  min %7.2f  max %7.2f  (%zu runs)%s%s\n", what, samples[samples.size() / 2],
                samples.front(), samples.back(), samples.size(), goal ? "  goal " : "", goal ? goal : "");
    std::fflush(stdout);
}

bool titled(Display* d, Window w, const char* title)
{
    char* name = nullptr;
    if (!XFetchName(d, w, &name) || !name)
        return false;
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

// Waits for a top-level window titled `title` to be mapped.
bool waitForMap(Display* d, const char* title, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && titled(d, e.xmap.window, title))
                return true;
        }
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, 5);
    }
    return false;
}

std::vector<double> pickpadStarts(const QString& programDir, int runs)
{
    std::vector<double> samples;
    QTemporaryDir folder;  // a settings file of its own
    const QString program = folder.path() + QStringLiteral("/pickpad");
    if (!QFile::copy(programDir + QStringLiteral("/pickpad"), program)) {
        std::fprintf(stderr, "pickpad not found beside the benchmark\n");
        return samples;
    }
    Display* d = XOpenDisplay(nullptr);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, True);
    const QByteArray path = program.toLocal8Bit();
    for (int i = 0; i < runs; ++i) {
        char* argv[] = {const_cast<char*>(path.constData()), nullptr};
        pid_t pid = 0;
        const auto start = Clock::now();
        if (posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, environ) != 0)
            break;
        if (waitForMap(d, "HotkeyBalloon", 5000))
            samples.push_back(ms(Clock::now() - start));
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        XSync(d, True);
    }
    XCloseDisplay(d);
    return samples;
}

void keyLatency(int runs, std::vector<double>& down, std::vector<double>& up)
{
    wm::dx8_keyboard_mouse engine;
    WId window = 0;
    if (!engine.Initialize_InputEngine(window)) {
        std::fprintf(stderr, "the input engine did not start\n");
        return;
    }
    Display* d = XOpenDisplay(nullptr);
    const unsigned int key = XKeysymToKeycode(d, XK_F8);
    Clock::time_point raised;
    bool seen = false;
    QObject::connect(&engine, &wm::dx8_keyboard_mouse::HotKeysDown, [&](const QString& keys) {
        if (keys == QLatin1String("F8")) {
            raised = Clock::now();
            seen = true;
        }
    });
    QObject::connect(&engine, &wm::dx8_keyboard_mouse::HotKeysUp, [&](const QString& keys) {
        if (keys == QLatin1String("F8")) {
            raised = Clock::now();
            seen = true;
        }
    });
    const auto measure = [&](bool press, std::vector<double>& into) {
        seen = false;
        const auto start = Clock::now();
        XTestFakeKeyEvent(d, key, press ? True : False, CurrentTime);
        XFlush(d);
        QElapsedTimer guard;
        guard.start();
        while (!seen && guard.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (seen)
            into.push_back(ms(raised - start));
    };
    for (int i = 0; i < runs; ++i) {
        measure(true, down);
        measure(false, up);
    }
    XCloseDisplay(d);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");  // the engine talks to X itself
    QApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", "xcb");  // pickpad shows a real window
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    report("pickpad start to window mapped", pickpadStarts(QCoreApplication::applicationDirPath(), runs), "80 ms");
    std::vector<double> down, up;
    keyLatency(runs * 3, down, up);
    report("XTest key press to HotKeysDown", down);
    report("XTest key release to HotKeysUp", up);
    return 0;
}
