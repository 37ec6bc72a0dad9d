/*
 * A settings panel that drives a SpeechEngine made by a factory. It mirrors rate and volume into
 * IntegerHolders and sliders, fills the voice, format and audio-output lists, and writes choices
 * to settings only while storing_ is true. Initialize() creates the engine, reads its current
 * state and then applies the stored choices through LoadSpeechSettings(). Engine failures arrive
 * as SpeechError and are caught by attempt(), which shows them only when given a prefix. speak()
 * reloads the settings and may switch to a voice for the text's language unless the user chose
 * one; the loss of every audio output is tracked in noOutput_ and a told-once flag shared by all
 * panels.
 */
#include "speech/MyVoice.h"

#include "controls/MySlider.h"
#include "speech/SaftFormats.h"
#include "speech/SpeechError.h"
#include "ui/MessageBoxes.h"

#include <QComboBox>
#include <QLabel>

#include <cmath>

namespace wm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoOutputText = QStringLiteral("There is no available audio output!");

TextDictionaries& textDictionaries()
{
    // A function-local static shared by every MyVoice; SetTextDictionaries replaces it for all of
    // them.
    static TextDictionaries dictionaries;
    return dictionaries;
}

// The user has been told that speech has no audio output; told again only
// after an output has come and gone.
bool g_toldNoOutput = false;

// Runs one step; a failure shows `prefix` + its description when a prefix is given.
template <typename Step>
bool attempt(Step&& step, const QString& prefix = QString(), const QString& suffix = QString())
{
    try {
        step();
        return true;
    } catch (const SpeechError& error) {
        // Without a prefix a failure is silent and only the false return tells of it. Only
        // SpeechError is caught; any other exception passes through.
        if (!prefix.isEmpty()) {
            ShowMessageBox(nullptr, QMessageBox::NoIcon, prefix + error.description + suffix);
        }
        return false;
    }
}

// Selects an index the way a list does from code: outside the list is an error.
void selectIndex(QComboBox* list, int index)
{
    if (index < 0 || index >= list->count()) {
        throw SpeechError{QStringLiteral("Invalid property value")};
    }
    // The list's signals are blocked, so its own change handler does not run; each Select* method
    // calls the matching *Selected handler itself.
    const QSignalBlocker block(list);
    list->setCurrentIndex(index);
}

int readOrFail(const SettingsKeys::SpeechNumber& key)
{
    const std::optional<int> value = key.Get();
    if (!value) {
        // A key that yields no value throws; LoadSpeechSettings takes that as the end of the load.
        throw SpeechError{QStringLiteral("Type mismatch")};
    }
    return *value;
}

}  // namespace

MyVoice::MyVoice(QWidget* parent, SpeechEngineFactory factory) : QWidget(parent), factory_(std::move(factory))
{
    // The holders run these handlers only when the value actually changes; the handlers push the
    // new value to the engine and store it.
    rateSldr_.OnChange([this] { rateChanged(); });
    volumeSldr_.OnChange([this] { volumeChanged(); });
    exportTimer_.setInterval(100);
    connect(&exportTimer_, &QTimer::timeout, this, &MyVoice::exportTick);
    // This timer polls for outputs only while none exist; updateOutputWatch() starts and stops it.
    outputWatch_.setInterval(kOutputWatchMs);
    connect(&outputWatch_, &QTimer::timeout, this, &MyVoice::RefreshAudioOutputs);
    buildPanel();
}

MyVoice::~MyVoice()
{
    exportTimer_.stop();
    outputWatch_.stop();
    if (engine_) {
        // Disconnects every engine signal aimed at this panel, so none of the lambdas that capture
        // `this` runs after the panel is gone.
        engine_->disconnect(this);
    }
}

SpeechEngine& MyVoice::engine() const
{
    if (!engine_) {
        // Because every engine() call sits inside attempt(), a missing engine becomes a caught
        // error rather than a null dereference.
        throw SpeechError{QStringLiteral("Object variable not set: the speech engine has not been created")};
    }
    return *engine_;
}

