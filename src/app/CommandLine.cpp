/*
 * Parses the main program's arguments into a CommandLine, gives the usage text, and writes or
 * removes the start-at-login desktop entry. Parsing walks the arguments once, returning early for
 * help, version or the first wrong argument. It checks which options may be combined only after
 * the walk, since they may come in any order. SetAutostart builds the entry's path and text with
 * the two functions above it and writes the file atomically.
 */
#include "app/CommandLine.h"

#include "core/AtomicWrite.h"
#include "core/ProgramInfo.h"
#include "core/SettingsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace wm {

namespace {

// The toolkit's options that the program lets through: those followed by a
// value, and those standing alone.
const QStringList& ToolkitOptionsWithValue()
{
    static const QStringList options{
        QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),    QStringLiteral("display"),
        QStringLiteral("geometry"),        QStringLiteral("style"),
        QStringLiteral("stylesheet"),      QStringLiteral("session"),
    };
    return options;
}

const QStringList& ToolkitFlags()
{
    static const QStringList flags{QStringLiteral("reverse"), QStringLiteral("nograb"), QStringLiteral("dograb"),
                                   QStringLiteral("sync"), QStringLiteral("widgetcount")};
    return flags;
}

CommandLine Wrong(const QString& why)
{
    CommandLine line;
    line.action = CommandLine::Action::Wrong;
    line.error = why;
    return line;
}

// A desktop entry's command argument, quoted when it needs it.
QString ExecArgument(const QString& argument)
{
    // An empty argument, or one holding any of these characters, is quoted; "/usr/bin/wordmere"
    // stays bare, "/opt/my app/wordmere" becomes "\"/opt/my app/wordmere\"".
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=%");
    bool plain = !argument.isEmpty();
    for (const QChar c : argument)
        plain = plain && !reserved.contains(c);
    if (plain)
        return argument;
    QString quoted = argument;
    // Inside quotes: ", `, $ and \ are escaped with a backslash; in the
    // file's own string syntax every backslash is then doubled again.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    for (const QChar c : {u'"', u'`', u'$'})
        quoted.replace(c, QStringLiteral("\\") + c);
    // This second doubling also covers the backslashes added just above: a"b becomes a\"b and then
    // a\\"b, written as "a\\"b".
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    // A lone % would begin a desktop-entry field code, so it is doubled.
    quoted.replace(QStringLiteral("%"), QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    bool autostart = false;
    bool afterDashes = false;
    // Index 0 is the program itself and is skipped.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // After "--" every argument is an address, though a bare "-" is still refused. Only one
        // address is taken; a second is an error.
        if (afterDashes || !argument.startsWith(u'-') || argument == QLatin1String("-")) {
            if (argument == QLatin1String("-"))
                return Wrong(QStringLiteral("unknown option \"-\""));
            if (!line.address.isEmpty())
                return Wrong(QStringLiteral("more than one address: \"%1\"").arg(argument));
            line.address = argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            afterDashes = true;
            continue;
        }
        // Help and version return at once, so anything after them goes unchecked: "--help --bogus"
        // gives Help.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (argument == QLatin1String("--version")) {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (argument == QLatin1String("--tray")) {
            line.tray = true;
            continue;
        }
        if (argument == QLatin1String("--gesture")) {
            line.gesture = true;
            continue;
        }
        // Takes "--autostart=on" or "--autostart on"; the second form uses up the next argument. A
        // missing value is empty and so refused. If the option is repeated, the last value wins.
        if (argument == QLatin1String("--autostart") || argument.startsWith(QLatin1String("--autostart="))) {
            QString value;
            if (argument.contains(u'='))
                value = argument.section(u'=', 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            if (value != QLatin1String("on") && value != QLatin1String("off"))
                return Wrong(QStringLiteral("--autostart takes \"on\" or \"off\""));
            autostart = true;
            line.autostartOn = value == QLatin1String("on");
            continue;
        }
        // The toolkit's own, with one or two dashes.
        QString option = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        if (ToolkitFlags().contains(option))
            continue;
        // The joined form, such as "-platform=xcb", is let through whole.
        if (option.contains(u'=') && ToolkitOptionsWithValue().contains(option.section(u'=', 0, 0)))
            continue;
        // The separate form uses up the next argument as its value, as in "-display :1"; a missing
        // value is an error.
        if (ToolkitOptionsWithValue().contains(option)) {
            if (++i >= arguments.size())
                return Wrong(QStringLiteral("%1 needs a value").arg(argument));
            continue;
        }
        return Wrong(QStringLiteral("unknown option \"%1\"").arg(argument));
    }
    // Autostart only writes or removes the entry and exits, so a tray flag, gesture or address
    // beside it is refused.
    if (autostart) {
        if (line.tray || line.gesture || !line.address.isEmpty())
            return Wrong(QStringLiteral("--autostart stands alone"));
        line.action = CommandLine::Action::Autostart;
    }
    if (line.gesture && (line.tray || !line.address.isEmpty()))
        return Wrong(QStringLiteral("--gesture stands alone"));
    return line;
}

