/*
 * Tests the MyVoice speech panel against a fake engine that records every call and lets a test
 * fire the engine's stream, word, voice and audio-failure events itself. The tests check which
 * settings are stored, how the panel loads them in order and stops at the first bad value, the
 * Speaking and Paused flags, the host events, and the note given once when no audio output is
 * available. The combo-box index of a format plus 4 is the engine's format number (index 18 gives
 * 22, index 3 gives 7). The rate slider runs 0 to 20 for engine rates -10 to 10. Before each
 * speech request the panel reads the stored choices again, so settings written by another panel
 * take effect.
 */
#include "SpeechTestFixture.h"

#include "controls/MySlider.h"

#include <QComboBox>
#include <QLabel>

using namespace wm;

TEST_F(SpeechControlTest, FirstInitializeAppliesDefaultsAndStoresTheSelections)
{
    ASSERT_FALSE(QFile::exists(SpeechSettingsFilePath()));
    MyVoice& v = make();
    // The fake offers three voices; the format list always holds 36 formats.
    EXPECT_EQ(v.VoiceCB()->count(), 3);
    EXPECT_EQ(v.VoiceCB()->currentIndex(), 0);
    EXPECT_EQ(v.FormatCB()->count(), 36);
    EXPECT_EQ(v.FormatCB()->currentIndex(), 18);
    EXPECT_EQ(v.FormatCB()->currentText(), QStringLiteral("SAFT22kHz16BitMono"));
    EXPECT_EQ(v.AudioOutputCB()->currentIndex(), 0);
    EXPECT_EQ(fake->voice, 0);
    EXPECT_EQ(fake->output, 0);
    EXPECT_EQ(fake->format, 22);
    EXPECT_EQ(fake->priority, kPriorityOver);
    // The default speak flags, 11, appear again as "Speak 11" in the recorded calls.
    EXPECT_EQ(v.SpeakFlags(), 11);
    EXPECT_EQ(v.RateSldr().Value(), 0);
    EXPECT_EQ(v.VolumeSldr().Value(), 100);
    // Slider 10 is engine rate 0; the caption is (rate + 10) × 5, so "50".
    EXPECT_EQ(v.MySlider1()->Value(), 10.0f);
    EXPECT_EQ(v.MySlider2()->Value(), 100.0f);
    EXPECT_EQ(v.Rateval()->text(), QStringLiteral("50"));
    EXPECT_EQ(v.Volval()->text(), QStringLiteral("100"));
    EXPECT_EQ(stored("Voice_"), QStringLiteral("0"));
    EXPECT_EQ(stored("Format_"), QStringLiteral("18"));
    EXPECT_EQ(stored("Audio_"), QStringLiteral("0"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST_F(SpeechControlTest, StoredChoicesSurviveInitialize)
{
    store("Voice_", QStringLiteral("2"));
    // " 5 " is accepted with its spaces trimmed, and stored back as "5".
    store("Rate_", QStringLiteral(" 5 "));
    store("Volume_", QStringLiteral("40"));
    store("Format_", QStringLiteral("35"));
    store("Audio_", QStringLiteral("1"));
    // The fake starts at rate 3 and volume 90, so seeing 5 and 40 proves the stored values were
    // applied.
    MyVoice& v = make([](FakeSpeechEngine& e) {
        e.rate = 3;
        e.volume = 90;
    });
    EXPECT_EQ(fake->voice, 2);
    EXPECT_EQ(fake->rate, 5);
    EXPECT_EQ(fake->volume, 40);
    // Stored format index 35 gives engine format 39.
    EXPECT_EQ(fake->format, 39);
    EXPECT_EQ(fake->output, 1);
    // Rate 5 shows as (5 + 10) × 5 = 75.
    EXPECT_EQ(v.Rateval()->text(), QStringLiteral("75"));
    EXPECT_EQ(stored("Rate_"), QStringLiteral("5"));
    EXPECT_EQ(stored("Volume_"), QStringLiteral("40"));
    EXPECT_EQ(stored("Audio_"), QStringLiteral("1"));
}

struct LoadCase {
    const char* name;
    const char* voice;
    const char* rate;
    const char* volume;
    int expectVoice, expectRate, expectVolume, expectFormat;
};

// Each case starts from a loaded state and then loads a second set of values.
class LoadSettingsTest : public SpeechControlTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadSettingsTest, StopsAtTheFirstFailingStep)
{
    const LoadCase& c = GetParam();
    // LoadSpeechSettings applies voice, rate, volume and format in that order and stops at the
    // first value that is not a number or is out of range; everything after keeps its earlier
    // value.
    MyVoice& v = make();
    // Previous state: voice 1, rate 4, volume 60, format 3.
    store("Voice_", QStringLiteral("1"));
    store("Rate_", QStringLiteral("4"));
    store("Volume_", QStringLiteral("60"));
    store("Format_", QStringLiteral("3"));
    v.LoadSpeechSettings();
    // Loading format index 3 first gives engine format 7; later cases that keep 7 stopped before
    // the format step.
    ASSERT_EQ(fake->format, 7);
    store("Format_", QStringLiteral("0"));
    store("Voice_", QString::fromLatin1(c.voice));
    store("Rate_", QString::fromLatin1(c.rate));
    store("Volume_", QString::fromLatin1(c.volume));
    v.LoadSpeechSettings();
    EXPECT_EQ(fake->voice, c.expectVoice);
    EXPECT_EQ(fake->rate, c.expectRate);
    EXPECT_EQ(v.MySlider1()->Value(), float(c.expectRate + 10));
    EXPECT_EQ(fake->volume, c.expectVolume);
    EXPECT_EQ(fake->format, c.expectFormat);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadSettingsTest,
                         testing::Values(LoadCase{"VoiceOutsideTheList", "7", "0", "100", 1, 4, 60, 7},
                                         LoadCase{"VoiceNotANumber", "x", "0", "100", 1, 4, 60, 7},
                                         LoadCase{"RateNotANumber", "2", "abc", "100", 2, 4, 60, 7},
                                         LoadCase{"RateEmptyUsesDefault", "2", "", "100", 2, 0, 100, 4},
                                         LoadCase{"RateOutsideItsRange", "0", "11", "100", 0, 4, 60, 7},
                                         LoadCase{"VolumeOutsideItsRange", "0", "-3", "101", 0, -3, 60, 7},
                                         LoadCase{"AllValid", "2", "-10", "0", 2, -10, 0, 4}),
                         [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST_F(SpeechControlTest, LoadBeforeInitializeDoesNothing)
{
    store("Rate_", QStringLiteral("5"));
    // The second argument leaves the panel uninitialized; loading then changes nothing and shows
    // no box.
    MyVoice& v = make({}, false);
    v.LoadSpeechSettings();
    EXPECT_EQ(v.RateSldr().Value(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SpeechControlTest, NoAudioOutputStartsQuietlyAndSpeakTellsOnce)
{
    MyVoice& v = make([](FakeSpeechEngine& e) { e.ChangeOutputs({}); });
    ASSERT_EQ(v.AudioOutputCB()->count(), 1);
    // With no outputs the list holds one disabled placeholder item, and nothing is shown at
    // start-up.
    EXPECT_EQ(v.AudioOutputCB()->itemText(0), QStringLiteral("No audio ouput object available"));
    EXPECT_FALSE(v.AudioOutputCB()->isEnabled());
    EXPECT_FALSE(v.HasAudioOutput());
    EXPECT_TRUE(messages.isEmpty()) << "a box at start-up: " << messages.join(u'|').toStdString();
    v.LoadSpeechSettings();  // as when the panel is shown
    v.speak(QStringLiteral("hello"));
    v.speak(QStringLiteral("again"));
    // Two requests without an output give one note and no Speak call to the engine.
    EXPECT_EQ(notes, QStringList{QStringLiteral("There is no available audio output!")});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(fake->Take().filter(QStringLiteral("Speak ")).isEmpty());

    // An output appears: the list fills itself and speech goes there.
    fake->ChangeOutputs({{QStringLiteral("Speakers"), QStringLiteral("speakers-id")}});
    EXPECT_TRUE(v.AudioOutputCB()->isEnabled());
    EXPECT_EQ(v.AudioOutputCB()->currentText(), QStringLiteral("Speakers"));
    EXPECT_EQ(fake->output, 0);
    v.speak(QStringLiteral("heard"));
    EXPECT_TRUE(fake->Take().contains(QStringLiteral("Speak 11 [heard]")));

    // It goes away again: the next request tells the user again, once.
    fake->ChangeOutputs({});
    v.speak(QStringLiteral("x"));
    v.speak(QStringLiteral("y"));
    // Losing the output again clears the "already told" state, so two more requests add exactly
    // one note.
    EXPECT_EQ(notes.size(), 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST_F(SpeechControlTest, ThePanelLooksForAnOutputWhileItShowsWithoutOne)
{
    MyVoice& v = make([](FakeSpeechEngine& e) { e.ChangeOutputs({}); });
    // The panel polls for outputs only while it is visible and has none.
    EXPECT_FALSE(v.IsWatchingForOutput()) << "nobody sees the panel";
    v.resize(300, 100);
    v.show();
    EXPECT_TRUE(v.IsWatchingForOutput());
    v.hide();
    EXPECT_FALSE(v.IsWatchingForOutput());
    v.show();
    const int before = fake->refreshes;
    // The system gets an output; the next look finds it without a speech request.
    fake->onRefresh = [this] { fake->ChangeOutputs({{QStringLiteral("Speakers"), QStringLiteral("speakers-id")}}); };
    ASSERT_TRUE(wmtest::WaitFor([&] { return v.HasAudioOutput(); }, std::chrono::milliseconds(3 * MyVoice::kOutputWatchMs)));
    EXPECT_GT(fake->refreshes, before);
    EXPECT_TRUE(v.AudioOutputCB()->isEnabled());
    EXPECT_EQ(v.AudioOutputCB()->currentText(), QStringLiteral("Speakers"));
    EXPECT_EQ(fake->output, 0);
    EXPECT_FALSE(v.IsWatchingForOutput()) << "it goes on looking with an output there";
    // The output goes away while the panel shows: it looks again.
    fake->onRefresh = {};
    fake->ChangeOutputs({});
    // Losing the output while visible disables the list and restarts polling, without a box or a
    // note.
    EXPECT_FALSE(v.AudioOutputCB()->isEnabled());
    EXPECT_TRUE(v.IsWatchingForOutput());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(notes.isEmpty()) << notes.join(u'|').toStdString();
}

TEST_F(SpeechControlTest, AnOutputLostMidSpeechEndsLikeAStopWithOneNote)
{
    MyVoice& v = make();
    v.speak(QStringLiteral("a long text"));
    // The test fires the stream start itself, then clears the events so only the ending is
    // checked.
    emit fake->StartStream();
    events.clear();
    // The engine ends the stream, then tells why.
    emit fake->EndStream();
    emit fake->AudioFailed(QStringLiteral("The connection to the sound server was lost"));
    // The failure after EndStream ends like a normal stop ("Resumee", "Stopp 1") and adds one
    // note.
    EXPECT_EQ(events, (QStringList{"Resumee", "Stopp 1"}));
    EXPECT_FALSE(v.Speaking());
    EXPECT_FALSE(v.StopBtn()->isEnabled());
    EXPECT_FALSE(v.PauseBtn()->isEnabled());
    EXPECT_EQ(notes, QStringList{QStringLiteral("Speak Error: The connection to the sound server was lost")});
    // The outputs go with the server: speaking now adds no second note.
    fake->ChangeOutputs({});
    v.speak(QStringLiteral("again"));
    // When the outputs disappear after a failure, speaking adds no second note for the same loss.
    EXPECT_EQ(notes.size(), 1) << notes.join(u'|').toStdString();
    // Once an output is back, a new loss is told again.
    fake->ChangeOutputs({{QStringLiteral("Speakers"), QStringLiteral("speakers-id")}});
    // Once an output is back, a new failure is reported again.
    emit fake->AudioFailed(QStringLiteral("gone"));
    EXPECT_EQ(notes.size(), 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST_F(SpeechControlTest, ExportWorksWithoutAnAudioOutput)
{
    MyVoice& v = make([](FakeSpeechEngine& e) { e.ChangeOutputs({}); });
    v.Speak2WaveFile(QStringLiteral("/tmp/out.wav"), QStringLiteral("one\r\ntwo"), false);
    ASSERT_TRUE(wmtest::WaitFor([&] { return !v.IsExporting(); }));
    // Export speaks each line with flags 0 and needs no audio output.
    EXPECT_EQ(fake->Take().filter(QStringLiteral("Speak ")), (QStringList{"Speak 0 [one]", "Speak 0 [two]"}));
    EXPECT_TRUE(v.LastExportWritten());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(notes.isEmpty());
}

TEST_F(SpeechControlTest, EngineThatCannotBeCreatedReportsEachStep)
{
    voice = std::make_unique<MyVoice>(
        nullptr, []() -> std::unique_ptr<SpeechEngine> { throw SpeechError{QStringLiteral("engine missing")}; });
    voice->Initialize();
    ASSERT_FALSE(messages.isEmpty());
    // The error text is wrapped in CR LF pairs; a critical no-output box follows, and the format
    // list is still filled.
    EXPECT_EQ(messages.first(), QStringLiteral("Error in initialization TTS engine: \r\n\r\nengine missing\r\n\r\n"));
    EXPECT_TRUE(messages.contains(QStringLiteral("critical: There is no available audio output!")));
    EXPECT_EQ(voice->FormatCB()->count(), 36);
    messages.clear();
    voice->speak(QStringLiteral("hello"));
    ASSERT_EQ(messages.size(), 1);
    // A later speech request gives exactly one box starting "Speak Error: ".
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Speak Error: ")));
}

TEST_F(SpeechControlTest, SpeakBeforeInitializeReportsASpeakError)
{
    MyVoice& v = make({}, false);
    v.speak(QStringLiteral("hello"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Speak Error: ")));
}

TEST_F(SpeechControlTest, SpeakRemovesBracketsAndPassesTheFlags)
{
    MyVoice& v = make();
    v.speak(QStringLiteral("a [b] c[[d]]"));
    // Every "[" and "]" is removed; the text is not otherwise changed, so "c[[d]]" becomes "cd".
    EXPECT_TRUE(fake->Take().contains(QStringLiteral("Speak 11 [a b cd]")));
    // Speak alone raises no host event; the events follow the engine's stream events.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SpeechControlTest, SpeakFailureIsReported)
{
    MyVoice& v = make();
    fake->failing.insert(QStringLiteral("Speak"));
    v.speak(QStringLiteral("x"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Speak Error: Speak failed")});
    messages.clear();
    v.StopSpeaking();
    // Stop goes through the engine's Speak call (a purge), so a failing Speak also reports an
    // error on stop.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Speak Error: Speak failed")});
}

TEST_F(SpeechControlTest, StreamEventsDriveTheStateAndTheHostEvents)
{
    MyVoice& v = make();
    emit fake->StartStream();
    EXPECT_TRUE(v.Speaking());
    EXPECT_TRUE(v.PauseBtn()->isEnabled());
    EXPECT_TRUE(v.StopBtn()->isEnabled());
    emit fake->Word(0, 5);
    emit fake->Word(6, 5);
    emit fake->EndStream();
    EXPECT_FALSE(v.Speaking());
    EXPECT_FALSE(v.PauseBtn()->isEnabled());
    // Each stream start raises "Resumee", each word raises "SpokenPos", and the end raises
    // "Resumee" then "Stopp 1".
    EXPECT_EQ(events, (QStringList{"Resumee", "SpokenPos 0 5", "SpokenPos 6 5", "Resumee", "Stopp 1"}));
}

TEST_F(SpeechControlTest, PauseToggleFollowsTheCaption)
{
    MyVoice& v = make();
    emit fake->StartStream();
    events.clear();
    v.PauseSpeaking();
    EXPECT_TRUE(v.Paused());
    EXPECT_EQ(v.PauseBtn()->text(), QStringLiteral("Resume"));
    // PauseSpeaking and ResumeSpeaking both toggle according to the current state, so Pause,
    // Pause, Resume gives paused, running, paused.
    v.PauseSpeaking();  // both operations toggle
    EXPECT_FALSE(v.Paused());
    EXPECT_EQ(v.PauseBtn()->text(), QStringLiteral("Pause"));
    v.ResumeSpeaking();
    EXPECT_TRUE(v.Paused());
    EXPECT_EQ(fake->Take(), (QStringList{"Pause", "Resume", "Pause"}));
    EXPECT_EQ(events, (QStringList{"Pause", "Resumee", "Pause"}));
    // The stream ending while paused: Stopp(false).
    events.clear();
    emit fake->EndStream();
    // An end while paused reports "Pause" and "Stopp 0", and the panel stays paused.
    EXPECT_EQ(events, (QStringList{"Pause", "Stopp 0"}));
    EXPECT_TRUE(v.Paused());
}

TEST_F(SpeechControlTest, SpeakWhilePausedReplacesThePausedText)
{
    MyVoice& v = make();
    emit fake->StartStream();
    v.PauseSpeaking();
    fake->Take();
    events.clear();
    v.speak(QStringLiteral("new text"));
    // Before speaking, the panel reads the voice, format and output again and applies them; then
    // it speaks and resumes the paused engine.
    EXPECT_EQ(fake->Take(), (QStringList{"GetVoices", "SetVoice 0", "SetOutputFormat 22", "GetAudioOutputs",
                                         "SetAudioOutput 0", "SetOutputFormat 22", "Speak 11 [new text]", "Resume"}));
    EXPECT_FALSE(v.Paused());
    EXPECT_EQ(v.PauseBtn()->text(), QStringLiteral("Pause"));
    // The old stream ends, the new one starts and its words are reported.
    emit fake->EndStream();
    emit fake->StartStream();
    emit fake->Word(4, 4);
    // The first "Resumee" comes from the resume inside speak; then the old stream's end and the
    // new stream's start follow.
    EXPECT_EQ(events, (QStringList{"Resumee", "Resumee", "Stopp 1", "Resumee", "SpokenPos 4 4"}));
    EXPECT_TRUE(v.Speaking());
}

TEST_F(SpeechControlTest, SpeakWhilePausedWithoutAStreamSpeaksAndResumes)
{
    MyVoice& v = make();
    // The comment pair is (speaking, paused): pausing with no stream sets only paused.
    v.PauseSpeaking();  // (false, false) -> (false, true)
    fake->Take();
    v.speak(QStringLiteral("new"));
    const QStringList calls = fake->Take();
    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(calls.at(calls.size() - 2), QStringLiteral("Speak 11 [new]"));
    // Even with no stream, the new text is followed by a Resume that clears the pause.
    EXPECT_EQ(calls.last(), QStringLiteral("Resume"));
    EXPECT_FALSE(v.Paused());
    events.clear();
    emit fake->StartStream();
    EXPECT_EQ(events, QStringList{"Resumee"});
}

TEST_F(SpeechControlTest, StopWhilePausedPurgesResumesAndRaisesResumee)
{
    MyVoice& v = make();
    emit fake->StartStream();
    v.PauseSpeaking();
    fake->Take();
    events.clear();
    v.StopSpeaking();
    // Stop purges with flags 2 and an empty text, then resumes so the engine is not left paused.
    EXPECT_EQ(fake->Take(), (QStringList{"Speak 2 [null]", "Resume"}));
    EXPECT_FALSE(v.Speaking());
    EXPECT_FALSE(v.Paused());
    emit fake->EndStream();
    EXPECT_EQ(events, (QStringList{"Resumee", "Resumee", "Stopp 1"}));
}

TEST_F(SpeechControlTest, VoiceChangeSelectsTheMatchingVoiceAndStoresIt)
{
    MyVoice& v = make();
    emit fake->VoiceChange(QStringLiteral("Turkish"));
    EXPECT_EQ(v.VoiceCB()->currentIndex(), 1);
    EXPECT_EQ(fake->voice, 1);
    EXPECT_EQ(stored("Voice_"), QStringLiteral("1"));
    // Names must match exactly: different case or an unknown voice leaves the selection as it was.
    emit fake->VoiceChange(QStringLiteral("turkish"));  // case matters
    emit fake->VoiceChange(QStringLiteral("Klingon"));
    EXPECT_EQ(v.VoiceCB()->currentIndex(), 1);
}

TEST_F(SpeechControlTest, RateSliderDrivesTheEngineRateAndCaption)
{
    MyVoice& v = make();
    const struct {
        float slider;
        int rate;
        const char* caption;
    } cases[] = {{0, -10, "0"}, {10, 0, "50"}, {20, 10, "100"}, {13.4f, 3, "65"}};
    for (const auto& c : cases) {
        v.MySlider1()->setValue(c.slider);
        EXPECT_EQ(fake->rate, c.rate) << c.slider;
        EXPECT_EQ(v.Rateval()->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(stored("Rate_"), QString::number(c.rate));
    }
    v.MySlider2()->setValue(37);
    EXPECT_EQ(fake->volume, 37);
    EXPECT_EQ(v.Volval()->text(), QStringLiteral("37"));
    EXPECT_EQ(stored("Volume_"), QStringLiteral("37"));
}

TEST_F(SpeechControlTest, HolderRejectsValuesOutsideItsRange)
{
    MyVoice& v = make();
    // The rate must stay within -10 to 10 and the volume within 0 to 100; out-of-range values
    // throw and the engine is not touched.
    EXPECT_THROW(v.RateSldr().SetValue(11), SpeechError);
    EXPECT_THROW(v.VolumeSldr().SetValue(-1), SpeechError);
    EXPECT_EQ(fake->rate, 0);
}

TEST_F(SpeechControlTest, FormatAndOutputFailuresAreReportedAndTheIndexIsStillStored)
{
    MyVoice& v = make();
    fake->failing = {QStringLiteral("SetOutputFormat"), QStringLiteral("SetAudioOutput")};
    // Selecting an output also applies the format again, so both failures are reported, the
    // output's first.
    v.SelectAudioOutput(1);
    EXPECT_EQ(messages,
              (QStringList{"Set audio output error: SetAudioOutput failed", "Set format error: SetOutputFormat failed"}));
    EXPECT_EQ(stored("Audio_"), QStringLiteral("1"));
    EXPECT_EQ(stored("Format_"), QStringLiteral("18"));
    // Valid format indexes are 0 to 35.
    EXPECT_THROW(v.SelectFormat(36), SpeechError);
}

TEST_F(SpeechControlTest, ResetToDefaultsStoresAndAppliesTheDefaults)
{
    MyVoice& v = make();
    v.SelectVoice(2);
    v.MySlider1()->setValue(2);
    v.SelectFormat(0);
    v.SelectAudioOutput(1);
    v.ResetToDefaults();
    EXPECT_EQ(stored("Voice_"), QStringLiteral("0"));
    EXPECT_EQ(stored("Rate_"), QStringLiteral("0"));
    EXPECT_EQ(stored("Volume_"), QStringLiteral("100"));
    EXPECT_EQ(stored("Format_"), QStringLiteral("18"));
    EXPECT_EQ(stored("Audio_"), QStringLiteral("0"));
    // The default output has no device id, so the stored id is empty.
    EXPECT_EQ(stored("AudioDevice_"), QString());
    EXPECT_EQ(fake->voice, 0);
    EXPECT_EQ(fake->rate, 0);
    EXPECT_EQ(fake->format, 22);
    EXPECT_EQ(fake->output, 0);
}

TEST_F(SpeechControlTest, AnotherInstanceSeesTheChoiceAtItsNextSpeech)
{
    MyVoice& first = make();
    FakeSpeechEngine* firstEngine = fake;
    // The second panel's factory points the fixture's fake at its own engine; the first engine was
    // saved beforehand.
    auto second = std::make_unique<MyVoice>(nullptr, [this] {
        auto engine = std::make_unique<FakeSpeechEngine>();
        fake = engine.get();
        return std::unique_ptr<SpeechEngine>(std::move(engine));
    });
    second->Initialize();
    second->ChooseVoice(1);  // the user's pick in the second panel's list
    second->MySlider1()->setValue(15);
    first.speak(QStringLiteral("hi"));
    EXPECT_EQ(firstEngine->voice, 1);
    // Slider 15 stored by the second panel is rate 5, which the first panel applies at its next
    // speech.
    EXPECT_EQ(firstEngine->rate, 5);
}

TEST_F(SpeechControlTest, TheChosenOutputIsKeptByItsIdentity)
{
    MyVoice& v = make();
    v.SelectAudioOutput(1);
    EXPECT_EQ(stored("Audio_"), QStringLiteral("1"));
    EXPECT_EQ(stored("AudioDevice_"), QStringLiteral("headphones-id"));
    // Index 0 stands for the system default, so choosing it clears the stored device id.
    v.SelectAudioOutput(0);  // the first item is "the default", whichever device that is
    EXPECT_EQ(stored("AudioDevice_"), QString());
    v.SelectAudioOutput(1);

    struct Step {
        const char* what;
        QList<QPair<QString, QString>> devices;
        int listIndex;  // selected in the list and given to the engine
        const char* storedIndex;
    };
    const QPair<QString, QString> speakers{"Speakers", "speakers-id"};
    const QPair<QString, QString> headphones{"Headphones", "headphones-id"};
    const QPair<QString, QString> hdmi{"HDMI", "hdmi-id"};
    const Step steps[] = {
        {"a device comes before it", {speakers, hdmi, headphones}, 2, "2"},
        {"it is gone: the default speaks, the choice stays", {hdmi, speakers}, 0, "2"},
        {"it is back", {speakers, headphones}, 1, "1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        fake->ChangeOutputs(step.devices);
        EXPECT_EQ(v.AudioOutputCB()->count(), step.devices.size());
        EXPECT_EQ(v.AudioOutputCB()->itemText(0), step.devices.first().first);
        EXPECT_EQ(v.AudioOutputCB()->currentIndex(), step.listIndex);
        EXPECT_EQ(fake->output, step.listIndex);
        EXPECT_EQ(stored("Audio_"), QString::fromLatin1(step.storedIndex));
        EXPECT_EQ(stored("AudioDevice_"), QStringLiteral("headphones-id"));
        // The next speech request reads the same choice.
        v.speak(QStringLiteral("x"));
        // A speech request reads the stored choice again and gives the engine the same index the
        // list shows.
        EXPECT_EQ(fake->output, step.listIndex);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(notes.isEmpty());
}

TEST_F(SpeechControlTest, AStoredDeviceMissingAtStartFallsBackToTheDefaultQuietly)
{
    store("Audio_", QStringLiteral("1"));
    store("AudioDevice_", QStringLiteral("usb-headset-id"));
    MyVoice& v = make();
    // An unknown stored id at start falls back to index 0 quietly, and the id is kept for when the
    // device returns.
    EXPECT_EQ(v.AudioOutputCB()->currentIndex(), 0);
    EXPECT_EQ(fake->output, 0);
    EXPECT_EQ(stored("AudioDevice_"), QStringLiteral("usb-headset-id"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}
