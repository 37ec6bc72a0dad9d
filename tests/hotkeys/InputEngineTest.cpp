/*
 * Tests wm::InputEngine by feeding it through FakeInputDevices. A test queues one buffered read
 * and calls the stored notify, as a backend would. The engine then reads the key state and the
 * buffer and raises HotKeys and GlobalMouse signals, which Recorder turns into text lines. Down
 * texts are built from the whole key state by DownCombinations, release texts from the item's key.
 * The tests also cover the double-click period, enabling, set-up failure, and the
 * dx8_keyboard_mouse control that owns an engine and passes its signals on.
 */
#include "FakeInputDevices.h"

#include "hotkeys/DownCombination.h"
#include "hotkeys/InputEngine.h"
#include "hotkeys/dx8_keyboard_mouse.h"
#include "platform/x11/XInputDevices.h"

#include "TestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyleHints>

#include <gtest/gtest.h>

using wm::BufferedItem;
using wm::InputDevice;
namespace Mouse = wm::MouseOffset;

namespace {

// Buffered key data: 128 for a press and 0 for a release, the same values the key state uses.
constexpr quint32 kDown = 128;
constexpr quint32 kUp = 0;

// Every event of the engine as one line, in order.
class Recorder {
public:
    // Each line holds the signal name, the key text or button number, and the x and y passed with
    // it.
    explicit Recorder(wm::InputEngine& engine)
    {
        QObject::connect(&engine, &wm::InputEngine::HotKeysDown, [this](const QString& k, int x, int y) {
            lines << QStringLiteral("HotKeysDown %1 %2 %3").arg(k).arg(x).arg(y);
        });
        QObject::connect(&engine, &wm::InputEngine::HotKeysUp, [this](const QString& k, int x, int y) {
            lines << QStringLiteral("HotKeysUp %1 %2 %3").arg(k).arg(x).arg(y);
        });
        QObject::connect(&engine, &wm::InputEngine::GlobalMouseDown, [this](int b, int x, int y) {
            lines << QStringLiteral("GlobalMouseDown %1 %2 %3").arg(b).arg(x).arg(y);
        });
        QObject::connect(&engine, &wm::InputEngine::GlobalMouseUp, [this](int b, int x, int y) {
            lines << QStringLiteral("GlobalMouseUp %1 %2 %3").arg(b).arg(x).arg(y);
        });
        QObject::connect(&engine, &wm::InputEngine::GlobalDoubleClick, [this](int b, int x, int y) {
            lines << QStringLiteral("GlobalDoubleClick %1 %2 %3").arg(b).arg(x).arg(y);
        });
    }
    QStringList lines;
};

class InputEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        wmtest::ClearProgramSettings();
        // Counts each turn of the event loop the engine asks for.
        engine.SetPumpEvents([this] { ++pumps; });
        // Initialize runs Create, OpenKeyboard and OpenMouse, which hands the fake the notify the
        // helpers below call.
        ASSERT_TRUE(engine.Initialize());
    }
    void keyboard(std::vector<BufferedItem> items)
    {
        // Queued before notifying, so the engine's read in the notice finds it.
        devices.keyboardReads.push_back(std::move(items));
        devices.notify(InputDevice::Keyboard);
    }
    void mouse(std::vector<BufferedItem> items)
    {
        devices.mouseReads.push_back(std::move(items));
        devices.notify(InputDevice::Mouse);
    }

    FakeInputDevices devices;
    wm::InputEngine engine{&devices};
    Recorder events{engine};
    int pumps = 0;
};

TEST(DownCombination, ModifiersGoInFrontOtherKeysAtTheEnd)
{
    const struct {
        std::vector<int> down;
        QStringList texts;
    } cases[] = {
        {{29}, {"LCTRL"}},
        {{29, 46}, {"LCTRL", "LCTRL+C"}},
        {{29, 30, 42}, {"LCTRL", "LCTRL+A", "LSHIFT+LCTRL+A"}},
        {{45, 184}, {"X", "X+RALT"}},   // right Alt is no modifier
        {{30, 157}, {"A", "RCTRL+A"}},  // right Ctrl is one
        {{30, 54, 56}, {"A", "RSHIFT+A", "LALT+RSHIFT+A"}},
        {{29, 89}, {"LCTRL", "LCTRL+"}},   // a key without a name
        {{29, 78}, {"LCTRL", "LCTRL++"}},  // the keypad plus
        {{46, 219}, {"C", "C+LWIN"}},
        {{}, {}},
    };
    // Each listed code is marked 128. The result has one text per down key, in ascending code
    // order, each combining all keys so far. A new modifier goes in front and any other key at the
    // end: {29, 30, 42} gives "LCTRL", "LCTRL+A", "LSHIFT+LCTRL+A".
    for (const auto& c : cases) {
        wm::KeyboardState state{};
        for (int code : c.down)
            state[std::size_t(code)] = 128;
        EXPECT_EQ(wm::DownCombinations(state), c.texts) << c.texts.join(u' ').toStdString();
    }
    wm::KeyboardState notQuiteDown{};
    notQuiteDown[46] = 1;  // only 128 means down
    EXPECT_TRUE(wm::DownCombinations(notQuiteDown).isEmpty());
}

