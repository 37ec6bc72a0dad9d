#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QLabel;

namespace wm {

// Opens an address of the pick menu: web and mail addresses in the desktop's
// browser, anything else (the built-in site) through the main program beside
// this one, started with the address.
void OpenFromPickMenu(const QString& address);

// The pick menu window: three entries (definition, translation, speech) near
// the middle of the screen, and for a copied text of several words a fourth,
// "Add to my words", under them with the text's words to pick from. The
// entry or word the user presses is reported through the channel keys;
// closing it any other way reports "unload". A countdown closes it after
// nine seconds unless the pointer rests over it.
class Balloon : public QWidget {
    Q_OBJECT
public:
    // Reads and writes a key of the channel; the settings file's section
    // "BalloonMessage" by default.
    using ChannelRead = std::function<QString(const QString& key)>;
    using ChannelWrite = std::function<void(const QString& key, const QString& value)>;
    // Opens the home-site link's address (OpenFromPickMenu by default).
    using OpenAddress = std::function<void(const QString& address)>;

    explicit Balloon(ChannelRead read = {}, ChannelWrite write = {}, OpenAddress open = {});

    // The start: placement, channel reset, shape and countdown. The window
    // is shown afterwards by the caller.
    void Load();

    // Made ahead of need: the window exists unmapped and without a caption
    // (so nothing finds it by its caption), its first look is drawn, and no
    // timer runs. Load and show it when it is wanted.
    void Standby();

    int hoverIndex() const { return hoverIndex_; }
    int countdownStep() const { return countdownStep_; }
    QString countdownText() const;
    bool countdownRunning() const { return timer1_.isActive(); }

    QWidget* entry(int index) const { return label1_[std::size_t(index)]; }
    QLabel* homeLink() const { return label2_; }
    QLabel* closePicture() const { return image1_; }
    // The words offered for My words (none for a text of one word), and the
    // control of each; the one under the pointer (-1 for none).
    const QStringList& words() const { return words_; }
    QWidget* wordEntry(int index) const;
    int hotWord() const { return hotWord_; }

    // What the entries, the home-site link and the close picture do when
    // pressed (by the pointer or through a screen reader).
    void Choose(int index);
    void ChooseWord(int index);
    void OpenHomeSite();
    void CloseWithoutChoice();

    // The handlers of the countdown (every second) and the pointer watch
    // (every 100 ms).
    void CountdownTick();
    void Watch();

signals:
    // The window has closed; the program ends.
    void Closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void writeStartKeys();
    void showPicture(int index);
    void setLinkUnderlined(bool on);
    void waitAndClose();
    // The words' entry: its controls laid out under the three entries, the
    // window grown to hold them.
    void layOutWords();
    void setHotWord(int index);

    ChannelRead read_;
    ChannelWrite write_;
    OpenAddress open_;
    // Before the controls: a screen reader may ask about them as they are made.
    QStringList words_;
    std::vector<QLabel*> wordLabels_;
    std::array<QPixmap, 4> pictures_;
    std::array<QWidget*, 3> label1_{};
    QLabel* label2_;
    QLabel* image1_;
    QLabel* label3_;
    int wordsTop_ = 0;  // the words' panel: top and height, 0 high without words
    int wordsHeight_ = 0;
    QPixmap wordsPanel_;
    int hotWord_ = -1;
    QTimer timer1_;
    QTimer timer2_;
    int hoverIndex_ = 3;
    int countdownStep_ = 0;
    QWidget* leftDownOn_ = nullptr;  // the link or close picture the left button went down on
    bool ending_ = false;
    bool startWritesPending_ = false;
    // In a Wayland session the X server knows where the pointer is only
    // while it is over an X11 window; elsewhere its last place there stays.
    bool pointerStaleOffXWindows_ = false;
};

}  // namespace wm
