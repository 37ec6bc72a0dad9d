#include "TestSupport.h"
#include "core/IniFile.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Two programs writing distinct keys at the same moment must not lose each
// other's keys, and a third one reading meanwhile must never see a torn file.
TEST(IniConcurrency, TwoWritersLoseNoKeyAndAReaderNeverSeesATornFile)
{
    const QString helper = QStringLiteral("wordmere-test-ini-writer");
    wmtest::ProgramFolder folder({helper});
    ASSERT_TRUE(wm::WriteIniFile(folder.settingsFile(), "BalloonMessage", "marker", "here"));

    constexpr int kKeys = 150;
    QProcess a, b, reader;
    reader.start(folder.program(helper), {"read", "marker", "4000"});
    a.start(folder.program(helper), {"write", "a", QString::number(kKeys)});
    b.start(folder.program(helper), {"write", "b", QString::number(kKeys)});
    for (QProcess* p : {&a, &b, &reader}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    int missing = 0;
    for (const char* prefix : {"a", "b"}) {
        for (int i = 0; i < kKeys; ++i) {
            const QString key = QString::fromLatin1(prefix) + QString::number(i);
            if (wm::ReadIniFile(folder.settingsFile(), "BalloonMessage", key, "lost") != QString::number(i))
                ++missing;
        }
    }
    EXPECT_EQ(missing, 0);
}

}  // namespace
