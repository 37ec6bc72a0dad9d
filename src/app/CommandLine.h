#pragma once

#include <QString>
#include <QStringList>

// The main program's command line:
//   wordmere [--tray] [ADDRESS]
//   wordmere --gesture
//   wordmere --autostart on|off
//   wordmere --help | --version
// The toolkit's own options (-platform NAME, -display NAME, ...) are let
// through to it.
namespace wm {

struct CommandLine {
    enum class Action {
        Start,      // the program's start (a second copy leaves its flag)
        Help,       // print the usage, exit 0
        Version,    // print the version, exit 0
        Autostart,  // write or remove the start-at-login entry, exit
        Wrong,      // print the usage to the error output, exit 2
    };
    Action action = Action::Start;
    bool tray = false;  // --tray: no start menu at a normal start
    // --gesture: the running copy runs the hotkey's second C (a first copy
    // starts for the tray and runs it once its windows are loaded)
    bool gesture = false;
    QString address;  // ADDRESS, opened in a page window
    bool autostartOn = false;
    QString error;  // for Wrong: what was wrong
};

// `arguments` as QCoreApplication::arguments() gives them, the program first.
CommandLine ParseCommandLine(const QStringList& arguments);

// The usage text printed by --help and after a wrong option.
QString UsageText();

// The start-at-login entry: ConfigHomeFolder() + "/autostart/wordmere.desktop".
QString AutostartEntryPath();

// The entry's text. Its command is `wordmere --tray` when `wordmere` on the
// PATH is this very program (an installed copy); otherwise the program's own
// path, quoted, so that a copy outside the PATH starts too.
QString AutostartEntryText(const QString& program);

// Writes (on) or removes (off) the entry for `program`; a missing entry is
// already off. Returns an error text, empty on success.
QString SetAutostart(bool on, const QString& program);

}  // namespace wm
