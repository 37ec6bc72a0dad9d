/*
 * Stands in for wm::InputDevices in tests. Each set-up call logs its name in steps and returns its
 * flag. A test sets the key state, queues one read per notice for either device, and announces it
 * by calling the stored notify.
 */
#pragma once

#include "hotkeys/InputDevices.h"

#include <QStringList>

#include <deque>
#include <initializer_list>

// Devices fed by the test: the key state and the next read of each device
// are set directly; every step is recorded.
class FakeInputDevices : public wm::InputDevices {
public:
    bool Create() override
    {
        steps.append("Create");
        return createOk;
    }
    bool OpenKeyboard(const Notify& n) override
    {
        steps.append("OpenKeyboard");
        // Both opens store into this one notify, so the later open replaces the earlier one; the
        // test passes the device when it calls it.
        notify = n;
        return keyboardOk;
    }
    bool OpenMouse(const Notify& n) override
    {
        steps.append("OpenMouse");
        notify = n;
        return mouseOk;
    }
    void Close() override { steps.append("Close"); }

    bool ReadKeyboardState(wm::KeyboardState& out) override
    {
        // On failure out is left untouched, which is how a test makes the engine keep its previous
        // state.
        if (!stateOk)
            return false;
        out = state;
        return true;
    }
    bool ReadBuffer(wm::InputDevice device, std::vector<wm::BufferedItem>& items) override
    {
        auto& reads = device == wm::InputDevice::Keyboard ? keyboardReads : mouseReads;
        // With nothing queued the read still succeeds, with no items.
        items.clear();
        if (reads.empty())
            return true;
        items = reads.front();
        reads.pop_front();
        return true;
    }
    QPoint CursorPosition() override { return cursor; }

    void Down(std::initializer_list<int> codes)
    {
        // Replaces the whole state, so any key not listed counts as up.
        state.fill(0);
        for (int c : codes)
            state[std::size_t(c)] = wm::kKeyPressed;
    }

    bool createOk = true, keyboardOk = true, mouseOk = true, stateOk = true;
    wm::KeyboardState state{};
    std::deque<std::vector<wm::BufferedItem>> keyboardReads, mouseReads;
    QPoint cursor;
    Notify notify;
    QStringList steps;
};
