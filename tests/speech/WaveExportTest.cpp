/*
 * Tests SplitText, which turns an export text into its non-blank pieces, and the control's wave
 * export. The export opens the file on the fake engine and speaks one line per timer tick,
 * emitting a progress percentage after each. It then closes the file, sets the audio output and
 * format back and emits completion. A cancel flag, a cancel call or a file that cannot be opened
 * ends the export early, and LastExportWritten says whether the writer reported success for the
 * whole run.
 */
#include "SpeechTestFixture.h"

#include "speech/SplitText.h"

#include <QComboBox>

using namespace wm;

TEST(SplitTextTest, KeepsNonBlankPiecesInOrder)
{
    const struct {
        QString text;
        QString separator;
        QStringList pieces;
    } cases[] = {
        {"one\r\n\r\n  \r\ntwo \r\nthree", "\r\n", {"one", "two ", "three"}},
        {"one\r\n", "\r\n", {"one"}},
        {"", "\r\n", {}},
        {" \r\n\t\r\n", "\r\n", {"\t"}},  // only spaces count as blank
        {"aXbxc", "x", {"a", "b"}},       // the piece after the last separator is dropped
        {"  a  ", "\r\n", {"  a  "}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitText(c.text, c.separator), c.pieces) << c.text.toStdString();
    }
}

TEST_F(SpeechControlTest, ExportRendersOneLinePerTickAndRestoresTheDevice)
{
    MyVoice& v = make();
    v.SelectFormat(3);
    v.SelectAudioOutput(1);
    // Drops the calls made by the two selections, so only the export's calls are checked.
    fake->Take();
    v.Speak2WaveFile(QStringLiteral("/tmp/out.wav"), QStringLiteral("first\r\n\r\n   \r\nsecond\r\nthird"), true);
    EXPECT_TRUE(fake->calls.contains(QStringLiteral("OpenWaveFile /tmp/out.wav 7")));
    EXPECT_FALSE(v.WritetoFileContinue);
    ASSERT_TRUE(wmtest::WaitFor([&] { return events.contains(QStringLiteral("Complete")); }));
    // Three non-blank lines give progress 100 × 1/3 = 33, then 66, then 100.
    EXPECT_EQ(events, (QStringList{"Duration 33", "Duration 66", "Duration 100", "Complete"}));
    const QStringList calls = fake->Take();
    QStringList speech = calls.filter(QStringLiteral("Speak "));
    EXPECT_EQ(speech, (QStringList{"Speak 0 [first]", "Speak 0 [second]", "Speak 0 [third]"}));
    const qsizetype close = calls.indexOf(QStringLiteral("CloseWaveFile"));
    ASSERT_GE(close, 0);
    // The audio output chosen before the export comes back exactly two calls after the file is
    // closed.
    EXPECT_EQ(calls.indexOf(QStringLiteral("SetAudioOutput 1"), close), close + 2);
    EXPECT_TRUE(calls.mid(close).contains(QStringLiteral("SetOutputFormat 7")));
    EXPECT_FALSE(v.WritetoFileContinue);
    EXPECT_FALSE(v.IsExporting());
}

TEST_F(SpeechControlTest, EmptyExportClosesAtTheFirstTick)
{
    MyVoice& v = make();
    // Both an empty text and one of blank lines only still close the file, with no progress
    // reported.
    for (const QString& text : {QString(), QStringLiteral("\r\n  \r\n")}) {
        events.clear();
        fake->Take();
        v.Speak2WaveFile(QStringLiteral("/tmp/empty.wav"), text, false);
        ASSERT_TRUE(wmtest::WaitFor([&] { return !v.IsExporting(); }));
        EXPECT_EQ(events, QStringList{"Complete"});
        EXPECT_TRUE(fake->Take().contains(QStringLiteral("CloseWaveFile")));
    }
}

TEST_F(SpeechControlTest, CancelFlagStopsEveryExportAfterItsFirstLine)
{
    MyVoice& v = make();
    // With the flag already set, each run speaks its first line, reports 33 and completes.
    v.WritetoFileCancel = true;
    for (int run = 0; run < 2; ++run) {
        events.clear();
        fake->Take();
        v.Speak2WaveFile(QStringLiteral("/tmp/c.wav"), QStringLiteral("a\r\nb\r\nc"), false);
        ASSERT_TRUE(wmtest::WaitFor([&] { return !v.IsExporting(); }));
        EXPECT_EQ(events, (QStringList{"Duration 33", "Complete"}));
        EXPECT_EQ(fake->Take().filter(QStringLiteral("Speak ")), QStringList{"Speak 0 [a]"});
    }
    EXPECT_TRUE(v.WritetoFileCancel);  // never cleared by the control
}

TEST_F(SpeechControlTest, CancelOperationEndsAtTheNextTick)
{
    MyVoice& v = make();
    // Cancelling from inside the first progress report ends the export at the next tick, before
    // the second line is spoken.
    QObject::connect(&v, &MyVoice::WavetoFileDuration, &v, [&](short) { v.Speak2WaveFileCancel(); });
    v.Speak2WaveFile(QStringLiteral("/tmp/c.wav"), QStringLiteral("a\r\nb\r\nc"), false);
    ASSERT_TRUE(wmtest::WaitFor([&] { return !v.IsExporting(); }));
    EXPECT_EQ(events, (QStringList{"Duration 33", "Complete"}));
}

TEST_F(SpeechControlTest, FileThatCannotBeCreatedEndsTheExportWithoutRendering)
{
    MyVoice& v = make();
    fake->failing.insert(QStringLiteral("OpenWaveFile"));
    v.Speak2WaveFile(QStringLiteral("/no/such/folder/x.wav"), QStringLiteral("a\r\nb"), false);
    ASSERT_TRUE(wmtest::WaitFor([&] { return !v.IsExporting(); }));
    EXPECT_EQ(events, QStringList{"Complete"});
    EXPECT_TRUE(fake->Take().filter(QStringLiteral("Speak ")).isEmpty());
    // A file that cannot be created shows no message box; the failure is visible only through
    // LastExportWritten.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(v.LastExportWritten());
}

TEST_F(SpeechControlTest, ExportReportsWhatTheWriterReports)
{
    MyVoice& v = make();
    const struct {
        const char* failing;
        bool written;
    } cases[] = {{"", true}, {"CloseWaveFile", false}, {"Speak", false}, {"OpenWaveFile", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        fake->failing = {QString::fromLatin1(c.failing)};
        events.clear();
        v.Speak2WaveFile(QStringLiteral("/tmp/w.wav"), QStringLiteral("a\r\nb"), false);
        ASSERT_TRUE(wmtest::WaitFor([&] { return !v.IsExporting(); }));
        EXPECT_EQ(events.last(), QStringLiteral("Complete"));
        EXPECT_EQ(v.LastExportWritten(), c.written);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}
