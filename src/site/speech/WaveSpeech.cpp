/*
 * Renders text through espeak into signed 16-bit samples collected in memory, then writes a
 * 44-byte RIFF/WAVE header for mono PCM at kEspeakSampleRate and appends the samples after it.
 */
#include "site/speech/WaveSpeech.h"

#include "platform/espeak/EspeakVoices.h"
#include "platform/espeak/SpeechMarkup.h"
#include "platform/espeak/SpeechRenderer.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace wm::site {

namespace {

void Put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void Put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

}  // namespace

std::optional<QByteArray> SpeakToWave(const QString& text, const QString& language)
{
    if (!StartEspeak() || EspeakVoiceList().isEmpty())
        return std::nullopt;
    RenderSettings settings;
    // A negative result from the voice lookup falls back to voice 0.
    settings.voice = std::max(0, FindVoiceByLanguage(language));
    QByteArray samples;
    RenderSpeech(
        ParseSpeechMarkup(text, false), settings, nullptr,
        [&samples](const int16_t* data, int count, double gain) {
            for (int i = 0; i < count; ++i) {
                // Each sample is scaled by the renderer's gain, then clamped to the 16-bit range;
                // for example 20000 at gain 2.0 gives 40000, which is written as 32767.
                const auto s = static_cast<qint16>(std::clamp(std::lround(data[i] * gain), -32768L, 32767L));
                char bytes[2];
                qToLittleEndian(s, bytes);
                samples.append(bytes, 2);
            }
        },
        [](const RenderEvent&) {});
    QByteArray wave;
    wave.reserve(44 + samples.size());
    wave.append("RIFF", 4);
    // The RIFF size is the file length minus 8: the 36 header bytes after this field plus the
    // data. For example, 1000 sample bytes give 1036.
    Put32(wave, static_cast<quint32>(36 + samples.size()));
    wave.append("WAVEfmt ", 8);
    Put32(wave, 16);
    Put16(wave, 1);  // PCM
    Put16(wave, 1);  // mono
    Put32(wave, kEspeakSampleRate);
    // Byte rate is the sample rate times 1 channel times 2 bytes; the following fields are block
    // align (2 bytes per frame) and bits per sample (16).
    Put32(wave, kEspeakSampleRate * 2);
    Put16(wave, 2);
    Put16(wave, 16);
    wave.append("data", 4);
    Put32(wave, static_cast<quint32>(samples.size()));
    wave.append(samples);
    return wave;
}

}  // namespace wm::site
