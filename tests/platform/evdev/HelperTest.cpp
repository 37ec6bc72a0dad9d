// The input helper: which paths it opens and what it passes on.
#include "Records.h"
#include "TestSupport.h"
#include "platform/evdev/helper/DevicePath.h"
#include "platform/evdev/helper/Forwarder.h"
#include "platform/evdev/helper/KeyFilter.h"
#include "platform/evdev/helper/SeatCheck.h"

#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace {

using wm::helper::KeyFilter;

// Records as "KEY 29 1", "REL 8 -1", "SYN"; time stamps must be zero.
std::vector<std::string> describe(const std::vector<input_event>& records)
{
    std::vector<std::string> lines;
    for (const input_event& r : records) {
        // EXPECT_ rather than ASSERT_ because a gtest ASSERT_ cannot stand in a function that
        // returns a value; a stamped record is reported, yet its line is still built so the
        // comparison shows the whole stream.
        EXPECT_EQ(r.input_event_sec, 0);
        EXPECT_EQ(r.input_event_usec, 0);
        // Only SYN_REPORT prints as "SYN"; any other EV_SYN code, such as SYN_DROPPED, falls
        // through to the "OTHER" form with its code and value.
        if (r.type == EV_SYN && r.code == SYN_REPORT)
            lines.push_back("SYN");
        else
            lines.push_back((r.type == EV_KEY   ? "KEY "
                             : r.type == EV_REL ? "REL "
                                                : "OTHER ") +
                            std::to_string(r.code) + " " + std::to_string(r.value));
    }
    return lines;
}

// Cuts raw bytes into whole records and ignores a trailing partial one. Where a record is 24
// bytes, 60 bytes give 2 records and the last 12 bytes are left out; empty input gives no records.
std::vector<input_event> parse(const std::string& bytes)
{
    std::vector<input_event> records(bytes.size() / sizeof(input_event));
    // memcpy rather than a pointer cast, because the string's buffer need not be aligned for
    // input_event.
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(input_event));
    return records;
}