TEST_F(InputEngineTest, CtrlAndCPressedAndReleased)
{
    devices.Down({29});
    keyboard({{29, kDown}});
    devices.Down({29, 46});
    keyboard({{46, kDown}});
    devices.Down({29});
    keyboard({{46, kUp}});
    devices.Down({});
    keyboard({{29, kUp}});
    // The C press with 29 and 46 down raises every combination of the state, so LCTRL is raised
    // again before LCTRL+C. Releases name only the released key.
    EXPECT_EQ(events.lines, QStringList({"HotKeysDown LCTRL 0 0", "HotKeysDown LCTRL 0 0", "HotKeysDown LCTRL+C 0 0",
                                         "HotKeysUp C 0 0", "HotKeysUp LCTRL 0 0"}));
    // The event loop runs at the start, before the read and at the end.
    EXPECT_EQ(pumps, 4 * 3);
}

TEST_F(InputEngineTest, OnlyTheFirstItemOfAReadCounts)
{
    const struct {
        std::vector<BufferedItem> items;
        std::vector<int> down;
        QStringList expected;
    } cases[] = {
        // Two keys released together: one event, for the first item's key.
        {{{46, kUp}, {29, kUp}}, {}, {"HotKeysUp C 0 0"}},
        // A press and a release in one read: the press decides.
        {{{30, kDown}, {30, kUp}}, {30}, {"HotKeysDown A 0 0"}},
        // A release first: only the release is raised.
        {{{30, kUp}, {31, kDown}}, {31}, {"HotKeysUp A 0 0"}},
        // An empty read raises nothing.
        {{}, {29}, {}},
    };
    for (const auto& c : cases) {
        events.lines.clear();
        devices.state.fill(0);
        for (int code : c.down)
            devices.state[std::size_t(code)] = 128;
        // The down list sets the state the engine reads; only the read's first item chooses
        // between a press event and a release event.
        keyboard(c.items);
        EXPECT_EQ(events.lines, c.expected) << c.expected.join(u',').toStdString();
    }
}

TEST_F(InputEngineTest, AFailedStateReadKeepsThePreviousState)
{
    devices.Down({29, 46});
    keyboard({{46, kDown}});
    events.lines.clear();
    devices.stateOk = false;
    devices.Down({});
    // The state read fails, so the engine uses {29, 46} from before and raises both texts again,
    // although no key is down.
    keyboard({{46, kDown}});
    EXPECT_EQ(events.lines, QStringList({"HotKeysDown LCTRL 0 0", "HotKeysDown LCTRL+C 0 0"}));
}

TEST_F(InputEngineTest, MouseItemsInTheirOrder)
{
    const struct {
        std::vector<BufferedItem> items;
        QStringList expected;
    } cases[] = {
        {{{Mouse::Left, 0x80}, {Mouse::Left, 0}}, {"GlobalMouseDown 1 7 9", "GlobalMouseUp 1 7 9"}},
        {{{Mouse::Right, 0x80}}, {"GlobalMouseDown 2 7 9"}},
        {{{Mouse::Middle, 0x80}, {Mouse::Middle, 0}}, {"GlobalMouseDown 3 7 9", "GlobalMouseUp 3 7 9"}},
        // A movement or wheel item ends the handling of the read.
        {{{Mouse::X, 5}, {Mouse::Left, 0x80}}, {}},
        {{{Mouse::Right, 0x80}, {Mouse::Y, 3}, {Mouse::Right, 0}}, {"GlobalMouseDown 2 7 9"}},
        {{{Mouse::Wheel, 120}, {Mouse::Middle, 0x80}}, {}},
        // Other offsets (a fourth button) are skipped.
        {{{15, 0x80}, {Mouse::Right, 0}}, {"GlobalMouseUp 2 7 9"}},
    };
    // Every event carries this point; buttons are numbered Left 1, Right 2 and Middle 3.
    devices.cursor = QPoint(7, 9);
    for (const auto& c : cases) {
        events.lines.clear();
        mouse(c.items);
        EXPECT_EQ(events.lines, c.expected) << c.expected.join(u',').toStdString();
    }
}

