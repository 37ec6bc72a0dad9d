// The evdev backend reading records from a pipe, as from a device node: each
// notification is read as the engine reads it.
#include "DeviceLog.h"
#include "FakeKeymapSource.h"
#include "Records.h"
#include "TestSupport.h"
#include "platform/evdev/EvdevInputDevices.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace wmtest;
using wm::evdev::EvdevInputDevices;
using wm::evdev::EvdevOptions;

// The default layout for PipeDevice, under which letters keep their us codes.
const wm::evdev::Rmlvo kUs{"evdev", "pc105", "us", "", ""};

// Lets a test switch the session between owning the seat and not, between writes.
class ScriptedSession : public wm::evdev::SessionActivity {
public:
    bool Active() override { return active; }
    bool active = true;
};

// A pipe standing in for one device, read through /proc/self/fd as a path.
class PipeDevice {
public:
    // The backend opens the pipe's read end by a /proc/self/fd path, just as it would open a
    // device node path; the cursor position is fixed at (3, 4).
    explicit PipeDevice(const wm::evdev::Rmlvo& layout = kUs, std::shared_ptr<wm::evdev::SessionActivity> session = {},
                        wm::evdev::KeymapSourceFactory keymap = {})
    {
        EXPECT_EQ(pipe2(ends_, O_CLOEXEC), 0);
        EvdevOptions options;
        options.source = EvdevOptions::Source::Paths;
        options.paths = {QStringLiteral("/proc/self/fd/%1").arg(ends_[0])};
        options.layout = layout;
        options.keymapSource = std::move(keymap);
        options.session = std::move(session);
        options.cursor = [] { return QPoint(3, 4); };
        devices = std::make_unique<EvdevInputDevices>(options);
        // Each notification is turned into a text line by reading it back as the engine would.
        const auto notify = [this](wm::InputDevice device) { log << ReadNotification(*devices, device); };
        EXPECT_TRUE(devices->Create());
        EXPECT_TRUE(devices->OpenKeyboard(notify));
        EXPECT_TRUE(devices->OpenMouse(notify));
    }
    ~PipeDevice()
    {
        // The backend goes first, so it no longer exists when the descriptors it reads through are
        // closed.
        devices.reset();
        ::close(ends_[0]);
        ::close(ends_[1]);
    }

