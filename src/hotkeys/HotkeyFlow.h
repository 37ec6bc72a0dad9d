#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <functional>

namespace wm {

// What the hotkey look-up needs from the program and the desktop.
class HotkeyPlatform {
public:
    virtual ~HotkeyPlatform() = default;
    virtual QString ClipboardText() = 0;
    // Closes a running pick menu and returns once it has ended.
    virtual void ClosePickMenu() = 0;
    // Starts the pick menu program without taking the focus; false when it cannot be started.
    virtual bool StartPickMenu() = 0;
    virtual void ProcessEvents() = 0;
    virtual QSize ScreenSize() = 0;  // pixels
    // The pop-up dictionary: shown, or shown and asked to look `text` up.
    virtual void ShowLookup() = 0;
    virtual void LookUp(const QString& text) = 0;
    // Hides the main dictionary window, then hands the text on.
    virtual void Translate(const QString& text) = 0;
    virtual void Speak(const QString& text) = 0;
    // Adds `word` to My words with the copied text as its sentence, and
    // tells the user how that went.
    virtual void AddToMyWords(const QString& word, const QString& sentence) = 0;
    virtual void HideStartMenu() = 0;
    // Told once per run that the pick menu program cannot be started.
    virtual void ReportPickMenuUnavailable() = 0;
    // Calls `changed` whenever the channel may have been written to (by
    // either program); a platform that cannot tell never calls it.
    virtual void WatchChannel(std::function<void()> changed) = 0;
};

// The main program's side of the hotkey look-up: left Ctrl held with C
// pressed twice copies, starts the pick menu and acts on its choice through
// the settings channel; two taps of left Ctrl show the pop-up dictionary.
// It alone keeps the copied text and whether left Ctrl is held alone; the
// main window and the program read them here.
class HotkeyFlow : public QObject {
    Q_OBJECT
public:
    explicit HotkeyFlow(HotkeyPlatform& platform, QObject* parent = nullptr);

    static constexpr int kMaxDefinitionLength = 24;
    static constexpr int kMaxPolls = 20;

    void HotKeysDown(const QString& hotKeys, int x, int y);
    void HotKeysUp(const QString& hotKeys, int x, int y);
    void GlobalMouseDown(int button, int x, int y);
    void GlobalMouseUp(int button, int x, int y);
    void Timer3Tick();
    // The copy keystroke's second C, or the desktop shortcut that stands
    // for it where the keys cannot be seen: reads the clipboard and starts
    // the pick menu (a text of one character or less closes it instead).
    void SecondCopy();
    // The channel was written to: while polling, the poll runs at once, as
    // at a tick but without counting towards the tick limit.
    void ChannelChanged();

    // The text taken from the clipboard at the last completed copy gesture.
    const QString& txt() const { return txt_; }
    // True from left Ctrl going down with no other key until it is released
    // or another key goes down: menus and the tray icon stay shut meanwhile.
    bool isCTRLpressed() const { return isCTRLpressed_; }

    QTimer& dblCTRL() { return dblCTRL_; }
    QTimer& Timer3() { return timer3_; }
    int copyCount() const { return copyCount_; }
    bool balloonLaunched() const { return balloonLaunched_; }
    int ctrlTapCount() const { return ctrlTapCount_; }
    int pollCount() const { return pollCount_; }

    // The pick menu's place, in twips, as written to the channel.
    static double LeftTwips(QSize screen);
    static double TopTwips(QSize screen);

private:
    void launch();
    void poll();

    HotkeyPlatform& platform_;
    QString txt_;
    bool isCTRLpressed_ = false;
    qint16 copyCount_ = 0;
    bool balloonLaunched_ = false;
    qint16 ctrlTapCount_ = 0;
    int pollCount_ = 0;
    bool reportedUnavailable_ = false;
    QTimer dblCTRL_;
    QTimer timer3_;
};

}  // namespace wm