TEST_F(InputEngineTest, PressPositionIsTakenAtPressesAndPassedWithEveryEvent)
{
    devices.cursor = QPoint(640, 512);
    mouse({{Mouse::Right, 0x80}});
    devices.cursor = QPoint(10, 20);  // moved since: releases do not look again
    mouse({{Mouse::Right, 0}});
    devices.Down({1});
    keyboard({{1, kDown}});
    keyboard({{1, kUp}});
    // Key events also carry the point from the last mouse press.
    EXPECT_EQ(events.lines, QStringList({"GlobalMouseDown 2 640 512", "GlobalMouseUp 2 640 512", "HotKeysDown ESC 640 512",
                                         "HotKeysUp ESC 640 512"}));
}

TEST_F(InputEngineTest, ThreeLeftPressesInOnePeriodGiveTwoDoubleClicks)
{
    // A minute-long period puts all three presses inside one period.
    engine.SetDoubleClickPeriod(60000);
    for (int i = 0; i < 3; ++i)
        mouse({{Mouse::Left, 0x80}, {Mouse::Left, 0}});
    EXPECT_EQ(events.lines.filter(QStringLiteral("GlobalDoubleClick 1")).size(), 2);
    // The second press's double click comes right after its press and before its release.
    EXPECT_EQ(events.lines.mid(2, 2), QStringList({"GlobalMouseDown 1 0 0", "GlobalDoubleClick 1 0 0"}));
    EXPECT_EQ(engine.LeftPressCount(), 3);
}

TEST_F(InputEngineTest, RightAndMiddlePressesNeverDoubleClick)
{
    engine.SetDoubleClickPeriod(60000);
    for (int i = 0; i < 3; ++i) {
        mouse({{Mouse::Right, 0x80}});
        mouse({{Mouse::Middle, 0x80}});
    }
    // Right and middle presses do not count towards left presses, so this single left press is
    // still the first.
    mouse({{Mouse::Left, 0x80}});
    EXPECT_TRUE(events.lines.filter(QStringLiteral("GlobalDoubleClick")).isEmpty());
}

TEST_F(InputEngineTest, ThePeriodsEndResetsTheCount)
{
    engine.SetDoubleClickPeriod(30);
    mouse({{Mouse::Left, 0x80}});
    EXPECT_TRUE(engine.DoubleClickPeriodRunning());
    // With a 30 ms period, the count should drop to zero well within the two-second wait.
    ASSERT_TRUE(wmtest::WaitFor([&] { return engine.LeftPressCount() == 0; }, std::chrono::milliseconds(2000)));
    EXPECT_FALSE(engine.DoubleClickPeriodRunning());
    mouse({{Mouse::Left, 0x80}});
    EXPECT_TRUE(events.lines.filter(QStringLiteral("GlobalDoubleClick")).isEmpty());
}

TEST_F(InputEngineTest, DisabledDropsNotificationsAndResumesWithoutSetUp)
{
    engine.SetEnabled(false);
    devices.Down({29});
    keyboard({{29, kDown}});
    mouse({{Mouse::Left, 0x80}});
    EXPECT_TRUE(events.lines.isEmpty());
    engine.SetEnabled(true);
    keyboard({{29, kDown}});
    EXPECT_EQ(events.lines, QStringList({"HotKeysDown LCTRL 0 0"}));
    // Turning it back on opens nothing again; the steps are still only those of Initialize.
    EXPECT_EQ(devices.steps, QStringList({"Create", "OpenKeyboard", "OpenMouse"}));
}

TEST(InputEngineSetUp, StopsAtTheFirstFailingStep)
{
    FakeInputDevices devices;
    devices.keyboardOk = false;
    wm::InputEngine engine(&devices);
    EXPECT_FALSE(engine.Initialize());
    // OpenMouse is never tried once the keyboard fails.
    EXPECT_EQ(devices.steps, QStringList({"Create", "OpenKeyboard"}));
    engine.Shutdown();
    EXPECT_EQ(devices.steps.last(), "Close");  // what was set up is given up
}

TEST(InputEngineControl, FailedSetUpIsShownInThePanel)
{
    auto devices = std::make_unique<FakeInputDevices>();
    devices->createOk = false;
    // The control takes ownership of the fake devices.
    wm::dx8_keyboard_mouse control(nullptr, std::move(devices));
    EXPECT_EQ(control.ErrorText(), "None");
    WId hwnd = 0;
    EXPECT_FALSE(control.Initialize_Input_Engine(hwnd));
    EXPECT_EQ(control.ErrorText(), "None");  // only the reporting form writes it
    // Both forms set hwnd to the control's window id, even when they fail.
    EXPECT_EQ(hwnd, control.window()->winId());
    EXPECT_FALSE(control.Initialize_InputEngine(hwnd));
    EXPECT_EQ(control.ErrorText(), "Unable To Initialize Engine");
}

