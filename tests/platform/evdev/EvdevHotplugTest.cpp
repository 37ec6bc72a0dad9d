// Keyboards that come and go: the backend watches a folder of FIFOs that
// stand in for /dev/input's nodes (FIFOs answer no ioctl, so the test
// classes them by name).
#include "DeviceLog.h"
#include "Records.h"
#include "TestSupport.h"
#include "platform/evdev/EvdevInputDevices.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace wmtest;
using wm::evdev::EvdevInputDevices;
using wm::evdev::EvdevOptions;

// Holds the write end of one FIFO node; the backend must already have the node open for reading
// before a Writer can open it.
class Writer {
public:
    explicit Writer(const QString& path)
    {
        // Opening a FIFO for writing without blocking needs its reader.
        WaitFor([&] {
            // A non-blocking write open of a FIFO fails until some process has it open for
            // reading, so WaitFor retries until the backend has opened the node; if it never does,
            // fd_ stays -1.
            fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return fd_ >= 0;
        });
    }
    // Closing the write end is what the backend sees as end of input on that node.
    ~Writer()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool Opened() const { return fd_ >= 0; }
    // The whole record batch must go in one write call, or the test fails at this line.
    void Write(const std::string& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

private:
    int fd_ = -1;
};

void makeFifo(const QString& path)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

// FIFOs answer no ioctl, so the classify option stands in for the backend's device probing, and
// the folder mixes a keyboard, a node classed as neither keyboard nor mouse, and a name that is no
// event node.
TEST(EvdevHotplug, NodesThatComeAndGoInTheFolderAreFollowed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString first = folder.filePath(QStringLiteral("event1"));
    makeFifo(first);
    makeFifo(folder.filePath(QStringLiteral("event9")));  // a node that is no keyboard or mouse
    makeFifo(folder.filePath(QStringLiteral("mice")));    // not an event node at all

    EvdevOptions options;
    options.source = EvdevOptions::Source::Folder;
    options.folder = folder.path();
    options.layout = {"evdev", "pc105", "us", "", ""};
    QStringList classified;
    // Records every path the backend asks about; only event9 comes back as neither keyboard nor
    // mouse, so every other event node is opened as a keyboard.
    options.classify = [&](int, const QString& path) {
        classified << QFileInfo(path).fileName();
        wm::evdev::DeviceClass kind;
        kind.keyboard = !path.endsWith(QLatin1String("event9"));
        return kind;
    };
    EvdevInputDevices devices(options);
    QStringList log;
    const auto notify = [&](wm::InputDevice device) { log << ReadNotification(devices, device); };
    ASSERT_TRUE(devices.Create());
    devices.OpenKeyboard(notify);
    devices.OpenMouse(notify);
    // Of the three nodes, only event1 is open: event9 was classed out and mice was never
    // classified.
    EXPECT_EQ(devices.OpenPaths(), QStringList{first});
    // "mice" is missing here, so the backend filters names before it calls classify.
    EXPECT_EQ(classified, QStringList({"event1", "event9"}));

    Writer one(first);
    ASSERT_TRUE(one.Opened());
    one.Write(Frame(KEY_LEFTCTRL, 1));
    ASSERT_TRUE(WaitFor([&] { return log.size() == 1; })) << log.join(u'\n').toStdString();

    // A keyboard is plugged in: its keys add to those of the first.
    const QString second = folder.filePath(QStringLiteral("event3"));
    makeFifo(second);
    // Waiting on OpenPaths rather than a fixed pause ensures the Writer below finds a reader on
    // the new node.
    ASSERT_TRUE(WaitFor([&] { return devices.OpenPaths().contains(second); }));
    Writer two(second);
    ASSERT_TRUE(two.Opened());
    // The new node's C joins the Ctrl still held on the first, so the held set becomes [29 46].
    two.Write(Frame(KEY_C, 1));
    ASSERT_TRUE(WaitFor([&] { return log.size() == 2; })) << log.join(u'\n').toStdString();

    // It is pulled out with C held: C goes up, left Ctrl stays down.
    ASSERT_EQ(::unlink(QFile::encodeName(second).constData()), 0);
    // Once the unlinked node is dropped, the backend itself reports C up, since no release for it
    // will ever arrive.
    ASSERT_TRUE(WaitFor([&] { return !devices.OpenPaths().contains(second); }));
    one.Write(Frame(KEY_LEFTCTRL, 0));
    // The result is not asserted; if the wait times out, the comparison below shows the log
    // instead.
    WaitFor([&] { return log.size() >= 4; }, std::chrono::milliseconds(3000));
    // Gives any extra line time to arrive, so it fails the comparison.
    Pump(std::chrono::milliseconds(50));
    EXPECT_EQ(log, QStringList({"key 29 down [29]", "key 46 down [29 46]", "key 46 up [29]", "key 29 up []"}));
}

// Both writers send to the same fixed path. The first writer's close reaches the backend as end of
// file, and the backend must keep reading that path for the next writer.
TEST(EvdevHotplug, AFifoWhoseWriterEndsIsReadAgainByTheNextWriter)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("event0"));
    makeFifo(path);
    EvdevOptions options;
    options.source = EvdevOptions::Source::Paths;
    options.paths = {path};
    EvdevInputDevices devices(options);
    QStringList log;
    ASSERT_TRUE(devices.Create());
    devices.OpenKeyboard([&](wm::InputDevice device) { log << ReadNotification(devices, device); });
    {
        // Leaving this block closes the first writer, so the backend sees end of file while Esc is
        // still down.
        Writer writer(path);
        writer.Write(Frame(KEY_ESC, 1));
    }
    ASSERT_TRUE(WaitFor([&] { return log.size() == 1; }));
    // Had end of file released Esc, a synthetic "key 1 up" would land here and the log would end
    // with three lines.
    Pump(std::chrono::milliseconds(50));
    Writer again(path);
    ASSERT_TRUE(again.Opened());
    again.Write(Frame(KEY_ESC, 0));
    ASSERT_TRUE(WaitFor([&] { return log.size() == 2; }));
    EXPECT_EQ(log, QStringList({"key 1 down [1]", "key 1 up []"}));
}

// A folder source whose folder does not exist makes Create fail rather than watch nothing.
TEST(EvdevHotplug, CreateFailsWithoutTheFolder)
{
    EvdevOptions options;
    options.source = EvdevOptions::Source::Folder;
    options.folder = QStringLiteral("/nonexistent/input");
    EvdevInputDevices devices(options);
    EXPECT_FALSE(devices.Create());
}

}  // namespace
