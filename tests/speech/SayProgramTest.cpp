// wordmere-say, run as a program.
#include "TestSupport.h"
#include "WaveFileCheck.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

// What one run of wordmere-say left behind: its exit code and its standard output and error, each
// read as UTF-8.
struct SayRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with these arguments and feeds it the input. Closing the write channel is what
// lets a program that reads its text from standard input see the end of it.
SayRun say(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The server address names a socket that does not exist, so a run without --out finds no sound
    // output.
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/wordmere/native"));
    process.setProcessEnvironment(env);
    process.start(wmtest::ProgramPath(QStringLiteral("wordmere-say")), arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

TEST(SayProgramTest, ListsVoicesAndFormats)
{
    const SayRun voices = say({QStringLiteral("--list-voices")});
    EXPECT_EQ(voices.exitCode, 0);
    EXPECT_TRUE(voices.out.startsWith(QStringLiteral("English (Great Britain)\n")));
    EXPECT_TRUE(voices.out.contains(QStringLiteral("\nTurkish\n")));
    const SayRun formats = say({QStringLiteral("--list-formats")});
    const QStringList lines = formats.out.split(u'\n', Qt::SkipEmptyParts);
    // The test expects thirty-six formats. It checks the first one, the one at index 18 and the
    // last one.
    ASSERT_EQ(lines.size(), 36);
    EXPECT_EQ(lines.first(), QStringLiteral("SAFT8kHz8BitMono"));
    EXPECT_EQ(lines.at(18), QStringLiteral("SAFT22kHz16BitMono"));
    EXPECT_EQ(lines.last(), QStringLiteral("SAFT48kHz16BitStereo"));
}

TEST(SayProgramTest, WritesAWaveFileAndPrintsWordEvents)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("say.wav"));
    const SayRun run = say({"--events", "--voice", "Turkish", "--rate", "2", "--volume", "80", "--format",
                            "SAFT16kHz16BitStereo", "--out", path, "Çok güzel bir gün"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Each event gives a word's start and length, counted in characters. In "Çok güzel bir gün",
    // "güzel" starts at 4 and is 5 long, even though "ü" takes two bytes.
    EXPECT_EQ(run.out, QStringLiteral("Word 0 3\nWord 4 5\nWord 10 3\nWord 14 3\n"));
    const WaveInfo wave = ReadWave(path);
    ASSERT_TRUE(wave.valid);
    EXPECT_EQ(wave.sampleRate, 16000);
    EXPECT_EQ(wave.channels, 2);
    // An RMS level above 0.02 shows that the file holds sound rather than silence.
    EXPECT_GT(wave.rms, 0.02);

    // The text may come from standard input.
    const SayRun piped = say({"--events", "--out", path}, "Hello there.\n");
    // The full stop and the newline add no word, so only Hello (0, 5) and there (6, 5) are
    // reported.
    EXPECT_EQ(piped.out, QStringLiteral("Word 0 5\nWord 6 5\n"));
}

TEST(SayProgramTest, RefusesBadOptionsAndAMissingDevice)
{
    // Every case must exit with code 2 and name its fault on standard error. The last case has no
    // --out, so it fails on the unreachable server that say() sets up.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--voice", "No Such Voice", "--out", "/tmp/x.wav", "hi"}, "no voice"},
        {{"--rate", "11", "--out", "/tmp/x.wav", "hi"}, "rate"},
        {{"--volume", "abc", "--out", "/tmp/x.wav", "hi"}, "volume"},
        {{"--format", "SAFT7kHz", "--out", "/tmp/x.wav", "hi"}, "unknown format"},
        {{"--out", "/no/such/folder/x.wav", "hi"}, "cannot be created"},
        {{"hi"}, "no audio output"},
    };
    for (const auto& c : cases) {
        const SayRun run = say(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
    }
}
