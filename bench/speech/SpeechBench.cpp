// Speech figures: the time from a speech request to the first sound handed
// to the audio device, and synthesis speed as a multiple of real time, in
// English and Turkish. The start-latency figures need a sound server
// (source scripts/start-test-audio.sh first); without one they are skipped.
#include "EspeakEngine.h"
#include "EspeakVoices.h"
#include "SpeechMarkup.h"
#include "SpeechRenderer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kEnglish = QStringLiteral(
    "The speech engine reads this paragraph aloud. It has several sentences of ordinary length, "
    "with commas, numbers like 1984 and 3.14, and a question at the end: does it sound right?");
const QString kTurkish = QStringLiteral(
    "Konuşma motoru bu paragrafı yüksek sesle okur. Virgüller, 1984 ve 3,14 gibi sayılar ve sonunda "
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
