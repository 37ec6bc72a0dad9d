/*
 * Holds back the web engine's start behind a process-wide gate and builds the Chromium flags for
 * the pages' colour scheme. HoldWebEngine closes the gate. While it is closed, WhenWebEngineFree
 * queues steps, each tied to a context object. ReleaseWebEngine opens the gate and runs the queued
 * steps in order. ReleaseWebEngineAfterFirstPaint attaches a watcher to a window that releases the
 * gate on the window's first paint, after a fallback time, or when the window is destroyed,
 * whichever comes first.
 */
#include "ui/WebEngineStart.h"

#include <QByteArrayList>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace wm {

namespace {

struct Waiting {
    // A guarded pointer, so a step whose context has been destroyed finds it null and is skipped
    // at the release.
    QPointer<QObject> context;
    std::function<void()> step;
};

struct Gate {
    bool held = false;
    std::vector<Waiting> waiting;
};

Gate& gate()
{
    static Gate g;
    return g;
}

// Sees the window's first paint and lets the engine go once that paint has
// been handled (flushed to the screen).
class FirstPaintWatch : public QObject {
public:
    // Parented to the window, so it is destroyed with the window, and its destructor then releases
    // an undrawn window's hold.
    FirstPaintWatch(QWidget* window, int fallbackMs) : QObject(window)
    {
        window->installEventFilter(this);
        // Bound to this, so the timer is dropped if the watcher goes first.
        QTimer::singleShot(fallbackMs, this, [this] { done(); });
    }
    ~FirstPaintWatch() override
    {
        // The window went away undrawn.
        if (!released_)
            ReleaseWebEngine();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // Queued: runs after the paint and its flush.
            QMetaObject::invokeMethod(
                this, [this] { done(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void done()
    {
        // Both the paint and the fallback timer can reach here; only the first call releases.
        if (released_)
            return;
        released_ = true;
        parent()->removeEventFilter(this);
        ReleaseWebEngine();
        deleteLater();
    }

    bool painted_ = false;
    bool released_ = false;
};

}  // namespace

void HoldWebEngine()
{
    gate().held = true;
}

void ReleaseWebEngine()
{
    Gate& g = gate();
    // Releasing while nothing holds the gate does nothing.
    if (!g.held)
        return;
    g.held = false;
    // A step may ask for more (made a view, navigated); those run at once now.
    std::vector<Waiting> steps = std::move(g.waiting);
    g.waiting.clear();
    // The gate is already open, so a step that calls WhenWebEngineFree runs its new step at once,
    // inside this loop.
    for (Waiting& w : steps) {
        if (w.context)
            w.step();
    }
}

bool WebEngineHeld()
{
    return gate().held;
}

void WhenWebEngineFree(QObject* context, std::function<void()> step)
{
    Gate& g = gate();
    if (!g.held) {
        step();
        return;
    }
    g.waiting.push_back({context, std::move(step)});
}

void ReleaseWebEngineAfterFirstPaint(QWidget* window, int fallbackMs)
{
    if (!WebEngineHeld())
        return;
    if (!window || !window->isVisible()) {
        // Deferred so the release waits until the event loop runs.
        QTimer::singleShot(0, [] { ReleaseWebEngine(); });
        return;
    }
    new FirstPaintWatch(window, fallbackMs);
}

QByteArray WithPagesColourScheme(const QByteArray& flags, bool dark)
{
    // Blink's enum: 0 dark, 1 light.
    const QByteArray setting = QByteArray("preferredColorScheme=") + (dark ? '0' : '1');
    const QByteArray blinkSwitch = "--blink-settings=";
    QByteArrayList words = flags.split(' ');
    // Runs of spaces leave empty words, so "a  b" becomes ["a","b"]; empty flags end up as an
    // empty list.
    words.removeAll(QByteArray());
    qsizetype last = -1;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i].startsWith(blinkSwitch))
            last = i;
    }
    if (last < 0) {
        words.append(blinkSwitch + setting);
    } else if (!words[last].contains("preferredColorScheme=")) {
        const QByteArray given = words[last].mid(blinkSwitch.size());
        // For example, "--blink-settings=foo" with dark becomes
        // "--blink-settings=foo,preferredColorScheme=0".
        words[last] = blinkSwitch + (given.isEmpty() ? setting : given + ',' + setting);
    }
    return words.join(' ');
}

void SetPagesColourScheme(bool dark)
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", WithPagesColourScheme(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), dark));
}

}  // namespace wm
