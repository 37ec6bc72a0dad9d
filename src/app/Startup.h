#pragma once

#include "core/SettingsKeys.h"
#include "core/WindowNames.h"

#include <QString>

namespace wm {

class WindowRegistry;

enum class StartKind {
    SecondCopy,    // another copy runs: leave the flag and end
    FirstRunHelp,  // show the how-to-use window alone
    Normal,        // LoadMainWindows
};

// The start decision: an unticked "Don't show on start up" shows the help.
StartKind DecideStart(bool anotherCopyRunning, CheckBoxState donotshowstartup);
// The same for the text `donotshowstartup` is stored as.
StartKind DecideStart(bool anotherCopyRunning, const QString& donotshowstartup);

// The program's start. Returns false when this process is a second copy and
// must end at once (the flag for the running copy has been written, after
// the address the copy was started with, if any). A first copy started with
// an address leaves it the same way for its own poll, which opens it once
// the main windows are loaded: about a second after a normal start, or after
// "Continue / Devam" of the first-run help.
// `showStartMenu` false (a start for the tray only) leaves the start menu
// out of the normal start; the first-run help shows all the same.
bool Main(WindowRegistry& windows, bool anotherCopyRunning, const QString& address = QString(), bool showStartMenu = true);

// The normal start: tts, Translator, Form1 and lookup are loaded hidden, in
// that order, then the start menu is shown. The web engine is held back
// until the start menu's first paint (or the end of the sequence, without
// the start menu).
void LoadMainWindows(WindowRegistry& windows, bool showStartMenu = true);

}  // namespace wm