void MyVoice::Initialize()
{
    const QString prefix = QStringLiteral("Error in initialization TTS engine: ") + kCrLf + kCrLf;
    const QString suffix = kCrLf + kCrLf;
    // Each step reports its own failure with the initialization prefix, and the steps after it
    // still run.
    auto step = [&](auto&& body) { attempt(body, prefix, suffix); };

    // 1. Ranges of the holders and sliders.
    rateSldr_.SetRange(-10, 10);
    // The rate holder's -10..10 maps to slider1's 0..20 by adding 10; volume is 0..100 on both the
    // holder and slider2.
    volumeSldr_.SetRange(0, 100);
    slider1_->setMin(0);
    slider1_->setMax(20);
    slider2_->setMin(0);
    slider2_->setMax(100);
    slider1_->setWorkAsSlider(true);
    slider2_->setWorkAsSlider(true);

    // The first assignments below only mirror the engine; the user's stored
    // choices stay in TTS.ini for step 12.
    storing_ = false;
    step([&] {
        if (!factory_) {
            throw SpeechError{QStringLiteral("No speech engine is installed")};
        }
        engine_ = factory_();
        if (!engine_) {
            throw SpeechError{QStringLiteral("The speech engine could not be created")};
        }
        // The engine's signals are connected before any later step, so voice and output events
        // raised during initialization already reach the panel.
        bindEngine();
    });
    step([&] {
        const QStringList voices = engine().GetVoices();
        for (const QString& voice : voices) {
            voiceCB_->addItem(voice);
        }
    });
    step([&] { engine().SetPriority(kPriorityOver); });
    step([&] {
        const QSignalBlocker block(formatCB_);
        for (const SaftFormat& format : SaftFormats()) {
            formatCB_->addItem(format.name, format.number);
        }
        // Index -1 leaves no format selected; formatSelected() does nothing until a real index is
        // set.
        formatCB_->setCurrentIndex(-1);
    });
    step([&] {
        const int rate = engine().Rate();
        const int volume = engine().Volume();
        // SetValue runs rateChanged(), which sends the same rate back to the engine; store()
        // writes nothing because storing_ is false. An engine rate of 3 puts slider1 at 13.
        rateSldr_.SetValue(rate);
        volumeSldr_.SetValue(volume);
        slider1_->setValue(float(rate + 10));
        slider2_->setValue(float(volume));
    });
    step([&] { formatCB_->setEditText(QStringLiteral("SAFT22kHz16BitMono")); });
    step([&] { fillAudioOutputs(); });
    // A fill that finds no outputs still adds a placeholder item, so an empty list means the fill
    // step threw before adding anything.
    if (audioOutputCB_->count() == 0) {
        ShowMessageBox(nullptr, QMessageBox::Critical, kNoOutputText);
    } else if (!noOutput_) {
        step([&] { SelectAudioOutput(0); });
    }
    // Without any output there is nothing to select: a speech request says
    // so, and the list fills itself when an output appears.
    storing_ = true;
    speakFlags_ = kSpeakAsync | kSpeakPurgeBeforeSpeak | kSpeakIsXml;
    // The shown rate is (rate + 10) × 5: -10 shows 0, 0 shows 50 and 10 shows 100.
    rateval_->setText(QString::number((rateSldr_.Value() + 10) * 5));
    volval_->setText(QString::number(volumeSldr_.Value()));
    // storing_ is true again, so each stored value that is applied is written back unchanged.
    LoadSpeechSettings();
    // Settles, once, whether settings from before kept a chosen voice.
    VoiceChosen();
}