    // Writes `bytes` and lets the backend read them.
    void Write(const std::string& bytes)
    {
        ASSERT_EQ(::write(ends_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
        // Pumping after each write makes every write a separate read on the backend side; this is
        // what lets the split case cut records across reads.
        Pump(std::chrono::milliseconds(30));
    }

    QStringList Lines(int count)
    {
        // The wait result is not asserted; on timeout the caller's comparison shows the short log.
        WaitFor([&] { return log.size() >= count; }, std::chrono::milliseconds(3000));
        Pump(std::chrono::milliseconds(50));  // and any stray extra line
        // The whole log is returned, not its first `count` lines, so an extra line fails the
        // comparison.
        return log;
    }

    std::unique_ptr<EvdevInputDevices> devices;
    QStringList log;

private:
    int ends_[2] = {-1, -1};
};

// Cuts `bytes` into consecutive pieces of `piece` bytes; the last piece holds whatever remains and
// may be shorter.
std::vector<std::string> split(const std::string& bytes, std::size_t piece)
{
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        pieces.push_back(bytes.substr(at, piece));
    return pieces;
}

TEST(EvdevReader, RecordsBecomeTheEnginesItems)
{
    const std::string ctrlC = Frame(KEY_LEFTCTRL, 1) + Frame(KEY_C, 1) + Frame(KEY_C, 0) + Frame(KEY_LEFTCTRL, 0);
    const QStringList ctrlCLines = {"key 29 down [29]", "key 46 down [29 46]", "key 46 up [29]", "key 29 up []"};
    const struct {
        const char* name;
        std::vector<std::string> writes;
        QStringList expected;
    } cases[] = {
        {"press and release, one write per frame",
         {Frame(KEY_LEFTCTRL, 1), Frame(KEY_C, 1), Frame(KEY_C, 0), Frame(KEY_LEFTCTRL, 0)},
         ctrlCLines},
        {"records cut anywhere (7-byte reads)", split(ctrlC, 7), ctrlCLines},
        {"one frame with two keys in one write",
         {Key(KEY_LEFTCTRL, 1) + Key(KEY_C, 1) + Report()},
         {"key 29 down [29]", "key 46 down [29 46]"}},
        {"a frame is taken only at its report", {Key(KEY_LEFTCTRL, 1), Report()}, {"key 29 down [29]"}},
        {"repeats (value 2) and a second press of a held key are no new presses",
         {Frame(KEY_C, 1), Frame(KEY_C, 2), Frame(KEY_C, 2), Frame(KEY_C, 1), Frame(KEY_C, 0)},
         {"key 46 down [46]", "key 46 up []"}},
        {"a release of a key that is not down is nothing", {Frame(KEY_A, 0), Frame(KEY_A, 1)}, {"key 30 down [30]"}},
        {"SYN_DROPPED: the gap up to the next report is dropped and held keys are released",
         {Frame(KEY_LEFTCTRL, 1), Key(KEY_C, 1) + Dropped() + Key(KEY_V, 1) + Report(), Frame(KEY_B, 1)},
         {"key 29 down [29]", "key 29 up []", "key 48 down [48]"}},
        {"keys without an engine code are skipped",
         {Frame(KEY_RESERVED, 1), Frame(KEY_MACRO1, 1), Frame(KEY_ESC, 1)},
         {"key 1 down [1]"}},
        {"the helper's hidden key goes down without a name",
         {Frame(KEY_UNKNOWN, 1), Frame(KEY_UNKNOWN, 0)},
         {"key 89 down [89]", "key 89 up []"}},
        {"mouse buttons",
         {Frame(BTN_LEFT, 1), Frame(BTN_LEFT, 0), Frame(BTN_RIGHT, 1), Frame(BTN_RIGHT, 0), Frame(BTN_MIDDLE, 1),
          Frame(BTN_MIDDLE, 0), Frame(BTN_SIDE, 1)},
         {"mouse 12 128", "mouse 12 0", "mouse 13 128", "mouse 13 0", "mouse 14 128", "mouse 14 0", "mouse 15 128"}},
        {"the wheel, one item per step; movement, touches and scan codes are nothing",
         {Record(EV_REL, REL_X, 5) + Record(EV_REL, REL_Y, -3) + Report(), Record(EV_REL, REL_WHEEL, 1) + Report(),
          Record(EV_MSC, MSC_SCAN, 0x1d) + Report(), Frame(BTN_TOUCH, 1), Record(EV_REL, REL_WHEEL, -2) + Report()},
         {"mouse 8 120", "mouse 8 -120", "mouse 8 -120"}},
        {"a click while moving", {Record(EV_REL, REL_X, 5) + Key(BTN_LEFT, 1) + Report()}, {"mouse 12 128"}},
    };
    // A new PipeDevice for each case, so held keys never carry over between cases.
    for (const auto& c : cases) {
        PipeDevice device;
        for (const std::string& bytes : c.writes)
            device.Write(bytes);
        EXPECT_EQ(device.Lines(int(c.expected.size())), c.expected) << c.name;
    }
}

TEST(EvdevReader, LettersAreNamedByTheLayout)
{
    const struct {
        wm::evdev::Rmlvo layout;
        unsigned short code;
        const char* expected;
    } cases[] = {
        {kUs, KEY_C, "key 46 down [46]"},
        {{"evdev", "pc105", "tr", "f", ""}, KEY_V, "key 46 down [46]"},  // the key that types c
        {{"evdev", "pc105", "tr", "f", ""}, KEY_C, "key 47 down [47]"},  // ... and v
        {{"evdev", "pc105", "us", "dvorak", ""}, KEY_I, "key 46 down [46]"},
    };
    for (const auto& c : cases) {
        PipeDevice device(c.layout);
        device.Write(Frame(c.code, 1));
        EXPECT_EQ(device.Lines(1), QStringList{c.expected}) << c.layout.layout.toStdString() << " " << c.code;
    }
}

TEST(EvdevReader, AKeyReleasedAfterALayoutSwitchNamesTheKeyItsPressNamed)
{
    // us,tr(f) switched by both Shift keys: C goes down as C in us, the
    // layout switches while it is held, and its release is still C.
    PipeDevice device({"evdev", "pc105", "us,tr", ",f", "grp:shifts_toggle"});
    device.Write(Frame(KEY_C, 1));
    device.Write(Frame(KEY_LEFTSHIFT, 1) + Frame(KEY_RIGHTSHIFT, 1) + Frame(KEY_RIGHTSHIFT, 0) + Frame(KEY_LEFTSHIFT, 0));
    // tr(f) is now active, where this key would be 47, yet the release still names 46, as its
    // press did.
    device.Write(Frame(KEY_C, 0));
    device.Write(Frame(KEY_V, 1));  // tr(f): the key that types c
    EXPECT_EQ(device.Lines(7), QStringList({"key 46 down [46]", "key 42 down [42 46]", "key 54 down [42 46 54]",
                                            "key 54 up [42 46]", "key 42 up [46]", "key 46 up []", "key 46 down [46]"}));
}

TEST(EvdevReader, LettersFollowTheKeyboardDevicesKeymapAsItChanges)
{
    using wm::evdev::KeymapOrigin;
    // The fake server state is shared with every source the factory makes, so the test can change
    // it after the backend has loaded.
    auto server = std::make_shared<FakeKeymapState>();
    server->device = KeymapText("us");
    int loads = 0;
    PipeDevice device(kUs, {}, [server] { return std::make_unique<FakeKeymapSource>(server); });
    // Connected after Create, so the first load is not counted; loads counts only the two Change
    // calls below.
    QObject::connect(device.devices.get(), &wm::evdev::EvdevInputDevices::KeymapLoaded, [&] { ++loads; });
    EXPECT_EQ(device.devices->Keymap().origin, KeymapOrigin::Device);
    // followed is 1, so the backend asked once to follow keymap changes.
    EXPECT_EQ(server->followed, 1);

    device.Write(Frame(KEY_V, 1));  // us: V
    server->device = KeymapText("tr", "f");
    server->Change();
    // V went down as 47 under us; its release stays 47 even though tr(f) is now loaded.
    device.Write(Frame(KEY_V, 0));                    // released as it went down
    device.Write(Frame(KEY_V, 1) + Frame(KEY_V, 0));  // tr(f): the key that types c
    // The device's keymap is gone: the rules names.
    server->device.clear();
    server->rulesNames = wm::evdev::Rmlvo{"evdev", "pc105", "us", "dvorak", ""};
    server->Change();
    EXPECT_EQ(device.devices->Keymap().origin, KeymapOrigin::RulesNames);
    device.Write(Frame(KEY_I, 1));  // dvorak: the key that types c
    EXPECT_EQ(device.Lines(5),
              QStringList({"key 47 down [47]", "key 47 up []", "key 46 down [46]", "key 46 up []", "key 46 down [46]"}));
    EXPECT_EQ(loads, 2);

    // Closed, the devices no longer follow the server.
    device.devices->Close();
    // Only the fake source's destructor clears `changed`, so Close has to release the keymap
    // source.
    EXPECT_FALSE(server->changed);
}

TEST(EvdevReader, NothingIsReadWhileAnotherSessionHasTheSeat)
{
    auto session = std::make_shared<ScriptedSession>();
    PipeDevice device(kUs, session);
    device.Write(Frame(KEY_LEFTCTRL, 1));
    session->active = false;
    // While the session is inactive, these frames are dropped and the held Ctrl is released.
    device.Write(Frame(KEY_C, 1) + Frame(BTN_LEFT, 1));
    session->active = true;
    // C's release is nothing, since its press was never taken; A is read normally.
    device.Write(Frame(KEY_C, 0) + Frame(KEY_A, 1));
    EXPECT_EQ(device.Lines(3), QStringList({"key 29 down [29]", "key 29 up []", "key 30 down [30]"}));
}

TEST(EvdevReader, PointerPositionComesFromTheOptions)
{
    PipeDevice device;
    // CursorPosition comes from the options' cursor callback, not from any device.
    EXPECT_EQ(device.devices->CursorPosition(), QPoint(3, 4));
}

TEST(EvdevReader, CreateFailsForAPathThatCannotBeOpened)
{
    EvdevOptions options;
    options.source = EvdevOptions::Source::Paths;
    options.paths = {QStringLiteral("/nonexistent/event0")};
    EvdevInputDevices devices(options);
    // A path that cannot be opened fails Create, and OpenKeyboard fails after it.
    EXPECT_FALSE(devices.Create());
    EXPECT_FALSE(devices.OpenKeyboard([](wm::InputDevice) {}));
}

}  // namespace
