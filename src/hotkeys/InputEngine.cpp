/*
 * Turns the input devices' notifications into key-text and mouse-button signals. A notification
 * reads its device's buffer only while the engine is enabled. Key presses raise the combination
 * texts of the keys down, and key releases raise the released key's name. Mouse button items raise
 * press, release and double-click signals, all carrying the position of the last mouse press.
 */
#include "hotkeys/InputEngine.h"

#include "hotkeys/DownCombination.h"
#include "hotkeys/KeyNames.h"

#include <QCoreApplication>

namespace wm {

namespace {

constexpr int kFirstDoubleClickPeriod = 250;

// Left, right and middle give 1, 2 and 3; 0 marks an item that is not a button.
int buttonOf(quint32 offset)
{
    switch (offset) {
    case MouseOffset::Left:
        return 1;
    case MouseOffset::Right:
        return 2;
    case MouseOffset::Middle:
        return 3;
    default:
        return 0;
    }
}

}  // namespace

InputEngine::InputEngine(InputDevices* devices, QObject* parent) : QObject(parent), devices_(devices)
{
    doubleClick_.setSingleShot(true);
    doubleClick_.setInterval(kFirstDoubleClickPeriod);
    // A left press more than 250 ms after the previous one starts the count afresh.
    connect(&doubleClick_, &QTimer::timeout, this, [this] { leftPresses_ = 0; });
}

InputEngine::~InputEngine()
{
    Shutdown();
}

bool InputEngine::Initialize()
{
    if (!devices_)
        return false;
    const auto notify = [this](InputDevice device) { HandleNotification(device); };
    if (!devices_->Create())
        return false;
    // This is set as soon as Create succeeds, so Shutdown also closes a set-up whose opening
    // failed part way.
    opened_ = true;
    return devices_->OpenKeyboard(notify) && devices_->OpenMouse(notify);
}

void InputEngine::Shutdown()
{
    if (devices_ && opened_)
        devices_->Close();
    opened_ = false;
}

void InputEngine::pump()
{
    if (pump_)
        pump_();
    else
        QCoreApplication::processEvents();
}

void InputEngine::HandleNotification(InputDevice device)
{
    pump();
    // A disabled engine returns before reading, so the item being announced is dropped.
    if (!enabled_ || !devices_)
        return;
    pump();
    if (device == InputDevice::Keyboard)
        handleKeyboard();
    else
        handleMouse();
    pump();
}

void InputEngine::handleKeyboard()
{
    // A failed state read leaves the previous state, and the texts are then built from it.
    devices_->ReadKeyboardState(keyState_);
    std::vector<BufferedItem> items;
    if (!devices_->ReadBuffer(InputDevice::Keyboard, items) || items.empty())
        return;
    // Only the first item of a read counts.
    const BufferedItem& item = items.front();
    if (item.data == kKeyPressed) {
        // The texts are built first: a handler may let the event loop run
        // and so change the key state before the next text is raised.
        const QStringList texts = DownCombinations(keyState_);
        for (const QString& text : texts)
            emit HotKeysDown(text, lastPress_.x(), lastPress_.y());
    } else if (item.data == 0) {
        // Data other than 128 or 0 raises nothing.
        emit HotKeysUp(getKeyName(int(item.offset)), lastPress_.x(), lastPress_.y());
    }
}

void InputEngine::handleMouse()
{
    std::vector<BufferedItem> items;
    if (!devices_->ReadBuffer(InputDevice::Mouse, items))
        return;
    for (const BufferedItem& item : items) {
        if (item.offset == MouseOffset::X || item.offset == MouseOffset::Y || item.offset == MouseOffset::Wheel)
            return;  // a movement ends the handling of this read
        const int button = buttonOf(item.offset);
        if (button == 0)
            continue;
        if (item.data != 0) {
            lastPress_ = devices_->CursorPosition();
            emit GlobalMouseDown(button, lastPress_.x(), lastPress_.y());
            if (button == 1) {
                ++leftPresses_;
                doubleClick_.start();
                // Three quick left presses raise two double clicks, at the second and the third,
                // because the count only resets when the timer runs out.
                if (leftPresses_ >= 2)
                    emit GlobalDoubleClick(1, lastPress_.x(), lastPress_.y());
            }
        } else {
            // A release carries the press position, not the pointer's position at release.
            emit GlobalMouseUp(button, lastPress_.x(), lastPress_.y());
        }
    }
}

}  // namespace wm