void MyVoice::bindEngine()
{
    connect(engine_.get(), &SpeechEngine::StartStream, this, [this] { setSpeechState(true, paused_); });
    connect(engine_.get(), &SpeechEngine::EndStream, this, [this] {
        setSpeechState(false, paused_);
        // Stopp carries true unless the stream ended while paused.
        emit Stopp(!paused_);
    });
    connect(engine_.get(), &SpeechEngine::Word, this, [this](int pos, int length) { emit SpokenPos(pos, length); });
    connect(engine_.get(), &SpeechEngine::AudioOutputsChanged, this, &MyVoice::audioOutputsChanged);
    connect(engine_.get(), &SpeechEngine::AudioFailed, this, &MyVoice::audioFailed);
    connect(engine_.get(), &SpeechEngine::VoiceChange, this, [this](const QString& description) {
        // Only an exact, case-sensitive match of the engine's description selects an item;
        // SelectVoice then stores it as kVoice while storing_ is true.
        const int index = voiceCB_->findText(description, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            attempt([&] { SelectVoice(index); });
        }
    });
}

void MyVoice::LoadSpeechSettings()
{
    try {
        // The steps run in a fixed order: voice, rate, volume, format, output. A missing kFormat,
        // for example, leaves the output as it was.
        SelectVoice(readOrFail(SettingsKeys::kVoice));
        rateSldr_.SetValue(readOrFail(SettingsKeys::kRate));
        slider1_->setValue(float(rateSldr_.Value() + 10));
        volumeSldr_.SetValue(readOrFail(SettingsKeys::kVolume));
        slider2_->setValue(float(volumeSldr_.Value()));
        SelectFormat(readOrFail(SettingsKeys::kFormat));
        bool fallBack = false;
        // storedAudioOutput throws when kAudio is missing, which ends the load here.
        const int audio = storedAudioOutput(&fallBack);
        if (noOutput_) {
            // Nothing to select; speak tells the user.
        } else if (fallBack) {
            // The stored device is gone, so the default output speaks without being stored; the
            // saved device id stays for when that device returns.
            applyAudioOutput(0, false);
        } else {
            SelectAudioOutput(audio);
        }
    } catch (const SpeechError&) {
        // The first failing step ends the load; the steps before it stay applied.
    }
}

void MyVoice::SelectVoice(int index)
{
    selectIndex(voiceCB_, index);
    voiceSelected();
}

void MyVoice::SelectFormat(int index)
{
    selectIndex(formatCB_, index);
    formatSelected();
}

void MyVoice::SelectAudioOutput(int index)
{
    selectIndex(audioOutputCB_, index);
    audioOutputSelected();
}

bool MyVoice::VoiceChosen() const
{
    // When the key is absent, the value is derived from kVoice once and written, so later calls
    // only read it.
    if (const std::optional<bool> chosen = SettingsKeys::kVoiceChosen.Find()) {
        return *chosen;
    }
    // Settings from before the voice followed the text: a voice other than
    // the first was the user's pick.
    const std::optional<int> voice = SettingsKeys::kVoice.Get();
    const bool picked = voice && *voice != 0;
    SettingsKeys::kVoiceChosen.Set(picked);
    return picked;
}

void MyVoice::ChooseVoice(int index)
{
    attempt([&] { SelectVoice(index); });
    // The choice is marked as the user's even when the selection failed.
    SettingsKeys::kVoiceChosen.Set(true);
}

void MyVoice::SetTextDictionaries(TextDictionaries dictionaries)
{
    textDictionaries() = std::move(dictionaries);
}

void MyVoice::followTextLanguage(const QString& text)
{
    // Cleared for every text, so a voice picked for an earlier text is not applied again by
    // mistake.
    textVoice_ = -1;
    // A voice the user chose always wins, and no language detection runs.
    if (!engine_ || VoiceChosen()) {
        return;
    }
    const QString language = LanguageCode(DecideTextLanguage(text, textDictionaries()));
    int index = -1;
    attempt([&] { index = engine_->VoiceForLanguage(language); });
    // No voice of that language: the stored voice reads it.
    if (index < 0 || index >= voiceCB_->count()) {
        return;
    }
    textVoice_ = index;
    applyTextVoice();
}

