#pragma once

#include "speech/SpeechEngine.h"
#include "ui/BorderlessWindow.h"
#include "windows/SpeakButtons.h"

#include <QTimer>

#include <functional>
#include <memory>

class QMenu;
class QPlainTextEdit;

namespace wm {

class AppShell;
class CommandButton;
class HotkeyFlow;
class HotkeyPlatform;
class FlatControl;
class LoadingIndicator;
class MyVoice;
class ProgressBar;

class WebView;
class dx8_keyboard_mouse;

// The main dictionary window and the program's hub: it shows result pages,
// speaks the selected part of a result, and owns the main menu, the tray
// icon, the input engine, the speech control and the program's timers.
class Form1 : public BorderlessWindow {
    Q_OBJECT
public:
    // Makes the hotkey look-up's way to the desktop and the other windows,
    // for this window.
    using HotkeyPlatformFactory = std::function<std::unique_ptr<HotkeyPlatform>(Form1&)>;

    // The least height, in pixels, the window is made on a low screen.
    static constexpr int kSmallestHeight = 260;

    Form1(AppShell& shell, SpeechEngineFactory speechEngine, const HotkeyPlatformFactory& hotkeyPlatform,
          QWidget* parent = nullptr);
    ~Form1() override;

    // The hotkey flow's state, read here under the names other windows know:
    // the text of the last copy gesture, and left Ctrl held alone.
    QString txt() const;
    bool isCTRLpressed() const;

    QMenu* mnmenu() const { return menu_; }
    WebView* WebBrowser1() const { return resultView_; }
    WebView* WebBrowser2() const { return updateView_; }
    MyVoice* MyVoice1() const { return voice_; }
    dx8_keyboard_mouse* dx8_keyboard_mouse1() const { return input_; }
    CommandButton* CommandButton1(int index) const { return speakButtons_->Button(index); }
    ProgressBar* ProgressBar1() const { return speakButtons_->Bar(); }
    LoadingIndicator* loading() const { return loading_; }
    QPlainTextEdit* Text1() const { return text1_; }
    bool autoCheckPending() const { return autoCheckPending_; }
    HotkeyFlow* hotkeys() const { return flow_; }

    static QString FirstResultAddress();

    void ApplyColor();
    void CheckVersion(const QString& txt, bool Noalert);
    void CheckForUpdates();      // the menu's manual check
    void StartAutomaticCheck();  // Timer5
    void OpenMenu(const QPoint& at);
    void HandleTrayMessage(int message);

public slots:
    // Shows this window, navigates the result view and takes the focus.
    void ShowResult(const QString& address);
    void ClickSpeakButton(int index);

signals:
    // The window is being unloaded: the program ends.
    void unloading();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The constructor's parts, in the order it runs them.
    void buildTitleBar();
    void buildControls(SpeechEngineFactory speechEngine);
    void buildMenu();
    void load();
    void wireResultView();
    void wireUpdateCheck();
    void wireHotkeys(const HotkeyPlatformFactory& hotkeyPlatform);

    AppShell& shell_;
    QMenu* menu_ = nullptr;
    ClickLabel* title_ = nullptr;
    ClickLabel* menuLabel_ = nullptr;
    WebView* resultView_;
    WebView* updateView_;
    FlatControl* frame_;
    LoadingIndicator* loading_;
    SpeakButtons* speakButtons_;
    QPlainTextEdit* text1_;
    MyVoice* voice_;
    dx8_keyboard_mouse* input_;
    QTimer timer1_;
    QTimer timer5_;
    std::unique_ptr<HotkeyPlatform> hotkeyPlatform_;
    HotkeyFlow* flow_ = nullptr;
    bool autoCheckPending_ = false;
    bool updatePageFailed_ = false;  // the update view's current navigation failed
    bool unloaded_ = false;
};

}  // namespace wm
