/*
 * Drives speech requests from the interface thread either to a sound device or into a wave file.
 * For a device, Speak starts a worker thread that renders the segments into a shared SpeechStream,
 * while a SpeechPlayback on this thread drains it into the sound server; the playback's signals
 * become StartStream, Word, VoiceChange, EndStream and AudioFailed. Each new request first goes
 * through purge, which stops the old playback, cancels and joins the worker, and emits EndStream
 * only for a stream whose start was reported. An open wave file takes precedence: its speech is
 * rendered synchronously and its events are replayed afterwards through the event queue.
 */
#include "platform/espeak/EspeakEngine.h"

#include "platform/espeak/EspeakVoices.h"
#include "platform/espeak/SpeechMarkup.h"
#include "platform/espeak/SpeechPlayback.h"
#include "platform/espeak/SpeechStream.h"
#include "speech/SpeechError.h"

namespace wm {

EspeakEngine::EspeakEngine() : format_(*SaftFormatByNumber(22))
{
    // Both checks share espeak-ng's one-time start; an engine without voices would have no valid
    // voice token, so it refuses to exist.
    if (!StartEspeak() || EspeakVoiceList().isEmpty()) {
        throw SpeechError{
            QStringLiteral("The espeak-ng speech synthesizer could not be started (are its voice data installed?)")};
    }
    // A failed Connect is not fatal here: Outputs stays empty, the engine has no device, and
    // RefreshAudioOutputs can try again later.
    server_ = new PulseServer(this);
    server_->Connect();
    // Like a new voice object: the system's default output.
    const QList<AudioOutput> outputs = server_->Outputs();
    // Outputs puts the server's default sink first, so this picks the default device.
    if (!outputs.isEmpty()) {
        device_ = outputs.first();
        hasDevice_ = true;
    }
    // Identities and descriptions are kept together, so a renamed device counts as a change just
    // like an added or removed one.
    knownOutputs_ = GetAudioOutputIds() + GetAudioOutputs();
    connect(server_, &PulseServer::OutputsChanged, this, &EspeakEngine::outputsChanged);
}

void EspeakEngine::outputsChanged()
{
    // A server that went away takes the speech with it; the playing stream
    // notices at its next tick, a paused one only here.
    if (playback_) {
        playback_->CheckOutput();
    }
    const QStringList outputs = GetAudioOutputIds() + GetAudioOutputs();
    // Only a real difference is passed on; every sink event starts a new listing, even when the
    // list comes back the same.
    if (outputs != knownOutputs_) {
        knownOutputs_ = outputs;
        emit AudioOutputsChanged();
    }
}

void EspeakEngine::RefreshAudioOutputs()
{
    // Without a connection (no server at start, or it went away), look for
    // one again; a server that is not there answers at once.
    server_->Connect();
    // Runs the same comparison, so a server that answers now emits AudioOutputsChanged once its
    // list differs from the last one seen.
    outputsChanged();
}

EspeakEngine::~EspeakEngine()
{
    // Cancelling first wakes a worker that is waiting for room in the stream; joining without it
    // could block for good.
    if (stream_) {
        stream_->Cancel();
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    // The playback goes last, once no thread writes into its stream any more.
    playback_.reset();
}

QStringList EspeakEngine::GetVoices()
{
    QStringList descriptions;
    // Descriptions come in EspeakVoiceList order, so position i here is voice token i for
    // SetVoice.
    for (const EspeakVoice& voice : EspeakVoiceList()) {
        descriptions.append(voice.description);
    }
    return descriptions;
}

QStringList EspeakEngine::GetAudioOutputs()
{
    QStringList descriptions;
    for (const AudioOutput& output : server_->Outputs()) {
        descriptions.append(output.description);
    }
    return descriptions;
}

QStringList EspeakEngine::GetAudioOutputIds()
{
    QStringList ids;
    // Listed in the same order as GetAudioOutputs, so index i names the same device in both while
    // the server's list stays unchanged.
    for (const AudioOutput& output : server_->Outputs()) {
        ids.append(QString::fromUtf8(output.id));
    }
    return ids;
}

void EspeakEngine::SetVoice(int token)
{
    // A token is an index into the cached voice list, whose order never changes for the life of
    // the process.
    if (token < 0 || token >= EspeakVoiceList().size()) {
        throw SpeechError{QStringLiteral("There is no voice number %1").arg(token)};
    }
    voice_ = token;
}

int EspeakEngine::VoiceForLanguage(const QString& language)
{
    return FindVoiceByLanguage(language);
}

void EspeakEngine::SetAudioOutput(int token)
{
    const QList<AudioOutput> devices = server_->Outputs();
    // The token is a position in the current Outputs order, default first; it is resolved to a
    // device at once, so a later reordering does not change the chosen device.
    if (token < 0 || token >= devices.size()) {
        throw SpeechError{devices.isEmpty() ? QStringLiteral("No audio output device is available")
                                            : QStringLiteral("There is no audio output number %1").arg(token)};
    }
    // Speech already playing keeps its stream; later speech uses this device.
    device_ = devices.at(token);
    hasDevice_ = true;
}

void EspeakEngine::SetOutputFormat(int formatNumber)
{
    // An unknown number leaves the current format untouched.
    const SaftFormat* format = SaftFormatByNumber(formatNumber);
    if (!format) {
        throw SpeechError{QStringLiteral("Unknown audio format %1").arg(formatNumber)};
    }
    format_ = *format;
}

void EspeakEngine::SetRate(int rate)
{
    if (rate < -10 || rate > 10) {
        throw SpeechError{QStringLiteral("The rate must lie between -10 and 10")};
    }
    rate_ = rate;
}

void EspeakEngine::SetVolume(int volume)
{
    if (volume < 0 || volume > 100) {
        throw SpeechError{QStringLiteral("The volume must lie between 0 and 100")};
    }
    volume_ = volume;
}

RenderSettings EspeakEngine::settings() const
{
    // Returned by value: the worker gets its own copy, so changing voice, rate or volume during
    // speech only affects the next request.
    return RenderSettings{voice_, rate_, volume_};
}

void EspeakEngine::queue(std::function<void()> emitter)
{
    // Posting through the event loop delivers the signal after the current call has returned, so a
    // listener never runs inside Speak or purge.
    QMetaObject::invokeMethod(this, std::move(emitter), Qt::QueuedConnection);
}

void EspeakEngine::purge()
{
    // Taken before stream_ is reset below.
    const bool hadStream = stream_ != nullptr || streamOpen_;
    if (playback_) {
        const bool finished = playback_->IsFinished();
        playback_->Stop();
        // Disconnecting keeps any later signal of the old playback from reaching this engine.
        playback_->disconnect(this);
        // It may be in the middle of raising an event.
        playback_.release()->deleteLater();
        // A playback that had already finished has reported its end, so no second EndStream is
        // queued for it.
        if (finished) {
            streamOpen_ = false;
        }
    }
    if (stream_) {
        // The worker ends within one piece, also when it waits for its turn
        // at the synthesizer or for room in the stream.
        stream_->Cancel();
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    stream_.reset();
    // EndStream is owed only when StartStream was raised for this stream and nothing has reported
    // its end; purging mid-sentence queues one EndStream, purging after Finished queues none.
    if (hadStream && streamOpen_) {
        streamOpen_ = false;
        queue([this] { emit EndStream(); });
    }
}

void EspeakEngine::Speak(const QString& text, int flags)
{
    // Purging before the null check lets a request with null text and this flag do nothing but
    // stop speech.
    if (flags & kSpeakPurgeBeforeSpeak) {
        purge();
    }
    if (text.isNull()) {
        return;
    }
    // Explicit flags win, otherwise a leading '<' decides: "<voice>hi" with flags 0 is parsed as
    // markup, while the same text with kSpeakIsNotXml is spoken as plain text.
    const bool markup = (flags & kSpeakIsXml) || (!(flags & kSpeakIsNotXml) && text.startsWith(u'<'));
    const QList<SpeechSegment> segments = ParseSpeechMarkup(text, markup);
    // While a wave file is open, every request goes there and no sound device is needed.
    if (wave_.IsOpen()) {
        speakToFile(segments);
        return;
    }
    std::shared_ptr<PulseConnection> connection = server_->Connection();
    // hasDevice_ is false before any output was found and after OpenWaveFile, so once a wave file
    // is closed, speech needs SetAudioOutput again.
    if (!hasDevice_ || !connection) {
        throw SpeechError{QStringLiteral("No audio output device is available")};
    }
    // One request plays at a time: a new one replaces what is playing.
    purge();
    // Shared by worker and playback; each holds its own pointer, so the stream outlives purge
    // resetting stream_.
    auto stream = std::make_shared<SpeechStream>(format_);
    stream_ = stream;
    const RenderSettings render = settings();
    // The worker captures copies of the segments and settings, so it reads nothing that the engine
    // can change.
    worker_ = std::thread([stream, segments, render] {
        RenderSpeech(
            segments, render, &stream->cancel,
            [&](const int16_t* samples, int count, double gain) { stream->AppendSamples(samples, count, gain); },
            [&](const RenderEvent& event) { stream->AddEvent(event); }, [&] { stream->WaitForRoom(); });
        // Marks the stream complete once rendering returns, whether it ran through or was
        // cancelled.
        stream->Finish();
    });
    // paused_ is passed on, so speech requested while paused starts out paused.
    playback_ = std::make_unique<SpeechPlayback>(std::move(connection), device_.id, stream, paused_);
    SpeechPlayback* playback = playback_.get();
    connect(playback, &SpeechPlayback::Started, this, [this] {
        // Set before StartStream, so purge knows an EndStream is owed.
        streamOpen_ = true;
        emit StartStream();
    });
    connect(playback, &SpeechPlayback::FirstAudio, this, &EspeakEngine::AudioStarted);
    connect(playback, &SpeechPlayback::Event, this, &EspeakEngine::playbackEvent);
    connect(playback, &SpeechPlayback::Finished, this, [this] {
        streamOpen_ = false;
        emit EndStream();
    });
    connect(playback, &SpeechPlayback::Failed, this, [this](const QString& description) {
        // The renderer would wait for room that never comes.
        if (stream_) {
            stream_->Cancel();
        }
        streamOpen_ = false;
        // EndStream comes before AudioFailed, so listeners see the stream closed before the error.
        emit EndStream();
        emit AudioFailed(description);
    });
}

void EspeakEngine::playbackEvent(const RenderEvent& event)
{
    // Every event that is not a word is reported as a voice change with its description.
    if (event.type == RenderEvent::Word) {
        emit Word(event.pos, event.length);
    } else {
        emit VoiceChange(event.description);
    }
}

void EspeakEngine::speakToFile(const QList<SpeechSegment>& segments)
{
    // Converts from espeak-ng's fixed rate to the file's format; one converter serves the whole
    // request, so interpolation carries across pieces.
    PcmConverter converter(kEspeakSampleRate, wave_.Format());
    QList<RenderEvent> events;
    QByteArray chunk;
    // Rendered here on the calling thread, with no cancel flag and no wait for room, so Speak
    // returns only after the whole text is in the file.
    RenderSpeech(
        segments, settings(), nullptr,
        [&](const int16_t* samples, int count, double gain) {
            // The chunk is reused for each piece and emptied first, because Convert appends.
            chunk.clear();
            converter.Convert(samples, count, gain, &chunk);
            wave_.Write(chunk);
        },
        [&](const RenderEvent& event) { events.append(event); });
    // Collected events are replayed later, so listeners get StartStream, the words and EndStream
    // in order, after Speak has returned.
    queue([this, events] {
        emit StartStream();
        for (const RenderEvent& event : events) {
            playbackEvent(event);
        }
        emit EndStream();
    });
}

void EspeakEngine::Pause()
{
    // Remembered so that the next request's playback starts paused too.
    paused_ = true;
    if (playback_) {
        playback_->Pause();
    }
}

void EspeakEngine::Resume()
{
    paused_ = false;
    if (playback_) {
        playback_->Resume();
    }
}

void EspeakEngine::OpenWaveFile(const QString& path, int formatNumber)
{
    // The format is checked before opening, so an unknown number leaves any open file as it is.
    const SaftFormat* format = SaftFormatByNumber(formatNumber);
    if (!format) {
        throw SpeechError{QStringLiteral("Unknown audio format %1").arg(formatNumber)};
    }
    if (!wave_.Open(path, *format)) {
        throw SpeechError{QStringLiteral("The file \"%1\" cannot be created").arg(path)};
    }
    // From here until SetAudioOutput, Speak writes to the file or, once the file is closed, throws
    // for want of a device.
    hasDevice_ = false;
}

void EspeakEngine::CloseWaveFile()
{
    // Taken before Close, for the error message.
    const QString path = wave_.FileName();
    if (!wave_.Close()) {
        throw SpeechError{QStringLiteral("The wave file \"%1\" could not be written completely").arg(path)};
    }
}

bool EspeakEngine::IsPolling() const
{
    return playback_ && playback_->IsTicking();
}

int EspeakEngine::PeakRenderedAheadMs() const
{
    if (!stream_) {
        return 0;
    }
    const SaftFormat& format = stream_->Format();
    // Bytes to milliseconds: 44100 bytes at 22050 frames a second and 2 bytes a frame give
    // 44100000 / 44100 = 1000 ms; the rate is widened to 64 bits before the multiplication.
    return int(stream_->PeakWaitingBytes() * 1000 / (qint64(format.sampleRate) * format.BytesPerFrame()));
}

void EspeakEngine::ReleaseAudio()
{
    purge();
    playback_.reset();
}

SpeechEngineFactory EspeakEngineFactory()
{
    // Each call of the factory builds a new engine, whose constructor may throw SpeechError.
    return [] { return std::unique_ptr<SpeechEngine>(std::make_unique<EspeakEngine>()); };
}

}  // namespace wm