void MyVoice::applyTextVoice()
{
    // Nothing happens when the engine is missing, the index is outside the list or the voice is
    // already current.
    if (!engine_ || textVoice_ < 0 || textVoice_ >= voiceCB_->count() || textVoice_ == voiceCB_->currentIndex()) {
        return;
    }
    if (attempt([&] { engine_->SetVoice(textVoice_); })) {
        // Shown, not stored: the next text decides again.
        const QSignalBlocker block(voiceCB_);
        voiceCB_->setCurrentIndex(textVoice_);
    }
}

void MyVoice::store(const SettingsKeys::SpeechNumber& key, int value)
{
    if (storing_) {
        key.Set(value);
    }
}

void MyVoice::voiceSelected()
{
    const int index = voiceCB_->currentIndex();
    attempt([&] {
        engine().GetVoices();
        engine().SetVoice(index);
    });
    // The index is stored even when the engine refused the voice.
    store(SettingsKeys::kVoice, index);
}

void MyVoice::formatSelected()
{
    const int index = formatCB_->currentIndex();
    if (index < 0) {
        return;
    }
    // The item data is the format number from SaftFormats and goes to the engine; the setting
    // keeps the list index.
    attempt([&] { engine().SetOutputFormat(formatCB_->itemData(index).toInt()); }, QStringLiteral("Set format error: "));
    store(SettingsKeys::kFormat, index);
}

void MyVoice::audioOutputSelected()
{
    const int index = audioOutputCB_->currentIndex();
    attempt(
        [&] {
            engine().GetAudioOutputs();
            engine().SetAudioOutput(index);
        },
        QStringLiteral("Set audio output error: "));
    // The output format is applied again after every change of output.
    formatSelected();
    store(SettingsKeys::kAudio, index);
    storeAudioDevice(index);
}

void MyVoice::storeAudioDevice(int index)
{
    // The first item is the system's default output, whichever device that
    // is; any other choice is kept by the device's identity.
    if (storing_ && !noOutput_ && index >= 0) {
        // audioIds_.value gives an empty string for an index outside the list, which reads back as
        // "use the stored index".
        SettingsKeys::kAudioDevice.Set(index == 0 ? QString() : audioIds_.value(index));
    }
}

void MyVoice::fillAudioOutputs()
{
    const QStringList outputs = engine().GetAudioOutputs();
    QStringList ids = engine().GetAudioOutputIds();
    // When the ids do not pair one to one with the names, the names serve as ids.
    if (ids.size() != outputs.size()) {
        ids = outputs;
    }
    const QSignalBlocker block(audioOutputCB_);
    audioOutputCB_->clear();
    audioIds_.clear();
    // With no outputs, audioIds_ stays empty, so a stored device id is not found and the default
    // is chosen once outputs return.
    noOutput_ = outputs.isEmpty();
    if (noOutput_) {
        audioOutputCB_->addItem(QStringLiteral("No audio ouput object available"));
        audioOutputCB_->setEnabled(false);
    } else {
        audioOutputCB_->addItems(outputs);
        audioIds_ = ids;
        audioOutputCB_->setEnabled(enabled_);
    }
    updateOutputWatch();
}

void MyVoice::updateOutputWatch()
{
    // Polls only while an engine exists, it has no outputs and the panel is shown.
    const bool watch = engine_ && noOutput_ && isVisible();
    if (watch && !outputWatch_.isActive()) {
        outputWatch_.start();
    } else if (!watch) {
        outputWatch_.stop();
    }
}

