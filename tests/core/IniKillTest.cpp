// A program killed while it writes settings: whatever moment the kill comes
// at, the settings file stays whole and keeps every value whose write had
// returned, and what the killed writer leaves behind trips nobody.
#include "TestSupport.h"
#include "core/IniDocument.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <random>
#include <thread>

namespace {

TEST(IniKilledMidWrite, EveryReturnedWriteSurvivesAndNoTemporaryTrips)
{
    const QString helper = QStringLiteral("wordmere-test-ini-writer");
    wmtest::ProgramFolder folder({helper});
    const QString file = folder.settingsFile();
    ASSERT_TRUE(wm::WriteIniFile(file, "BalloonMessage", "marker", "here"));

    static const QRegularExpression wholeLine(QStringLiteral(R"(^(\[BalloonMessage\]|marker=here|r\d+k\d+=\d+)$)"));
    const QStringList allowed{helper, QStringLiteral("dicini.ini"), QStringLiteral("dicini.ini.lock")};
    std::mt19937 random(20261214);
    std::map<QString, QString> returned;  // every key whose write had returned, with its value
    int strayTemporaries = 0;
    constexpr int kKills = 300;
    for (int round = 0; round < kKills; ++round) {
        QProcess writer;
        writer.start(folder.program(helper), {"report", QStringLiteral("r%1k").arg(round), "100000"});
        ASSERT_TRUE(writer.waitForStarted(10000));
        // A moment anywhere in the program's writes; one round in eight
        // anywhere from its start instead.
        if (round % 8 != 0) {
            ASSERT_TRUE(writer.waitForReadyRead(20000)) << "round " << round;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (round % 8 != 0 ? 15000 : 40000)));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(10000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);

        // The writer prints a key's number once its write has returned; a
        // line cut by the kill does not count.
        const QByteArray out = writer.readAllStandardOutput();
        const QList<QByteArray> lines = out.left(out.lastIndexOf('\n') + 1).split('\n');
        for (const QByteArray& line : lines)
            if (!line.isEmpty())
                returned[QStringLiteral("r%1k%2").arg(round).arg(QString::fromLatin1(line))] = QString::fromLatin1(line);

        QFile settings(file);
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << "round " << round;
        const QByteArray bytes = settings.readAll();
        ASSERT_TRUE(bytes.endsWith('\n')) << "round " << round;
        for (const QByteArray& line : bytes.chopped(1).split('\n'))
            ASSERT_TRUE(wholeLine.match(QString::fromLatin1(line)).hasMatch())
                << "round " << round << ": torn line \"" << line.toStdString() << '"';
        const wm::IniDocument doc = wm::IniDocument::parse(bytes);
        ASSERT_EQ(doc.value(u"BalloonMessage", u"marker"), QStringLiteral("here")) << "round " << round;
        for (const auto& [key, value] : returned)
            ASSERT_EQ(doc.value(u"BalloonMessage", key), value) << "round " << round << " lost " << key.toStdString();

        // Anything else in the folder is the one temporary a write goes
        // through, which no reader looks at and the next write replaces.
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (allowed.contains(name))
                continue;
            ASSERT_EQ(name, QStringLiteral("dicini.ini.tmp")) << "round " << round;
            ++strayTemporaries;
        }
    }
    EXPECT_GT(returned.size(), std::size_t(kKills)) << "the kills came too early to test anything";

    // A later start reads and writes as ever, and its write clears what a
    // killed writer left.
    EXPECT_EQ(wm::ReadIniFile(file, "BalloonMessage", "marker", "missing"), QStringLiteral("here"));
    ASSERT_TRUE(wm::WriteIniFile(file, "BalloonMessage", "after", "1"));
    EXPECT_EQ(wm::ReadIniFile(file, "BalloonMessage", "after", "missing"), QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".tmp")));
    for (const auto& [key, value] : returned)
        ASSERT_EQ(wm::ReadIniFile(file, "BalloonMessage", key, "missing"), value);
    RecordProperty("stray_temporaries", strayTemporaries);
}

}  // namespace
