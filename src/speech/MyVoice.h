#pragma once

#include "controls/PropertyBag.h"
#include "core/SettingsKeys.h"
#include "speech/IntegerHolder.h"
#include "speech/SpeechEngine.h"
#include "speech/TextLanguage.h"
#include "ui/Colour.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;

namespace wm {

class FlatControl;
class MySlider;

// The speech control: drives a text-to-speech engine (voices, formats,
// outputs, rate, volume, speaking, pausing, stopping, wave export), keeps the
// choices in TTS.ini and shows them as a small settings panel.
class MyVoice : public QWidget {
    Q_OBJECT
public:
    // `factory` creates the engine when the host calls Initialize.
    explicit MyVoice(QWidget* parent = nullptr, SpeechEngineFactory factory = {});
    ~MyVoice() override;

    // Creates the engine, fills the lists and applies the stored settings.
    void Initialize();
    void LoadSpeechSettings();
    void speak(const QString& txt);
    void StopSpeaking();
    void PauseSpeaking();
    void ResumeSpeaking();
    void ResetToDefaults();

    // Wave export: one line of `txt` per tick of a 100 ms timer. `append` has
    // no effect: the file is always created anew.
    void Speak2WaveFile(const QString& Flename, const QString& txt, bool append);
    void Speak2WaveFileCancel();
    bool IsExporting() const { return exportTimer_.isActive(); }
    // Whether the last export reached its file whole: false when the file
    // could not be created or a line or the file's completion failed.
    bool LastExportWritten() const { return !exportFailed_; }

    bool WritetoFileCancel = false;
    bool WritetoFileContinue = false;

    // Panel appearance, kept with the host's layout.
    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor colour);
    OleColor ForeColor() const { return foreColor_; }
    void setForeColor(OleColor colour);
    bool PanelEnabled() const { return enabled_; }
    void setPanelEnabled(bool on);
    QVariantMap SaveProperties() const;
    void LoadProperties(const QVariantMap& values);
    const ChangedProperties& Changes() const { return changes_; }

    bool Speaking() const { return speaking_; }
    bool Paused() const { return paused_; }
    int SpeakFlags() const { return speakFlags_; }
    SpeechEngine* Engine() const { return engine_.get(); }

    // Panel elements.
    QComboBox* VoiceCB() const { return voiceCB_; }
    QComboBox* FormatCB() const { return formatCB_; }
    QComboBox* AudioOutputCB() const { return audioOutputCB_; }
    MySlider* MySlider1() const { return slider1_; }
    MySlider* MySlider2() const { return slider2_; }
    IntegerHolder& RateSldr() { return rateSldr_; }
    IntegerHolder& VolumeSldr() { return volumeSldr_; }
    QLabel* Rateval() const { return rateval_; }
    QLabel* Volval() const { return volval_; }
    QLabel* PauseBtn() const { return pauseBtn_; }
    QLabel* StopBtn() const { return stopBtn_; }
    QLabel* SpeakBtn() const { return speakBtn_; }
    QLabel* Command2() const { return command2_; }
    FlatControl* Frame(int number) const;  // FlatControl1 .. FlatControl5
    QLabel* Caption(int number) const;     // Label1 .. Label5

    // The selection handlers, as run when an index is selected.
    void SelectVoice(int index);
    void SelectFormat(int index);
    void SelectAudioOutput(int index);
    // Identities of the AudioOutputCB items (none while it holds the
    // placeholder for "no output").
    const QStringList& AudioOutputIds() const { return audioIds_; }
    bool HasAudioOutput() const { return !noOutput_; }
    // Takes in outputs that came or went since the last look (each speech
    // request, showing the panel and opening the output list do this too,
    // and, while the panel shows and there is no output, a timer).
    void RefreshAudioOutputs();
    // Whether the timer that looks for an output runs.
    bool IsWatchingForOutput() const { return outputWatch_.isActive(); }
    static constexpr int kOutputWatchMs = 2000;
    // The next speech request without an output tells the user again.
    static void ForgetNoOutputNote();

    // Until the user picks a voice in a panel's list, each text is read by
    // the voice of its language (Turkish or English), and the list shows it;
    // after that, the chosen voice reads everything. ResetToDefaults goes back
    // to following the text.
    bool VoiceChosen() const;
    // The user picked this voice in the list.
    void ChooseVoice(int index);
    // The dictionaries that tell a text's language, for every speech control
    // of the program (none: only the Turkish letters tell).
    static void SetTextDictionaries(TextDictionaries dictionaries);

signals:
    void SpokenPos(int pos, int Lenght);
    void Pause(bool Pausee);
    void Resumee(bool Resumeee);
    void Stopp(bool Stoppp);
    void WavetoFileDuration(short percent);
    void WavetoFileComplate();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SpeechEngine& engine() const;
    void buildPanel();
    void layoutPanel();
    void applyBackColour();
    void bindEngine();

    void voiceSelected();
    // Without a chosen voice, the text's language picks the voice.
    void followTextLanguage(const QString& text);
    // The voice the last text picked, again (after the stored one was loaded).
    void applyTextVoice();
    void formatSelected();
    void audioOutputSelected();
    void fillAudioOutputs();
    void audioOutputsChanged();
    void audioFailed(const QString& description);
    // Runs the output watch exactly while the panel shows without an output.
    void updateOutputWatch();
    void storeAudioDevice(int index);
    // The index of the stored choice in the current list; `fallBack` when
    // its device is gone (the index is 0 then).
    int storedAudioOutput(bool* fallBack);
    // Selects the stored choice again; messages only when `report`.
    void applyStoredAudioOutput(bool report);
    // Directs speech to an output without a message.
    void applyAudioOutput(int index, bool storeChoice);
    void rateChanged();
    void volumeChanged();
    void sliderMoved(MySlider* slider);
    void store(const SettingsKeys::SpeechNumber& key, int value);
    void setSpeechState(bool speaking, bool paused);
    void pauseToggle();
    void stopSpeech(bool report);
    void textButtonClicked(QLabel* button);
    void exportTick();

    SpeechEngineFactory factory_;
    std::unique_ptr<SpeechEngine> engine_;
    int speakFlags_ = 0;
    bool speaking_ = false;
    bool paused_ = false;
    bool storing_ = true;
    bool noOutput_ = false;  // the engine offers no audio output
    QStringList audioIds_;
    bool exportFailed_ = false;
    int textVoice_ = -1;  // the voice the last text picked; -1: the stored one reads

    OleColor backColor_ = RGBColour(240, 240, 240);
    OleColor foreColor_ = 0;
    bool enabled_ = true;
    ChangedProperties changes_;

    QLabel* labels_[5] = {};
    FlatControl* frames_[5] = {};
    QComboBox* voiceCB_ = nullptr;
    QComboBox* formatCB_ = nullptr;
    QComboBox* audioOutputCB_ = nullptr;
    MySlider* slider1_ = nullptr;
    MySlider* slider2_ = nullptr;
    QLabel* rateval_ = nullptr;
    QLabel* volval_ = nullptr;
    QLabel* stopBtn_ = nullptr;
    QLabel* pauseBtn_ = nullptr;
    QLabel* speakBtn_ = nullptr;
    QLabel* command2_ = nullptr;
    IntegerHolder rateSldr_;
    IntegerHolder volumeSldr_;

    QTimer exportTimer_;
    QTimer outputWatch_;
    QStringList WaveLines;
    int WaveLineIndex = 0;
};

}  // namespace wm