int MyVoice::storedAudioOutput(bool* fallBack)
{
    const int index = readOrFail(SettingsKeys::kAudio);
    const QString id = SettingsKeys::kAudioDevice.Get();
    *fallBack = false;
    // An empty id means the default output or settings without device ids, so the stored index is
    // used as is; kAudio 2 with no id gives 2.
    if (id.isEmpty()) {
        return index;
    }
    // A found id gives the device's current position, which can differ from the stored index after
    // devices are reordered.
    const int found = int(audioIds_.indexOf(id));
    if (found < 0) {
        *fallBack = true;  // the chosen device is gone: the default speaks
        return 0;
    }
    return found;
}

void MyVoice::applyAudioOutput(int index, bool storeChoice)
{
    {
        const QSignalBlocker block(audioOutputCB_);
        // Signals are blocked so audioOutputSelected() does not run; this path sets the engine
        // directly and stores only on request.
        audioOutputCB_->setCurrentIndex(index);
    }
    attempt([&] { engine().SetAudioOutput(index); });
    const int format = formatCB_->currentIndex();
    if (format >= 0) {
        attempt([&] { engine().SetOutputFormat(formatCB_->itemData(format).toInt()); });
    }
    if (storeChoice) {
        store(SettingsKeys::kAudio, index);
        storeAudioDevice(index);
    }
}

void MyVoice::applyStoredAudioOutput(bool report)
{
    if (noOutput_ || !engine_) {
        return;
    }
    bool fallBack = false;
    int index = 0;
    try {
        // A missing kAudio is handled like a vanished device.
        index = storedAudioOutput(&fallBack);
    } catch (const SpeechError&) {
        fallBack = true;
    }
    // A fallback or an index outside the list selects the default output without storing it.
    if (fallBack || index < 0 || index >= audioOutputCB_->count()) {
        applyAudioOutput(0, false);
    } else if (report) {
        // With `report`, errors are shown through SelectAudioOutput's prefix; otherwise the output
        // is applied silently and stored.
        attempt([&] { SelectAudioOutput(index); });
    } else {
        applyAudioOutput(index, true);
    }
}

void MyVoice::ForgetNoOutputNote()
{
    g_toldNoOutput = false;
}

void MyVoice::audioOutputsChanged()
{
    attempt([&] { fillAudioOutputs(); });
    if (!noOutput_) {
        // An output is back, so the next loss of all outputs shows a note again.
        g_toldNoOutput = false;
        applyStoredAudioOutput(false);
    }
}

void MyVoice::audioFailed(const QString& description)
{
    // The speech has ended (Stopp came with the stream's end); one note per
    // loss, and a speech request before an output is back adds none.
    if (!g_toldNoOutput) {
        g_toldNoOutput = true;
        ShowNote(QStringLiteral("Speak Error: ") + description);
    }
}

void MyVoice::rateChanged()
{
    attempt([&] { engine().SetRate(rateSldr_.Value()); });
    rateval_->setText(QString::number((rateSldr_.Value() + 10) * 5));
    store(SettingsKeys::kRate, rateSldr_.Value());
}

void MyVoice::volumeChanged()
{
    attempt([&] { engine().SetVolume(volumeSldr_.Value()); });
    volval_->setText(QString::number(volumeSldr_.Value()));
    store(SettingsKeys::kVolume, volumeSldr_.Value());
}

void MyVoice::sliderMoved(MySlider* slider)
{
    // The slider's float is rounded to an int; slider1 at 13 sets rate 3. A value out of range
    // throws inside attempt() and is dropped silently.
    const int value = int(std::lround(slider->Value()));
    attempt([&] {
        if (slider == slider1_) {
            rateSldr_.SetValue(value - 10);
        } else {
            volumeSldr_.SetValue(value);
        }
    });
}

void MyVoice::RefreshAudioOutputs()
{
    if (engine_) {
        // The engine may answer with AudioOutputsChanged, which refills the list before speaking.
        attempt([&] { engine_->RefreshAudioOutputs(); });
    }
}

