// Speech figures: the time from a speech request to the first sound handed
// to the audio device, and synthesis speed as a multiple of real time, in
// English and Turkish; how long one speech control's stop takes while the
// other control's engine renders a long text, how long a short text waits
// for its turn at the synthesizer meanwhile, and how far ahead of the sound
// a long text is rendered. The figures on the device need a sound server
// (source scripts/start-test-audio.sh first); without one they are skipped.
#include "platform/espeak/EspeakEngine.h"
#include "platform/espeak/EspeakVoices.h"
#include "platform/espeak/SpeechMarkup.h"
#include "platform/espeak/SpeechRenderer.h"

#include <benchmark/benchmark.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

const QString kEnglish =
    QStringLiteral("The speech engine reads this paragraph aloud. It has several sentences of ordinary length, "
                   "with commas, numbers like 1984 and 3.14, and a question at the end: does it sound right?");
const QString kTurkish =
    QStringLiteral("Konuşma motoru bu paragrafı yüksek sesle okur. Virgüller, 1984 ve 3,14 gibi sayılar ve sonunda "
                   "bir soru ile sıradan uzunlukta birkaç cümle vardır: doğru mu geliyor?");

int VoiceOf(const QString& name)
{
    return wm::FindVoiceByName(name);
}

void Synthesis(benchmark::State& state, const QString& text, const QString& voice)
{
    const QList<wm::SpeechSegment> segments = wm::ParseSpeechMarkup(text, true);
    wm::RenderSettings settings;
    settings.voice = VoiceOf(voice);
    double audioSeconds = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        qint64 samples = 0;
        wm::RenderSpeech(
            segments, settings, nullptr, [&](const int16_t*, int count, double) { samples += count; },
            [](const wm::RenderEvent&) {});
        audioSeconds += double(samples) / wm::kEspeakSampleRate;
    }
    // Seconds of speech per second of work (wall clock): the multiple of real time.
    state.counters["x_realtime"] = audioSeconds / (clock.nsecsElapsed() / 1e9);
    state.counters["speech_s"] = audioSeconds / double(state.iterations());
}

void StartLatency(benchmark::State& state, const QString& text, const QString& voice)
{
    if (QMediaDevices::audioOutputs().isEmpty()) {
        state.SkipWithError("no audio output (source scripts/start-test-audio.sh first)");
        for (auto _ : state) {
        }
        return;
    }
    wm::EspeakEngine engine;
    engine.SetVoice(VoiceOf(voice));
    engine.SetAudioOutput(0);
    QEventLoop loop;
    QObject::connect(&engine, &wm::EspeakEngine::AudioStarted, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        engine.Speak(text, wm::kSpeakAsync | wm::kSpeakPurgeBeforeSpeak | wm::kSpeakIsXml);
        guard.start(5000);
        loop.exec();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        engine.Speak(QString(), wm::kSpeakPurgeBeforeSpeak);
    }
    engine.ReleaseAudio();
}

// A text that takes many seconds to render whole.
QString LongText()
{
    QString text;
    for (int i = 0; i < 400; ++i) {
        text += QStringLiteral("Sentence number %1 is read aloud by the first window. ").arg(i);
    }
    return text;
}

bool HasOutput(benchmark::State& state)
{
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        return true;
    }
    state.SkipWithError("no audio output (source scripts/start-test-audio.sh first)");
    for (auto _ : state) {
    }
    return false;
}

void WaitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One engine reads a long text; the other starts a sentence and stops it.
void StopWhileTheOtherSpeaks(benchmark::State& state)
{
    if (!HasOutput(state)) {
        return;
    }
    wm::EspeakEngine reading;
    wm::EspeakEngine other;
    reading.SetAudioOutput(0);
    other.SetAudioOutput(0);
    const int flags = wm::kSpeakAsync | wm::kSpeakPurgeBeforeSpeak | wm::kSpeakIsXml;
    reading.Speak(LongText(), flags);
    WaitMs(500);
    for (auto _ : state) {
        other.Speak(kEnglish, flags);
        WaitMs(50);
        QElapsedTimer clock;
        clock.start();
        other.Speak(QString(), wm::kSpeakPurgeBeforeSpeak);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["ahead_ms"] = reading.PeakRenderedAheadMs();
    reading.ReleaseAudio();
    other.ReleaseAudio();
}

// The time a short text waits for its first sound from the synthesizer
// while another thread renders a long text as fast as it can.
void TurnWhileAnotherRenders(benchmark::State& state)
{
    std::atomic<bool> stop{false};
    std::thread busy([&] {
        while (!stop) {
            wm::RenderSpeech(
                wm::ParseSpeechMarkup(LongText(), false), wm::RenderSettings{}, &stop, [](const int16_t*, int, double) {},
                [](const wm::RenderEvent&) {});
        }
    });
    const QList<wm::SpeechSegment> segments = wm::ParseSpeechMarkup(kEnglish, false);
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        QElapsedTimer clock;
        clock.start();
        double firstSound = -1;
        wm::RenderSpeech(
            segments, wm::RenderSettings{}, &cancel,
            [&](const int16_t*, int, double) {
                if (firstSound < 0) {
                    firstSound = clock.nsecsElapsed() / 1e9;
                    cancel = true;
                }
            },
            [](const wm::RenderEvent&) {});
        state.SetIterationTime(firstSound < 0 ? clock.nsecsElapsed() / 1e9 : firstSound);
    }
    stop = true;
    wm::WakeRenderers();
    busy.join();
}

BENCHMARK(StopWhileTheOtherSpeaks)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(TurnWhileAnotherRenders)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Synthesis, English, kEnglish, QStringLiteral("English (Great Britain)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Synthesis, Turkish, kTurkish, QStringLiteral("Turkish"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartLatency, English, kEnglish, QStringLiteral("English (Great Britain)"))
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartLatency, Turkish, kTurkish, QStringLiteral("Turkish"))
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    {
        QCoreApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    // The audio library may abort while static objects are torn down.
    std::fflush(stdout);
    _exit(0);
}
