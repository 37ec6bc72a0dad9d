#include "app/Startup.h"

#include "app/SecondStartPoll.h"
#include "app/WindowRegistry.h"
#include "core/AddressKinds.h"
#include "core/SettingsKeys.h"
#include "ui/WebEngineStart.h"

#include <QWidget>

namespace wm {

StartKind DecideStart(bool anotherCopyRunning, CheckBoxState donotshowstartup)
{
    if (anotherCopyRunning)
        return StartKind::SecondCopy;
    return donotshowstartup == CheckBoxState::Unticked ? StartKind::FirstRunHelp : StartKind::Normal;
}

StartKind DecideStart(bool anotherCopyRunning, const QString& donotshowstartup)
{
    return DecideStart(anotherCopyRunning, SettingsKeys::kDoNotShowStartup.Parse(donotshowstartup));
}

bool Main(WindowRegistry& windows, bool anotherCopyRunning, const QString& address, bool showStartMenu)
{
    if (anotherCopyRunning) {
        LeaveSecondStartFlag(address);
        return false;
    }
    if (OpensInPageWindow(address))  // one the poll would refuse is dropped here
        LeaveSecondStartFlag(address);
    switch (DecideStart(false, SettingsKeys::kDoNotShowStartup.Get())) {
    case StartKind::FirstRunHelp:
        if (QWidget* help = windows.Window(WindowName::howtouse))
            help->show();
        break;
    case StartKind::Normal:
    case StartKind::SecondCopy:
        LoadMainWindows(windows, showStartMenu);
        break;
    }
    return true;
}

void LoadMainWindows(WindowRegistry& windows, bool showStartMenu)
{
    // The start menu is on screen before the web engine starts: the pages the
    // windows ask for meanwhile load, in the order asked, right after its
    // first paint.
    HoldWebEngine();
    // Loading a window runs its load steps; it stays hidden.
    for (const QString& name : {WindowName::tts, WindowName::Translator, WindowName::Form1, WindowName::lookup}) {
        if (QWidget* window = windows.Window(name))
            window->hide();
    }
    // A start for the tray only leaves the start menu to be made when asked for.
    QWidget* menu = showStartMenu ? windows.Window(WindowName::frmmain) : nullptr;
    if (menu)
        menu->show();
    ReleaseWebEngineAfterFirstPaint(menu);
}

}  // namespace wm
