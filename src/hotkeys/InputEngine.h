#pragma once

#include "hotkeys/InputDevices.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <functional>

namespace wm {

// Turns the buffered items of the keyboard and the mouse into the engine's
// events: key texts when keys go down, a key's name when it goes up, and
// mouse presses, releases and double clicks with the last press position.
class InputEngine : public QObject {
    Q_OBJECT
public:
    explicit InputEngine(InputDevices* devices, QObject* parent = nullptr);
    ~InputEngine() override;

    // Creates and opens both devices; false at the first step that fails.
    bool Initialize();
    // Gives the devices up; events stop.
    void Shutdown();

    // Runs when a device signals new buffered data.
    void HandleNotification(InputDevice device);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // The double-click period in milliseconds (250 until the host sets it).
    int DoubleClickPeriod() const { return doubleClick_.interval(); }
    void SetDoubleClickPeriod(int milliseconds) { doubleClick_.setInterval(milliseconds); }
    bool DoubleClickPeriodRunning() const { return doubleClick_.isActive(); }

    QPoint LastPressPosition() const { return lastPress_; }
    int LeftPressCount() const { return leftPresses_; }
    const KeyboardState& KeyState() const { return keyState_; }

    // "Let pending window messages run"; the event loop's pending events by
    // default, replaceable for tests.
    void SetPumpEvents(std::function<void()> pump) { pump_ = std::move(pump); }

signals:
    void GlobalMouseDown(int button, int x, int y);
    void GlobalMouseUp(int button, int x, int y);
    void GlobalDoubleClick(int button, int x, int y);
    void HotKeysDown(const QString& hotKeys, int x, int y);
    void HotKeysUp(const QString& hotKeys, int x, int y);

private:
    void handleKeyboard();
    void handleMouse();
    void pump();

    InputDevices* devices_;
    bool opened_ = false;
    bool enabled_ = true;
    KeyboardState keyState_{};
    QPoint lastPress_;
    int leftPresses_ = 0;
    QTimer doubleClick_;
    std::function<void()> pump_;
};

}  // namespace wm
