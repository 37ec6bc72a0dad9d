// The command line of the main program and of the other programs: the
// options, the start-at-login entry, and the real programs' answers, which
// need no display.
#include "app/CommandLine.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Action = wm::CommandLine::Action;

// Puts the program's name in front of the words, where argv[0] would be, so each case below lists
// only what follows it.
QStringList Args(std::initializer_list<const char*> words)
{
    QStringList list{QStringLiteral("wordmere")};
    for (const char* w : words)
        list << QString::fromUtf8(w);
    return list;
}

TEST(CommandLine, OptionsAndAddresses)
{
    // The fields after `action` default to "not expected". They are compared only for Start cases,
    // so the autostart value written in the Autostart rows is never read by the loop.
    struct Case {
        std::initializer_list<const char*> args;
        Action action;
        bool tray = false;
        const char* address = "";
        bool autostartOn = false;
        bool gesture = false;
    };
    const Case cases[] = {
        {{}, Action::Start},
        {{"wordmere://home"}, Action::Start, false, "wordmere://home"},
        {{"--tray"}, Action::Start, true},
        {{"--tray", "wordmere://home/x"}, Action::Start, true, "wordmere://home/x"},
        {{"--help"}, Action::Help},
        {{"-h"}, Action::Help},
        {{"--tray", "--version"}, Action::Version},
        {{"--autostart", "on"}, Action::Autostart, false, "", true},
        {{"--autostart=off"}, Action::Autostart, false, "", false},
        {{"--gesture"}, Action::Start, false, "", false, true},
        {{"-platform", "xcb", "--gesture"}, Action::Start, false, "", false, true},
        // The toolkit's own options pass, with their values.
        {{"-platform", "xcb", "--display", ":3", "-reverse", "wordmere://home"}, Action::Start, false, "wordmere://home"},
        {{"-style=fusion"}, Action::Start},
        {{"--", "-odd-but-an-address"}, Action::Start, false, "-odd-but-an-address"},
        // Wrong ones.
        {{"--bogus"}, Action::Wrong},
        {{"-x"}, Action::Wrong},
        {{"-"}, Action::Wrong},
        {{"--autostart"}, Action::Wrong},
        {{"--autostart", "maybe"}, Action::Wrong},
        {{"--autostart", "on", "--tray"}, Action::Wrong},
        {{"--autostart", "on", "wordmere://home"}, Action::Wrong},
        {{"-platform"}, Action::Wrong},
        {{"wordmere://a", "wordmere://b"}, Action::Wrong},
        // The gesture stands alone: it starts nothing else in the running copy.
        {{"--gesture", "--tray"}, Action::Wrong},
        {{"--gesture", "wordmere://home"}, Action::Wrong},
        {{"--autostart", "on", "--gesture"}, Action::Wrong},
    };
    for (const Case& c : cases) {
        const QStringList args = Args(c.args);
        // Names the argument list in any failure message, so a failing row of the table can be
        // found.
        SCOPED_TRACE(args.join(u' ').toStdString());
        const wm::CommandLine line = wm::ParseCommandLine(args);
        EXPECT_EQ(line.action, c.action);
        // A Wrong result is checked only for carrying a message; its other fields are left
        // unchecked.
        if (c.action == Action::Wrong) {
            EXPECT_FALSE(line.error.isEmpty());
            continue;
        }
        // Help, Version and Autostart end the loop's checks here, which is why the autostart
        // switch is checked after the loop.
        if (c.action != Action::Start)
            continue;
        EXPECT_EQ(line.tray, c.tray);
        EXPECT_EQ(line.address, QString::fromUtf8(c.address));
        EXPECT_EQ(line.autostartOn, c.autostartOn);
        EXPECT_EQ(line.gesture, c.gesture);
    }
    // The on/off value of --autostart, which the table's Autostart rows cannot check.
    EXPECT_TRUE(wm::ParseCommandLine(Args({"--autostart", "on"})).autostartOn);
    EXPECT_FALSE(wm::ParseCommandLine(Args({"--autostart", "off"})).autostartOn);
}

// The entry's Exec line.
QString ExecLine(const QString& entry)
{
    // Takes the first line that starts with "Exec=" and drops that five-character prefix; an entry
    // with no such line gives an empty string, and the comparison then fails.
    for (const QString& line : entry.split(u'\n'))
        if (line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    return QString();
}

TEST(CommandLine, TheStartAtLoginEntryNamesAProgramOutsideThePathByItsPath)
{
    QTemporaryDir folder;
    const QString plain = folder.path() + QStringLiteral("/wordmere");
    const QString spaced = folder.path() + QStringLiteral("/my \"copy\" $HOME/wordmere");
    // PATH is saved and pointed at a folder that does not exist, so no "wordmere" can be found on
    // it. EXPECT failures do not leave the test, so the restore below still runs.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", "/nonexistent-for-this-test");
    EXPECT_EQ(ExecLine(wm::AutostartEntryText(plain)), plain + QStringLiteral(" --tray"));
    // The expected line puts the whole path in double quotes, and puts two backslashes before each
    // `"` and `$` inside it.
    EXPECT_EQ(ExecLine(wm::AutostartEntryText(spaced)),
              QStringLiteral("\"") + folder.path() + QStringLiteral("/my \\\\\"copy\\\\\" \\\\$HOME/wordmere\" --tray"));
    qputenv("PATH", oldPath);
}

TEST(CommandLine, TheStartAtLoginEntryUsesTheNameWhenThePathLeadsToThisProgram)
{
    // The empty file is made executable by its owner, and a link to it is made in a second folder
    // that becomes the whole PATH. Looking up "wordmere" on the PATH then leads to the program
    // itself.
    QTemporaryDir programs, bin;
    const QString program = programs.path() + QStringLiteral("/wordmere");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(QFile::link(program, bin.path() + QStringLiteral("/wordmere")));  // as bin/wordmere is installed
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8());
    const QString entry = wm::AutostartEntryText(program);
    // PATH is restored before the checks, so a failed ASSERT cannot leave it changed.
    qputenv("PATH", oldPath);
    EXPECT_EQ(ExecLine(entry), QStringLiteral("wordmere --tray"));
    // The entry must open with the desktop-entry group and its application type.
    EXPECT_TRUE(entry.startsWith(QLatin1String("[Desktop Entry]\nType=Application\n")));
}