void MyVoice::speak(const QString& txt)
{
    // Settings are reloaded before the text's language is checked, so a voice found for the
    // language replaces the stored voice only for this text.
    RefreshAudioOutputs();
    LoadSpeechSettings();
    QString text = txt;
    // Square brackets are removed before language detection and speaking.
    text.remove(u'[').remove(u']');
    followTextLanguage(text);
    // With no outputs the text is not spoken; the note is shown once until an output returns or
    // ForgetNoOutputNote() is called.
    if (engine_ && noOutput_) {
        if (!g_toldNoOutput) {
            g_toldNoOutput = true;
            ShowNote(kNoOutputText);
        }
        return;
    }
    const QString prefix = QStringLiteral("Speak Error: ");
    // A new text replaces whatever this voice speaks, paused or not.
    attempt([&] { engine().Speak(text, speakFlags_); }, prefix);
    // Speak purges what is queued, but a paused engine would stay silent, so it is resumed to play
    // the new text.
    if (paused_) {
        attempt([&] { engine().Resume(); }, prefix);
        setSpeechState(speaking_, false);
    }
}

void MyVoice::StopSpeaking()
{
    stopSpeech(true);
}

void MyVoice::stopSpeech(bool report)
{
    const QString prefix = report ? QStringLiteral("Speak Error: ") : QString();
    // Speaking an empty text with the purge flag ends the current speech; without `report`,
    // failures stay silent.
    attempt([&] { engine().Speak(QString(), kSpeakPurgeBeforeSpeak); }, prefix);
    if (paused_) {
        attempt([&] { engine().Resume(); }, prefix);
    }
    setSpeechState(false, false);
}

void MyVoice::PauseSpeaking()
{
    pauseToggle();
}

void MyVoice::ResumeSpeaking()
{
    pauseToggle();
}

void MyVoice::pauseToggle()
{
    // The state is read from the button's text, so PauseSpeaking and ResumeSpeaking both toggle;
    // calling PauseSpeaking while paused resumes.
    if (pauseBtn_->text() == QLatin1String("Pause")) {
        attempt([&] { engine().Pause(); });
        setSpeechState(speaking_, true);
    } else {
        attempt([&] { engine().Resume(); });
        setSpeechState(speaking_, false);
    }
}

void MyVoice::setSpeechState(bool speaking, bool paused)
{
    speakBtn_->setEnabled(true);
    stopBtn_->setEnabled(speaking);
    pauseBtn_->setEnabled(speaking);
    if (paused) {
        pauseBtn_->setText(QStringLiteral("Resume"));
        emit Pause(true);
    } else {
        pauseBtn_->setText(QStringLiteral("Pause"));
        // Resumee is emitted for every state that is not paused, including a stop.
        emit Resumee(true);
    }
    speaking_ = speaking;
    paused_ = paused;
}

void MyVoice::ResetToDefaults()
{
    using namespace SettingsKeys;
    for (const SpeechNumber* key : {&kVoice, &kRate, &kVolume, &kFormat, &kAudio}) {
        // Every key is reset to its default before the reload, so LoadSpeechSettings applies the
        // defaults and the reload finds no missing key.
        key->Set(key->DefaultValue());
    }
    kAudioDevice.Set(kAudioDevice.DefaultValue());
    kVoiceChosen.Set(kVoiceChosen.DefaultValue());
    LoadSpeechSettings();
}

void MyVoice::textButtonClicked(QLabel* button)
{
    // A disabled label ignores clicks, as a disabled button would.
    if (!button->isEnabled()) {
        return;
    }
    if (button == speakBtn_) {
        speak(QStringLiteral("This is my voice!"));
    } else if (button == command2_) {
        ResetToDefaults();
    } else if (button == pauseBtn_) {
        pauseToggle();
    } else if (button == stopBtn_) {
        // Stopping from the panel's own button shows no error.
        stopSpeech(false);
    }
}

}  // namespace wm
