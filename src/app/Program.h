/*
 * Declares the program object, which owns the window registry and the speech engine factory and
 * answers the shell's requests by window name through that registry.
 */
#pragma once

#include "app/WindowRegistry.h"
#include "speech/SpeechEngine.h"
#include "ui/AppShell.h"

namespace wm {

class Form1;

// The running main program: its long-lived windows and what they ask of it.
class Program : public AppShell {
public:
    explicit Program(SpeechEngineFactory speechEngine);
    ~Program() override;

    WindowRegistry& windows() { return windows_; }
    // Unlike Window, this never loads the main window: it returns null when the window is not
    // loaded.
    Form1* form1() const;

    QWidget* Window(const QString& name) override;
    void ShowWindow(const QString& name) override;
    void ShowHelp(HelpOrder order) override;
    void ShowResult(const QString& address) override;
    void PopupMainMenu(const QPoint& at) override;
    bool IsCTRLPressed() const override;
    void LoadMainWindows() override;
    void Exit() override;

private:
    void registerWindows();

    SpeechEngineFactory speechEngine_;
    WindowRegistry windows_;
};

}  // namespace wm