// Builds a scratch tree of FIFOs, links and folders around `folder`, then expects a descriptor
// only for paths that resolve to an event-named node directly inside `folder`, and a non-empty
// reason for every refusal.
TEST(HelperPaths, OnlyEventNodesOfTheFolderAreOpened)
{
    QTemporaryDir temp;
    const std::string root = temp.path().toStdString();
    const std::string folder = root + "/input";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((folder + "/event3").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((folder + "/mice").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((root + "/event4").c_str(), 0600), 0);  // outside, but named like a node
    ASSERT_EQ(mkdir((folder + "/by-id").c_str(), 0755), 0);
    // The link target is relative to by-id, so it resolves to folder/event3: a node inside the
    // folder reached through a link.
    ASSERT_EQ(symlink("../event3", (folder + "/by-id/usb-keyboard-event-kbd").c_str()), 0);
    ASSERT_EQ(symlink("/etc/passwd", (folder + "/event5").c_str()), 0);
    // Relative to the folder this resolves to root/event4, which is outside the folder even though
    // both names look like nodes.
    ASSERT_EQ(symlink("../event4", (folder + "/event6").c_str()), 0);
    ASSERT_EQ(mkdir((folder + "/event7").c_str(), 0755), 0);

    const struct {
        std::string path;
        bool opened;
    } cases[] = {
        {folder + "/event3", true},
        {folder + "/by-id/usb-keyboard-event-kbd", true},  // a link to a node of the folder
        {folder + "/../event4", false},
        {folder + "/by-id/../../event4", false},
        {folder + "/event5", false},  // a link out of the folder
        {folder + "/event6", false},
        {"/etc/passwd", false},
        {folder + "/mice", false},
        {folder + "/event7", false},  // a folder
        {folder + "/event8", false},  // missing
        {folder + "/event3/", false},
        {folder + "x/event3", false},
        {folder, false},
        {"", false},
    };
    for (const auto& c : cases) {
        std::string why;
        // The third argument is false here, which skips the device-kind check that the call after
        // the loop turns on; FIFOs could not pass that check.
        const int fd = wm::helper::OpenEventDevice(c.path, folder, false, why);
        EXPECT_EQ(fd >= 0, c.opened) << c.path << ": " << why;
        if (fd >= 0) {
            // A path that is accepted is opened for reading only.
            EXPECT_EQ(fcntl(fd, F_GETFL) & O_ACCMODE, O_RDONLY);
            ::close(fd);
        } else {
            // Every refusal carries a reason, and the EXPECT above prints it when a case goes
            // wrong.
            EXPECT_FALSE(why.empty()) << c.path;
        }
    }
    // The installed helper also wants a real input device, which a FIFO is not.
    std::string why;
    // Same node as the first case, but with the device-kind check on, so the FIFO is refused with
    // this exact reason.
    EXPECT_LT(wm::helper::OpenEventDevice(folder + "/event3", folder, true, why), 0);
    EXPECT_EQ(why, "not an input device");
}

// Each case lists what it sends per device and the records the filter should emit. In these
// expectations, keys that are hidden all come out as code 240, repeats (value 2) vanish, and a key
// is reported down once however many devices hold it.
TEST(HelperFilter, PassesOnlyWhatTheHotkeysNeed)
{
    using wmtest::Frame;
    using wmtest::Key;
    using wmtest::Record;
    using wmtest::Report;
    const struct {
        const char* name;
        // Pairs are fed in list order, so the order of the pairs sets how devices interleave, as
        // in the two-keyboard cases.
        std::vector<std::pair<std::size_t, std::string>> input;  // device, records
        std::vector<std::string> expected;
    } cases[] = {
        {"typing is hidden: some key went down and up, not which",
         {{0, Frame(KEY_P, 1) + Frame(KEY_P, 0) + Frame(KEY_1, 1) + Frame(KEY_1, 0)}},
         {"KEY 240 1", "SYN", "KEY 240 0", "SYN", "KEY 240 1", "SYN", "KEY 240 0", "SYN"}},
        {"Ctrl+C: the letter passes as a shortcut",
         {{0, Frame(KEY_LEFTCTRL, 1) + Frame(KEY_C, 1) + Frame(KEY_C, 0) + Frame(KEY_LEFTCTRL, 0)}},
         {"KEY 29 1", "SYN", "KEY 46 1", "SYN", "KEY 46 0", "SYN", "KEY 29 0", "SYN"}},
        {"any letter-block key with Ctrl (layouts put letters there); digits stay hidden",
         {{0, Frame(KEY_RIGHTCTRL, 1) + Frame(KEY_DOT, 1) + Frame(KEY_2, 1)}},
         {"KEY 97 1", "SYN", "KEY 52 1", "SYN", "KEY 240 1", "SYN"}},
        {"a letter pressed before Ctrl stays hidden up to its release",
         {{0, Frame(KEY_C, 1) + Frame(KEY_LEFTCTRL, 1) + Frame(KEY_C, 0)}},
         {"KEY 240 1", "SYN", "KEY 29 1", "SYN", "KEY 240 0", "SYN"}},
        {"Ctrl on one keyboard, C on another",
         {{0, Frame(KEY_LEFTCTRL, 1)}, {1, Frame(KEY_C, 1)}},
         {"KEY 29 1", "SYN", "KEY 46 1", "SYN"}},
        {"modifiers and Esc always pass; other hidden keys held together go down once",
         {{0, Frame(KEY_LEFTSHIFT, 1) + Frame(KEY_RIGHTSHIFT, 1) + Frame(KEY_LEFTALT, 1) + Frame(KEY_ESC, 1) +
                  Frame(KEY_A, 1) + Frame(KEY_B, 1) + Frame(KEY_A, 0) + Frame(KEY_B, 0)}},
         {"KEY 42 1", "SYN", "KEY 54 1", "SYN", "KEY 56 1", "SYN", "KEY 1 1", "SYN", "KEY 240 1", "SYN", "KEY 240 0",
          "SYN"}},
        {"repeats, right Alt, Super and media keys' codes never pass",
         {{0, Frame(KEY_LEFTCTRL, 1) + Frame(KEY_LEFTCTRL, 2) + Frame(KEY_RIGHTALT, 1) + Frame(KEY_LEFTMETA, 1)}},
         {"KEY 29 1", "SYN", "KEY 240 1", "SYN"}},
        {"a key held on two keyboards goes down and up once",
         {{0, Frame(KEY_LEFTCTRL, 1)},
          {1, Frame(KEY_LEFTCTRL, 1)},
          {0, Frame(KEY_LEFTCTRL, 0)},
          {1, Frame(KEY_LEFTCTRL, 0)}},
         {"KEY 29 1", "SYN", "KEY 29 0", "SYN"}},
        {"mouse buttons and the wheel pass; movement, touches, scan codes and LEDs do not",
         {{0, Frame(BTN_LEFT, 1) + Frame(BTN_LEFT, 0) + Frame(BTN_RIGHT, 1) + Frame(BTN_MIDDLE, 1) + Frame(BTN_SIDE, 1) +
                  Frame(BTN_EXTRA, 1) + Frame(BTN_TOUCH, 1) + Record(EV_REL, REL_X, 4) + Record(EV_REL, REL_Y, 4) +
                  Report() + Record(EV_ABS, ABS_X, 100) + Report() + Record(EV_MSC, MSC_SCAN, 30) +
                  Record(EV_LED, LED_CAPSL, 1) + Report() + Record(EV_REL, REL_WHEEL, -1) + Record(EV_REL, REL_HWHEEL, 1) +
                  Report()}},
         {"KEY 272 1", "SYN", "KEY 272 0", "SYN", "KEY 273 1", "SYN", "KEY 274 1", "SYN", "KEY 275 1", "SYN", "REL 8 -1",
          "SYN"}},
        {"SYN_DROPPED: the gap is dropped and the device's keys are released",
         {{0, Frame(KEY_LEFTCTRL, 1) + Key(KEY_C, 1) + wmtest::Dropped() + Key(KEY_V, 1) + Report() + Frame(KEY_X, 1)}},
         {"KEY 29 1", "SYN", "KEY 29 0", "SYN", "KEY 240 1", "SYN"}},
    };
    for (const auto& c : cases) {
        // A fresh filter per case, since the filter remembers held keys per device and one case's
        // presses would otherwise carry into the next.
        KeyFilter filter;
        std::vector<input_event> out;
        // Each device's bytes are fed one record at a time, and every output of every device
        // collects in the one `out`.
        for (const auto& [device, bytes] : c.input)
            for (const input_event& record : parse(bytes))
                filter.Take(device, record, out);
        EXPECT_EQ(describe(out), c.expected) << c.name;
    }
}

// What the forwarder has written to a socket, read as it comes.
class Received {
public:
    // The socket is borrowed; closing it stays with the test.
    explicit Received(int socket) : socket_(socket) {}
    // Everything received once `records` records are in (or 5 s without a
    // byte have passed), described.
    std::vector<std::string> upTo(std::size_t records)
    {
        // Loops until enough bytes for `records` whole records have arrived. It stops early when
        // poll times out or fails, or when read returns 0 (peer closed) or an error, so a hang
        // ends as a failed comparison.
        while (bytes_.size() < records * sizeof(input_event)) {
            pollfd p{socket_, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0)
                break;
            char buffer[512];
            const ssize_t got = ::read(socket_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            // bytes_ grows across calls, so each upTo returns everything received since the start;
            // that is why later expectations repeat the earlier lines.
            bytes_.append(buffer, std::size_t(got));
        }
        // A record only half received stays in bytes_ and is left out here until the rest arrives.
        return describe(parse(bytes_));
    }

private:
    int socket_;
    std::string bytes_;
};

// Runs the forwarder on a thread over two non-blocking pipes standing for devices, and reads what
// it writes to one end of a socket pair.
TEST(HelperForwarder, ForwardsOverTheSocketAndReleasesAGoneDevicesKeys)
{
    int keyboard[2], mouse[2], socket[2];
    ASSERT_EQ(pipe2(keyboard, O_CLOEXEC | O_NONBLOCK), 0);
    ASSERT_EQ(pipe2(mouse, O_CLOEXEC | O_NONBLOCK), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, socket), 0);
    int result = -1;
    // `result` is written on the thread and read only after join, which orders the two accesses.
    std::thread forwarder([&] { result = wm::helper::RunForwarder({keyboard[0], mouse[0]}, socket[1]); });

    const auto send = [](int fd, const std::string& bytes) {
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    };
    Received received(socket[0]);
    const auto receive = [&](std::size_t records) { return received.upTo(records); };

    // A record cut in two, then a frame of the mouse.
    const std::string ctrlC = wmtest::Frame(KEY_LEFTCTRL, 1) + wmtest::Frame(KEY_C, 1);
    // Splitting at byte 30 cuts a record in two (with 24-byte records: one whole record plus 6
    // bytes), so the forwarder must keep the partial bytes until the rest comes.
    send(keyboard[1], ctrlC.substr(0, 30));
    send(keyboard[1], ctrlC.substr(30));
    EXPECT_EQ(receive(4), (std::vector<std::string>{"KEY 29 1", "SYN", "KEY 46 1", "SYN"}));
    send(mouse[1], wmtest::Frame(BTN_LEFT, 1));
    EXPECT_EQ(receive(6), (std::vector<std::string>{"KEY 29 1", "SYN", "KEY 46 1", "SYN", "KEY 272 1", "SYN"}));
    // The keyboard is unplugged with both keys down.
    ::close(keyboard[1]);
    EXPECT_EQ(receive(9), (std::vector<std::string>{"KEY 29 1", "SYN", "KEY 46 1", "SYN", "KEY 272 1", "SYN", "KEY 29 0",
                                                    "KEY 46 0", "SYN"}));
    // Wordmere ends: so does the helper.
    ::close(socket[0]);
    forwarder.join();
    EXPECT_EQ(result, 0);
    ::close(mouse[1]);
    ::close(socket[1]);
}

// The keys pass while the user in front changes: what is typed meanwhile
// is dropped, and keys held when the seat went to another user come up.
TEST(HelperForwarder, PassesOnlyWhileTheUserIsInFront)
{
    int keyboard[2], socket[2];
    ASSERT_EQ(pipe2(keyboard, O_CLOEXEC | O_NONBLOCK), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, socket), 0);
    // Atomic because the callback reads it on the forwarder thread while the test thread writes
    // it.
    std::atomic<bool> inFront{true};
    int result = -1;
    std::thread forwarder(
        [&] { result = wm::helper::RunForwarder({keyboard[0]}, socket[1], [&] { return inFront.load(); }); });
    Received received(socket[0]);
    const auto receive = [&](std::size_t records) { return received.upTo(records); };
    const auto send = [&](const std::string& bytes) {
        ASSERT_EQ(::write(keyboard[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    };

    send(wmtest::Frame(KEY_LEFTCTRL, 1));
    EXPECT_EQ(receive(2), (std::vector<std::string>{"KEY 29 1", "SYN"}));
    // Another user takes the seat: Ctrl comes up, their Ctrl+C is not passed.
    inFront = false;
    // The first look after the switch releases the Ctrl that was passed earlier and drops all
    // three frames.
    send(wmtest::Frame(KEY_LEFTCTRL, 1) + wmtest::Frame(KEY_C, 1) + wmtest::Frame(KEY_C, 0));
    EXPECT_EQ(receive(4), (std::vector<std::string>{"KEY 29 1", "SYN", "KEY 29 0", "SYN"}));
    // Back in front: the next keys pass again.
    inFront = true;
    // The release of Ctrl is not passed, since Ctrl was already reported up; the new press is.
    send(wmtest::Frame(KEY_LEFTCTRL, 0) + wmtest::Frame(KEY_LEFTCTRL, 1));
    EXPECT_EQ(receive(6), (std::vector<std::string>{"KEY 29 1", "SYN", "KEY 29 0", "SYN", "KEY 29 1", "SYN"}));
    ::close(socket[0]);
    ::close(keyboard[1]);
    forwarder.join();
    EXPECT_EQ(result, 0);
    ::close(socket[1]);
}

// logind as a test sets it.
class FakeSeats : public wm::helper::LoginSeats {
public:
    bool running = true;
    std::map<std::string, std::optional<uid_t>> seats;
    // Counts Running() calls, so a test can see how often the check really asked.
    int asked = 0;
    bool Running() override
    {
        ++asked;
        return running;
    }
    std::vector<std::string> Seats() override
    {
        std::vector<std::string> names;
        for (const auto& [name, user] : seats)
            names.push_back(name);
        return names;
    }
    // at() throws for an unknown seat, so only names that Seats() returned may be asked.
    std::optional<uid_t> ActiveUser(const std::string& seat) override { return seats.at(seat); }
};

// The third argument to UserInFront only matters when logind is not running: in the last two cases
// it alone decides, even with no seats listed.
TEST(HelperSeats, OnlyTheUserOfASeatsActiveSessionIsInFront)
{
    const uid_t me = 1000;
    const struct {
        const char* name;
        bool running;
        std::map<std::string, std::optional<uid_t>> seats;
        bool withoutLogind;
        bool expected;
    } cases[] = {
        {"my session is in front", true, {{"seat0", me}}, false, true},
        {"another user's session is in front", true, {{"seat0", 1001}}, false, false},
        {"a greeter: nobody's session in front", true, {{"seat0", std::nullopt}}, false, false},
        {"no seats at all (a server)", true, {}, false, false},
        {"in front on the second seat", true, {{"seat0", 1001}, {"seat1", me}}, false, true},
        {"root's session is in front, not mine", true, {{"seat0", 0}}, false, false},
        {"no logind, installed setgid: nobody", false, {{"seat0", me}}, false, false},
        {"no logind, the user's own rights: served", false, {}, true, true},
    };
    for (const auto& c : cases) {
        FakeSeats login;
        login.running = c.running;
        login.seats = c.seats;
        EXPECT_EQ(wm::helper::UserInFront(login, me, c.withoutLogind), c.expected) << c.name;
    }
}

// A global, so the captureless lambda passed as the check's clock can read it and the test can
// move time by hand.
std::int64_t fakeNow = 0;

TEST(HelperSeats, TheCheckAsksLogindAtMostEveryQuarterSecond)
{
    auto owned = std::make_unique<FakeSeats>();
    FakeSeats& login = *owned;
    login.seats = {{"seat0", 1000}};
    // The test keeps a reference to the fake after handing ownership to the check; moving the
    // unique_ptr moves only the pointer, so the reference stays valid while `check` lives.
    wm::helper::InFrontCheck check(std::move(owned), 1000, false, [] { return fakeNow; });
    fakeNow = 10000;
    EXPECT_TRUE(check());
    login.seats = {{"seat0", 1001}};
    fakeNow += 100;
    // At 10100, 100 ms after the first ask, the cached "in front" is returned although the seat
    // has changed.
    EXPECT_TRUE(check()) << "the last answer holds within the quarter second";
    EXPECT_EQ(login.asked, 1);
    fakeNow += 150;
    // At 10250 a full 250 ms has passed since the ask at 10000, so logind is asked again and the
    // new user 1001 means not in front.
    EXPECT_FALSE(check());
    EXPECT_EQ(login.asked, 2);
}

}  // namespace

namespace {

// The built helper refuses every path that is no event node of /dev/input
// and, having opened nothing, ends. (Where a machine has no /dev/input at
// all, some give "no such node".)
TEST(HelperProgram, RefusesPathsOutsideDevInput)
{
    // All paths go to one run; each must get its own error line. A null `why` checks only the
    // prefix, because the reason depends on what the machine has under /dev/input.
    const struct {
        const char* path;
        const char* why;
    } cases[] = {
        {"/etc/passwd", "not in /dev/input"}, {"/dev/input/../../etc/passwd", nullptr},  // resolved, it is no event node
        {"/dev/input/mice", nullptr},  // not an event node (or no such node here)
        {"../event3", "not in /dev/input"},   {"/dev/input/event999999", nullptr},
    };
    QStringList args;
    for (const auto& c : cases)
        args << QString::fromLatin1(c.path);
    QProcess helper;
    helper.start(wmtest::ProgramPath(QStringLiteral("wordmere-input-helper")), args);
    ASSERT_TRUE(helper.waitForFinished(10000));
    // Exit code 1 with nothing on standard output: a refusal writes nothing to forward.
    EXPECT_EQ(helper.exitCode(), 1);
    EXPECT_TRUE(helper.readAllStandardOutput().isEmpty());
    const QString errors = QString::fromUtf8(helper.readAllStandardError());
    for (const auto& c : cases) {
        // Each error line begins with the program name and the path as given, before the reason.
        const QString prefix = QStringLiteral("wordmere-input-helper: %1: ").arg(QString::fromLatin1(c.path));
        EXPECT_TRUE(errors.contains(prefix + QString::fromLatin1(c.why ? c.why : ""))) << c.path << "\n"
                                                                                       << errors.toStdString();
    }
}

}  // namespace