QString UsageText()
{
    // %1 and %2 are filled with the autostart entry's path and the settings folder.
    return QStringLiteral("Usage: wordmere [--tray] [ADDRESS]\n"
                          "       wordmere --gesture\n"
                          "       wordmere --autostart on|off\n"
                          "       wordmere --help | --version\n"
                          "\n"
                          "Wordmere looks up, translates or speaks any word you copy: select it, hold\n"
                          "the left Ctrl key and press C twice.\n"
                          "\n"
                          "  ADDRESS          open a wordmere://, http or https address in a page\n"
                          "                   window of the running program (starting it if need be)\n"
                          "  --tray           start with the tray icon only, without the start menu\n"
                          "  --gesture        act as the second C of Ctrl+C+C: the running program reads\n"
                          "                   the clipboard and shows the pick menu. Bind a desktop\n"
                          "                   shortcut to it where Wordmere cannot see the keys (a\n"
                          "                   Wayland session: wordmere-input-monitor --session)\n"
                          "  --autostart on   start at login (writes %1)\n"
                          "  --autostart off  do not start at login (removes that file)\n"
                          "  --help           print this help\n"
                          "  --version        print the version\n"
                          "\n"
                          "Settings (dicini.ini, TTS.ini) are kept beside the program while its folder\n"
                          "is yours and writable, otherwise in $XDG_CONFIG_HOME/wordmere/\n"
                          "(~/.config/wordmere/). This copy keeps them in %2\n"
                          "My words (mywords.sqlite) are kept in $XDG_DATA_HOME/wordmere/\n"
                          "(~/.local/share/wordmere/).\n")
        .arg(AutostartEntryPath(), SettingsFolder());
}

QString AutostartEntryPath()
{
    return ConfigHomeFolder() + QStringLiteral("/autostart/wordmere.desktop");
}

QString AutostartEntryText(const QString& program)
{
    // Both paths are resolved through symlinks before comparing. A program path that does not
    // exist resolves to empty, so it never matches.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("wordmere"));
    const bool sameProgram = !onPath.isEmpty() && !program.isEmpty() &&
                             QFileInfo(onPath).canonicalFilePath() == QFileInfo(program).canonicalFilePath();
    const QString command = sameProgram ? QStringLiteral("wordmere") : ExecArgument(program);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Wordmere\n"
                          "Comment=Look up, translate or hear any word you copy: Ctrl+C twice\n"
                          "Comment[tr]=Kopyaladığınız sözcüğün anlamına bakın, çevirin ya da dinleyin: iki kez Ctrl+C\n"
                          "Exec=%1 --tray\n"
                          "Icon=wordmere\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(command);
}

QString SetAutostart(bool on, const QString& program)
{
    const QString path = AutostartEntryPath();
    if (!on) {
        // Removing an entry that is not there counts as success.
        if (QFile::exists(path) && !QFile::remove(path))
            return QStringLiteral("cannot remove %1").arg(path);
        return QString();
    }
    // The autostart folder may not exist yet, so it is made before writing.
    if (!MakeSettingsFolder(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot make the folder %1").arg(QFileInfo(path).absolutePath());
    QString error;
    if (!WriteFileAtomically(path, AutostartEntryText(program).toUtf8(), &error))
        return QStringLiteral("cannot write %1: %2").arg(path, error);
    return QString();
}

}  // namespace wm