// A real program run to its end with `args`, without a display.
struct Outcome {
    // -1 stays when the run did not end normally within the time allowed; out and err are then
    // empty.
    int code = -1;
    QString out, err;
};
Outcome RunProgram(const QString& name, const QStringList& args, const QString& configHome = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With both display variables removed, a program that needs a display cannot get one and
    // fails, so these answers must come without one.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Set only when a folder is given, so the autostart entry is written inside a temporary
    // folder.
    if (!configHome.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    p.setProcessEnvironment(env);
    p.start(wmtest::ProgramPath(name), args);
    Outcome run;
    // Waits up to 20 seconds. On a timeout or a crash the process is killed and waited for, and
    // the outcome keeps code -1.
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.code = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

TEST(CommandLine, TheMainProgramAnswersWithoutADisplay)
{
    const Outcome help = RunProgram(QStringLiteral("wordmere"), {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.startsWith(QLatin1String("Usage: wordmere [--tray] [ADDRESS]\n"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QLatin1String("--autostart on")));
    EXPECT_TRUE(help.out.contains(QLatin1String("\n       wordmere --gesture\n")));
    EXPECT_TRUE(help.out.contains(QLatin1String("--gesture        act as the second C of Ctrl+C+C")));

    const Outcome version = RunProgram(QStringLiteral("wordmere"), {"--version"});
    EXPECT_EQ(version.code, 0);
    // Exact text: the name, a space, the version, one newline.
    EXPECT_EQ(version.out, QStringLiteral("wordmere 1.6.0\n"));

    for (const QStringList& wrong : {QStringList{"--bogus"}, QStringList{"--autostart", "maybe"}, QStringList{"-"}}) {
        SCOPED_TRACE(wrong.join(u' ').toStdString());
        const Outcome run = RunProgram(QStringLiteral("wordmere"), wrong);
        // A wrong command line ends with code 2 and prints nothing on standard output; the usage
        // goes to standard error.
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(QLatin1String("Usage: wordmere"))) << run.err.toStdString();
    }
}

TEST(CommandLine, AutostartOnWritesTheEntryAndOffRemovesIt)
{
    QTemporaryDir config;
    // The entry's place: autostart/wordmere.desktop under the configuration folder passed to the
    // program.
    const QString entry = config.path() + QStringLiteral("/autostart/wordmere.desktop");
    const Outcome on = RunProgram(QStringLiteral("wordmere"), {"--autostart", "on"}, config.path());
    EXPECT_EQ(on.code, 0) << on.err.toStdString();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no " << entry.toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    // This build's program is not on the PATH: the entry names it by its path.
    EXPECT_EQ(ExecLine(text), wmtest::ProgramPath(QStringLiteral("wordmere")) + QStringLiteral(" --tray"));

    // Again: the same entry, no error.
    EXPECT_EQ(RunProgram(QStringLiteral("wordmere"), {"--autostart", "on"}, config.path()).code, 0);
    // Switching off removes the entry file.
    EXPECT_EQ(RunProgram(QStringLiteral("wordmere"), {"--autostart", "off"}, config.path()).code, 0);
    EXPECT_FALSE(QFile::exists(entry));
    // Off when already off is no error either.
    EXPECT_EQ(RunProgram(QStringLiteral("wordmere"), {"--autostart", "off"}, config.path()).code, 0);
}

TEST(CommandLine, TheOtherProgramsAnswerHelpAndVersion)
{
    // Each other program must print a usage that starts with "Usage: " and names it, and a version
    // line of exactly "<name> 1.6.0".
    for (const char* name : {"pickpad", "wordmere-site", "wordmere-say", "wordmere-input-monitor"}) {
        SCOPED_TRACE(name);
        const QString program = QString::fromLatin1(name);
        const Outcome help = RunProgram(program, {"--help"});
        EXPECT_EQ(help.code, 0) << help.err.toStdString();
        EXPECT_TRUE(help.out.startsWith(QLatin1String("Usage: ")) && help.out.contains(program)) << help.out.toStdString();
        const Outcome version = RunProgram(program, {"--version"});
        EXPECT_EQ(version.code, 0) << version.err.toStdString();
        EXPECT_EQ(version.out, program + QStringLiteral(" 1.6.0\n"));
    }
}

}  // namespace
