#pragma once

#include "core/PickChannel.h"
#include "hotkeys/HotkeyFlow.h"
#include "platform/session/ClipboardReader.h"

#include <memory>

namespace wm {

namespace dbus {
class GlobalShortcutsPortal;
}

class AppShell;
class Form1;
class SettingsFileWatch;
class SparePickMenu;

// The hotkey look-up on the real desktop: the clipboard, the pick menu
// program beside this one, and the program's windows. The program makes one
// for the main dictionary window, which runs the look-up.
class DesktopHotkeyPlatform : public HotkeyPlatform {
public:
    DesktopHotkeyPlatform(AppShell& shell, Form1& form1);
    ~DesktopHotkeyPlatform() override;

    QString ClipboardText() override;
    void ClosePickMenu() override;
    bool StartPickMenu() override;
    void ProcessEvents() override;
    QSize ScreenSize() override;
    void ShowLookup() override;
    void LookUp(const QString& text) override;
    void Translate(const QString& text) override;
    void Speak(const QString& text) override;
    // Told in a notice, as the tray or the desktop gives it.
    void AddToMyWords(const QString& word, const QString& sentence) override;
    void HideStartMenu() override;
    void ReportPickMenuUnavailable() override;
    // The settings file is watched: the pick menu's answer is seen as soon
    // as it is written.
    void WatchChannel(std::function<void()> changed) override;

    static QString PickMenuCaption() { return PickChannel::kCaption; }
    static QString PickMenuProgram();
    // After the program's creation, when the spare pick menu is started (ms).
    static constexpr int kSpareDelay = 2000;
    // After the program's creation, when the tray tells once that the keys
    // cannot be seen in this session (ms): the tray icon is there by then.
    static constexpr int kNoticeDelay = 3000;

private:
    // Under Wayland without the keys: a global shortcut from the desktop
    // portal stands in for the hotkey's second C.
    void askPortalForShortcut();
    // The start's one notice that Ctrl+C+C is not seen here.
    void tellKeysUnseen();

    AppShell& shell_;
    Form1& form1_;
    std::unique_ptr<SettingsFileWatch> channelWatch_;
    // Chosen at start from the session: X11, or data control under Wayland.
    std::unique_ptr<session::ClipboardReader> clipboard_;
    std::unique_ptr<session::ClipboardReader> x11Clipboard_;
    // A pick menu started ahead of need, shown at the hotkey.
    std::unique_ptr<SparePickMenu> spare_;
    std::unique_ptr<dbus::GlobalShortcutsPortal> portal_;
    QString portalTrigger_;  // the bound shortcut's keys, as the desktop names them
    bool portalPending_ = false;
    bool noticeDue_ = false;
    bool noticeGiven_ = false;
};

}  // namespace wm
