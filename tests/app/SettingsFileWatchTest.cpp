// The watch on the settings file that lets the hotkey flow see the pick
// menu's answer as soon as it is written.
#include "app/SettingsFileWatch.h"
#include "TestSupport.h"
#include "core/IniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class SettingsFileWatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("dicini.ini"));
    }
    // Writes the way both programs do (a new file renamed over the old).
    void write(const QString& value) { ASSERT_TRUE(wm::WriteIniFile(path, "BalloonMessage", "unload", value)); }

    QTemporaryDir folder;
    QString path;
};

TEST_F(SettingsFileWatchTest, EveryWriteIsNoticedAlsoAfterTheFileWasReplaced)
{
    write(QStringLiteral("0"));
    wm::SettingsFileWatch watch(path);
    int told = 0;
    QObject::connect(&watch, &wm::SettingsFileWatch::changed, [&] { ++told; });
    for (int i = 1; i <= 3; ++i) {
        wmtest::Pump(50ms);  // the rest of the last write's events
        const int before = told;
        write(QString::number(i % 2));
        EXPECT_TRUE(wmtest::WaitFor([&] { return told > before; }, 2s)) << "write " << i;
    }
}

TEST_F(SettingsFileWatchTest, AFileMadeAfterTheWatchStartedIsNoticed)
{
    wm::SettingsFileWatch watch(path);  // no file yet: its folder is watched
    int told = 0;
    QObject::connect(&watch, &wm::SettingsFileWatch::changed, [&] { ++told; });
    write(QStringLiteral("1"));
    EXPECT_TRUE(wmtest::WaitFor([&] { return told > 0; }, 2s));
}

TEST_F(SettingsFileWatchTest, ChangesThatArriveTogetherAreToldOnce)
{
    write(QStringLiteral("0"));
    wm::SettingsFileWatch watch(path);
    int told = 0;
    QObject::connect(&watch, &wm::SettingsFileWatch::changed, [&] { ++told; });
    // Four writes before the program's events run, as a choice is written.
    for (const char* key : {"lookupdef", "translateme", "speak", "unloadwithchoice"})
        ASSERT_TRUE(wm::WriteIniFile(path, "BalloonMessage", key, "1"));
    wmtest::Pump(300ms);
    EXPECT_GE(told, 1);
    EXPECT_LE(told, 2) << "not once per write and event";
}

TEST_F(SettingsFileWatchTest, NothingIsToldWhileNothingIsWritten)
{
    write(QStringLiteral("0"));
    wm::SettingsFileWatch watch(path);
    int told = 0;
    QObject::connect(&watch, &wm::SettingsFileWatch::changed, [&] { ++told; });
    (void)wm::ReadIniFile(path, "BalloonMessage", "unload", "0");  // reads change nothing
    wmtest::Pause(300ms, "no write happens");
    EXPECT_EQ(told, 0);
}

}  // namespace