TEST(InputEngineControl, WithoutADisplayTheDesktopDevicesFail)
{
    wm::dx8_keyboard_mouse::SetDesktopDevices(&wm::x11::CreateDesktopInputDevices);
    const QByteArray display = qgetenv("DISPLAY");
    // The X11 devices need a display; unsetting it makes their set-up fail.
    qunsetenv("DISPLAY");
    wm::dx8_keyboard_mouse control;  // the desktop's own devices, from the X11 backend
    WId hwnd = 0;
    const bool ok = control.Initialize_InputEngine(hwnd);
    // Restored before any assertion that could end the test early.
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    // Cleared so later controls get no desktop devices, which the next test relies on.
    wm::dx8_keyboard_mouse::SetDesktopDevices({});
    ASSERT_NE(control.DXInput8(), nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(control.ErrorText(), "Unable To Initialize Engine");
}

TEST(InputEngineControl, WithoutABackendTheEngineFailsLikeWithoutDevices)
{
    wm::dx8_keyboard_mouse control;  // no program installed its desktop devices
    EXPECT_EQ(control.DXInput8(), nullptr);
    WId hwnd = 0;
    EXPECT_FALSE(control.Initialize_InputEngine(hwnd));
    EXPECT_EQ(control.ErrorText(), "Unable To Initialize Engine");
}

TEST(InputEngineControl, StatusTextPropertiesAndSize)
{
    wm::dx8_keyboard_mouse control(nullptr, std::make_unique<FakeInputDevices>());
    EXPECT_EQ(control.size(), QSize(188, 183));
    control.resize(40, 40);
    // The size stays fixed at 188 by 183 whatever resize asks.
    EXPECT_EQ(control.size(), QSize(188, 183));

    EXPECT_EQ(control.StatusText(), "Enabled");
    EXPECT_EQ(control.StatusColour(), QColor(0, 255, 0));
    EXPECT_TRUE(control.WriteProperties().isEmpty());  // defaults are not stored
    control.SetEnabled(false);
    EXPECT_EQ(control.StatusText(), "Disabled");
    EXPECT_EQ(control.StatusColour(), QColor(255, 0, 0));
    EXPECT_TRUE(control.ChangedProperties().contains("Enabled"));
    control.SetBackColor(0x0000FF);
    control.SetBorderStyle(1);
    // Only changed properties are written, and reading them into a new control restores each one.
    const QVariantMap bag = control.WriteProperties();
    EXPECT_EQ(bag.value("Enabled"), QVariant(false));
    EXPECT_EQ(bag.value("BackColor").toUInt(), 0x0000FFu);
    EXPECT_EQ(bag.value("BorderStyle").toInt(), 1);

    wm::dx8_keyboard_mouse loaded(nullptr, std::make_unique<FakeInputDevices>());
    loaded.ReadProperties(bag);
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_EQ(loaded.StatusText(), "Disabled");
    EXPECT_EQ(loaded.BackColor(), 0x0000FFu);
    EXPECT_EQ(loaded.BorderStyle(), 1);
}

TEST(InputEngineControl, DoubleClickPeriodIsTheDesktopsOnceShown)
{
    wm::dx8_keyboard_mouse control(nullptr, std::make_unique<FakeInputDevices>());
    const int desktop = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // 250 is the control's period before it is shown, so the check needs a different desktop
    // value.
    ASSERT_NE(desktop, 250) << "the test needs a desktop period other than the first one";
    EXPECT_EQ(control.engine()->DoubleClickPeriod(), 250);
    control.show();
    EXPECT_EQ(control.engine()->DoubleClickPeriod(), desktop);
}

TEST(InputEngineControl, PassesTheEnginesEventsOn)
{
    auto owned = std::make_unique<FakeInputDevices>();
    // The raw pointer drives the fake after ownership has moved into the control.
    FakeInputDevices* devices = owned.get();
    wm::dx8_keyboard_mouse control(nullptr, std::move(owned));
    WId hwnd = 0;
    ASSERT_TRUE(control.Initialize_InputEngine(hwnd));
    QSignalSpy down(&control, &wm::dx8_keyboard_mouse::HotKeysDown);
    QSignalSpy press(&control, &wm::dx8_keyboard_mouse::GlobalMouseDown);
    devices->Down({29});
    devices->keyboardReads.push_back({{29, 128}});
    devices->notify(InputDevice::Keyboard);
    devices->mouseReads.push_back({{Mouse::Middle, 0x80}});
    devices->notify(InputDevice::Mouse);
    ASSERT_EQ(down.size(), 1);
    EXPECT_EQ(down.at(0).at(0).toString(), "LCTRL");
    ASSERT_EQ(press.size(), 1);
    // The middle button is passed on as 3.
    EXPECT_EQ(press.at(0).at(0).toInt(), 3);
}

}  // namespace
