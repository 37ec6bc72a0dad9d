#pragma once

#include "core/PickChannel.h"
#include "hotkeys/HotkeyFlow.h"

namespace wm {

class AppShell;
class Form1;

// The hotkey look-up on the real desktop: the clipboard, the pick menu
// program beside this one, and the program's windows. The program makes one
// for the main dictionary window, which runs the look-up.
class DesktopHotkeyPlatform : public HotkeyPlatform {
public:
    DesktopHotkeyPlatform(AppShell& shell, Form1& form1) : shell_(shell), form1_(form1) {}

    QString ClipboardText() override;
    void ClosePickMenu() override;
    bool StartPickMenu() override;
    void ProcessEvents() override;
    QSize ScreenSize() override;
    void ShowLookup() override;
    void LookUp(const QString& text) override;
    void Translate(const QString& text) override;
    void Speak(const QString& text) override;
    void HideStartMenu() override;
    void ReportPickMenuUnavailable() override;

    static QString PickMenuCaption() { return PickChannel::kCaption; }
    static QString PickMenuProgram();

private:
    AppShell& shell_;
    Form1& form1_;
};

}  // namespace wm
