#pragma once

#include "speech/SpeechEngine.h"
#include "ui/BorderlessWindow.h"
#include "windows/SpeakButtons.h"

#include <QTimer>

#include <functional>

class QFileDialog;
class QPlainTextEdit;

namespace wm {

class CommandButton;
class FlatControl;
class MyVoice;
class ProgressBar;

class WebView;

// The text-to-speech window: a text box read aloud by the speech control,
// with the control's settings panel, speak / pause / stop buttons, a
// progress bar, the home site's banner and a link to better voices. The word
// being spoken is selected in the text box. The text can also be saved as a
// wave file.
class tts : public BorderlessWindow {
    Q_OBJECT
public:
    // The least height, in pixels, the window is made on a low screen.
    static constexpr int kSmallestHeight = 320;

    // Asks where to save a wave file; an empty answer cancels.
    using SaveFileChooser = std::function<QString(QWidget* parent)>;

    explicit tts(SpeechEngineFactory speechEngine, QWidget* parent = nullptr);

    // The save dialog of the wave export (it adds ".wav" to a bare name).
    static QFileDialog* NewWaveFileDialog(QWidget* parent);
    static QString BannerAddress();
    static QString VoicesAddress();

    // Shows the window and reads `txt` aloud (used by the hotkey look-up).
    void speak(const QString& txt);
    void ApplyColor();
    void ClickButton(int index);

    // Saves the text box's text as a wave file chosen by the user; while an
    // export runs, the same action cancels it.
    void ExportToWav();
    bool Exporting() const { return exporting_; }
    void setSaveFileChooser(SaveFileChooser chooser) { chooser_ = std::move(chooser); }

    MyVoice* MyVoice1() const { return voice_; }
    QPlainTextEdit* Text1() const { return text1_; }
    WebView* WebBrowser1() const { return banner_; }
    CommandButton* CommandButton1(int index) const { return speakButtons_->Button(index); }
    CommandButton* ExportButton() const { return export_; }
    ProgressBar* ProgressBar1() const { return speakButtons_->Bar(); }
    ClickLabel* Label1() const { return voicesLink_; }
    QTimer* Timer1() { return &timer1_; }

signals:
    // An export ended: `completed` is false when it was cancelled (the
    // unfinished file is removed then).
    void exportFinished(const QString& path, bool completed);

private:
    void setReadingOrder();
    void onSpokenPos(int pos, int length);
    void onStopp();
    void onExportProgress(short percent);
    void onExportComplete();

    MyVoice* voice_;
    QPlainTextEdit* text1_;
    FlatControl* textFrame_;
    FlatControl* bannerFrame_;
    WebView* banner_;
    SpeakButtons* speakButtons_;
    CommandButton* export_;
    ClickLabel* voicesLink_;
    QTimer timer1_;
    SaveFileChooser chooser_;
    bool exporting_ = false;
    bool exportCancelled_ = false;
    QString exportPath_;
};

}  // namespace wm
