/*
 * Tests the espeak speech engine directly: voice listing and lookup by language, the rate table,
 * PCM format conversion, and speech rendered into wave files. The FileSpeech fixture builds a
 * fresh engine for each call, records every event in arrival order, speaks into a temporary wave
 * file and then measures that file. Word positions are checked as UTF-16 offsets into the whole
 * input text, markup included, so they index the caller's QString directly. The expected events
 * arrive only after Speak and CloseWaveFile return, and say() checks this.
 */
#include "platform/espeak/EspeakEngine.h"
#include "TestSupport.h"
#include "WaveFileCheck.h"
#include "platform/espeak/EspeakVoices.h"
#include "platform/espeak/PcmConverter.h"
#include "platform/espeak/SpeechRenderer.h"
#include "speech/SpeechError.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace wm;

namespace {

// A reported word as its start offset and length, compared as a pair so whole event lists can be
// checked with one EXPECT_EQ.
struct Word {
    int pos, length;
    bool operator==(const Word& o) const { return pos == o.pos && length == o.length; }
};
// Lets gtest print a failing Word as (pos,length) and not as raw bytes.
std::ostream& operator<<(std::ostream& os, const Word& w)
{
    return os << '(' << w.pos << ',' << w.length << ')';
}

// Speaks into a wave file and collects the events the engine raises after.
class FileSpeech : public testing::Test {
protected:
    // What one say() call observed: word events, voice-change names, the names of all events in
    // arrival order, and the measured wave file.
    struct Result {
        std::vector<Word> words;
        QStringList voiceChanges;
        QStringList order;
        WaveInfo wave;
    };

    // The defaults are markup on, 22 kHz 16-bit mono, voice 0, rate 0 and full volume, so a test
    // passes only what it varies.
    Result say(const QString& text, int flags = kSpeakIsXml, const char* format = "SAFT22kHz16BitMono", int voice = 0,
               int rate = 0, int volume = 100)
    {
        EspeakEngine engine;
        engine.SetVoice(voice);
        engine.SetRate(rate);
        engine.SetVolume(volume);
        Result result;
        QObject::connect(&engine, &SpeechEngine::StartStream, [&] { result.order.append("start"); });
        QObject::connect(&engine, &SpeechEngine::EndStream, [&] { result.order.append("end"); });
        QObject::connect(&engine, &SpeechEngine::Word, [&](int pos, int length) {
            result.words.push_back({pos, length});
            result.order.append("word");
        });
        QObject::connect(&engine, &SpeechEngine::VoiceChange, [&](const QString& name) {
            result.voiceChanges.append(name);
            result.order.append("voice");
        });
        const QString path = dir.filePath(QStringLiteral("speech.wav"));
        // The format is looked up by name and its engine number passed on; an unknown name would
        // dereference an empty result.
        engine.OpenWaveFile(path, SaftFormatByName(QString::fromLatin1(format))->number);
        engine.Speak(text, flags);
        engine.CloseWaveFile();
        // Nothing may have been delivered yet: the events are queued and only arrive while the
        // loop runs inside WaitFor.
        EXPECT_TRUE(result.order.isEmpty()) << "events must come after the call";
        // Waits up to 5 s for the end of the stream, so every word and voice event has arrived
        // before the result is read.
        wmtest::WaitFor([&] { return result.order.contains("end"); }, std::chrono::milliseconds(5000));
        result.wave = ReadWave(path);
        return result;
    }

    // Each test gets its own folder; say() overwrites speech.wav in it on every call.
    QTemporaryDir dir;
};

}  // namespace

TEST(EspeakVoicesTest, EnglishComesFirstAndTheOrderIsStable)
{
    EspeakEngine engine;
    const QStringList voices = engine.GetVoices();
    // Over 50 voices, the first English (Great Britain), the same order from a second engine, and
    // no two descriptions alike, so a description can stand for a voice.
    ASSERT_GT(voices.size(), 50);
    EXPECT_EQ(voices.first(), QStringLiteral("English (Great Britain)"));
    EXPECT_TRUE(voices.contains(QStringLiteral("Turkish")));
    EXPECT_EQ(EspeakEngine().GetVoices(), voices);
    EXPECT_EQ(voices.size(), QSet<QString>(voices.begin(), voices.end()).size()) << "descriptions identify voices";
    // FindVoiceByLanguage takes a hexadecimal language id ("41F", "409") or a short code ("tr"),
    // and gives -1 for an id it cannot place.
    EXPECT_EQ(voices.at(FindVoiceByLanguage(QStringLiteral("41F"))), QStringLiteral("Turkish"));
    EXPECT_EQ(voices.at(FindVoiceByLanguage(QStringLiteral("tr"))), QStringLiteral("Turkish"));
    EXPECT_TRUE(voices.at(FindVoiceByLanguage(QStringLiteral("409"))).startsWith(QStringLiteral("English")));
    EXPECT_EQ(FindVoiceByLanguage(QStringLiteral("FFFF")), -1);
}

TEST(EspeakVoicesTest, TheVoiceOfATextsLanguage)
{
    EspeakEngine engine;
    const QStringList voices = engine.GetVoices();
    ASSERT_GE(engine.VoiceForLanguage(QStringLiteral("tr")), 0);
    EXPECT_EQ(voices.at(engine.VoiceForLanguage(QStringLiteral("tr"))), QStringLiteral("Turkish"));
    // "en" picks index 0, the first matching voice in list order, and not some other English
    // variant.
    EXPECT_EQ(engine.VoiceForLanguage(QStringLiteral("en")), 0) << "the first voice, English (Great Britain)";
    EXPECT_EQ(engine.VoiceForLanguage(QStringLiteral("xx")), -1);
}

TEST(EspeakRateTest, StepsAreAFactorOfTheTenthRootOfThree)
{
    // Each step multiplies 175 words per minute by the tenth root of three, rounded: step -5 is
    // 175 / √3 = 101.04, so 101. Step -10 would be 58.3 and step 10 would be 525, so both are
    // clamped to espeak's range of 80 to 450.
    EXPECT_EQ(EspeakWordsPerMinute(0), 175);
    EXPECT_EQ(EspeakWordsPerMinute(1), 195);  // 175 * 3^0.1
    EXPECT_EQ(EspeakWordsPerMinute(-5), 101);
    EXPECT_EQ(EspeakWordsPerMinute(-10), 80);  // 58 is below espeak's range
    EXPECT_EQ(EspeakWordsPerMinute(10), 450);  // 525 is above it
}

TEST(PcmConverterTest, ConvertsRateChannelsAndSampleSize)
{
    // A 0.1 s ramp at 22050 Hz, with sample i holding i * 10, so any interpolated value can be
    // predicted.
    std::vector<int16_t> ramp(2205);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = int16_t(i * 10);
    const struct {
        const char* format;
        int bytes;
    } cases[] = {
        {"SAFT22kHz16BitMono", 2205 * 2},  {"SAFT44kHz16BitStereo", 4409 * 4}, {"SAFT8kHz8BitMono", 800},
        {"SAFT11kHz8BitStereo", 1103 * 2}, {"SAFT48kHz16BitMono", 4800 * 2},
    };
    for (const auto& c : cases) {
        const SaftFormat& format = *SaftFormatByName(QString::fromLatin1(c.format));
        PcmConverter converter(22050, format);
        QByteArray out;
        // In uneven blocks: the result must not depend on them.
        converter.Convert(ramp.data(), 1000, 1.0, &out);
        converter.Convert(ramp.data() + 1000, 7, 1.0, &out);
        converter.Convert(ramp.data() + 1007, 1198, 1.0, &out);
        // A slack of three frames allows for rounding at the ends of the stream.
        EXPECT_NEAR(out.size(), c.bytes, 3 * format.BytesPerFrame()) << c.format;
        if (format.bits == 16 && format.sampleRate == 44100) {
            // Interpolated between neighbours, both channels the same.
            const auto* s = reinterpret_cast<const int16_t*>(out.constData());
            // At double the rate, output frame 2001 falls on input position 1000.5, halfway
            // between 10000 and 10010, so 10005 is expected in both the left and right channels.
            EXPECT_EQ(s[std::ptrdiff_t{2} * 2001], 10005);
            EXPECT_EQ(s[2 * 2001 + 1], 10005);
        }
    }
    PcmConverter eight(22050, *SaftFormatByName(QStringLiteral("SAFT22kHz8BitMono")));
    const int16_t values[] = {0, 32767, -32768, 256};
    QByteArray out;
    eight.Convert(values, 4, 1.0, &out);
    // Four 16-bit samples give four 8-bit output bytes at the same rate, covering zero, both
    // extremes and a small positive value.
    EXPECT_EQ(out, QByteArray::fromHex("80ff0081"));
    out.clear();
    PcmConverter half(22050, *SaftFormatByName(QStringLiteral("SAFT22kHz16BitMono")));
    half.Convert(values, 2, 0.5, &out);
    // A volume factor of 0.5 on 32767 gives 16383.5, and the test expects this rounded up to
    // 16384.
    EXPECT_EQ(reinterpret_cast<const int16_t*>(out.constData())[1], 16384);
}

TEST_F(FileSpeech, EnglishWordPositions)
{
    const Result r = say(QStringLiteral("Hello brave new world. Second one."));
    // Offsets count from the start of the text and the punctuation is left out: "world" is (16,5),
    // not (16,6) with the full stop.
    EXPECT_EQ(r.words, (std::vector<Word>{{0, 5}, {6, 5}, {12, 3}, {16, 5}, {23, 6}, {30, 3}}));
    EXPECT_EQ(r.order.first(), "start");
    EXPECT_EQ(r.order.last(), "end");
}

TEST_F(FileSpeech, TurkishWordPositionsCountUtf16Units)
{
    const int turkish = FindVoiceByName(QStringLiteral("Turkish"));
    const Result r = say(QStringLiteral("Merhaba dünya, nasılsın? Çok güzel."), kSpeakIsXml, "SAFT22kHz16BitMono", turkish);
    // Each Turkish letter is one UTF-16 unit, so "Çok" starts at 25 after "nasılsın?" and a space.
    EXPECT_EQ(r.words, (std::vector<Word>{{0, 7}, {8, 5}, {15, 8}, {25, 3}, {29, 5}}));
}

TEST_F(FileSpeech, PositionsBeyondACharacterOutsideTheBasicPlane)
{
    // The emoji takes two UTF-16 units.
    const Result r = say(QStringLiteral("one \U0001F600 two"), kSpeakIsNotXml);
    ASSERT_FALSE(r.words.empty());
    EXPECT_EQ(r.words.front(), (Word{0, 3}));
    // "two" starts at 7 because the emoji takes units 4 and 5, and the space takes unit 6.
    EXPECT_EQ(r.words.back(), (Word{7, 3}));
}

TEST_F(FileSpeech, WaveFilesInSeveralFormats)
{
    const char* formats[] = {"SAFT8kHz8BitMono",    "SAFT11kHz16BitStereo", "SAFT22kHz16BitMono",
                             "SAFT44kHz8BitStereo", "SAFT48kHz16BitStereo", "SAFT12kHz8BitMono"};
    double seconds = 0;
    for (const char* name : formats) {
        const SaftFormat& f = *SaftFormatByName(QString::fromLatin1(name));
        const Result r = say(QStringLiteral("The quick brown fox jumps over the lazy dog."), kSpeakIsXml, name);
        const WaveInfo& w = r.wave;
        ASSERT_TRUE(w.valid) << name;
        EXPECT_EQ(w.sampleRate, f.sampleRate) << name;
        EXPECT_EQ(w.channels, f.channels) << name;
        EXPECT_EQ(w.bits, f.bits) << name;
        EXPECT_EQ(w.blockAlign, f.BytesPerFrame()) << name;
        EXPECT_EQ(w.byteRate, f.sampleRate * f.BytesPerFrame()) << name;
        // A quiet or empty file fails here even if the header is right.
        EXPECT_GT(w.rms, 0.02) << name << " should hold sound";
        if (seconds == 0)
            seconds = w.seconds;
        // The duration must match the first format's within 20 ms, so resampling must keep the
        // length of the speech.
        EXPECT_NEAR(w.seconds, seconds, 0.02) << name << ": the same speech in every format";
    }
    // A plausible length for one English sentence: more than 1.5 s and less than 5 s.
    EXPECT_GT(seconds, 1.5);
    EXPECT_LT(seconds, 5.0);
}

TEST_F(FileSpeech, VoiceSwitchInMarkup)
{
    const Result r = say(QStringLiteral("Good morning. <voice required=\"Name=Turkish\">Günaydın</voice> "
                                        "<voice required=\"Language=407\">Guten Morgen</voice>"));
    // A voice can be switched by name or by language id; the expectation is that id 407 gives the
    // voice described as "German".
    EXPECT_EQ(r.voiceChanges, (QStringList{"Turkish", "German"}));
    // Offsets include the markup: "Günaydın" is at 45 because "Good morning. " takes 14 units and
    // the opening voice tag takes 31.
    EXPECT_EQ(r.words, (std::vector<Word>{{0, 4}, {5, 7}, {45, 8}, {93, 5}, {99, 6}}));
    // The switch is announced before the words spoken in that voice.
    EXPECT_EQ(r.order.indexOf("voice"), 3);
}

// Text that does not parse as markup is spoken as plain text with positions in the raw string; the
// unclosed voice element changes no voice but is still heard.
TEST_F(FileSpeech, MalformedMarkupIsSpokenAsText)
{
    const Result plain = say(QStringLiteral("if a < b then stop"));
    // The "<" is not a word: "b" is at 7, after "a <".
    EXPECT_EQ(plain.words, (std::vector<Word>{{0, 2}, {3, 1}, {7, 1}, {9, 4}, {14, 4}}));
    const Result unclosed = say(QStringLiteral("<voice required=\"Name=Turkish\">merhaba"));
    EXPECT_FALSE(unclosed.words.empty());
    EXPECT_TRUE(unclosed.voiceChanges.isEmpty());
    EXPECT_GT(unclosed.wave.rms, 0.02);
}

TEST_F(FileSpeech, MarkupChangesRateVolumeAndSilence)
{
    const QString words = QStringLiteral("one two three four five six");
    const Result normal = say(words);
    const Result fast = say(QStringLiteral("<rate absspeed=\"8\">") + words + QStringLiteral("</rate>"));
    const Result quiet = say(QStringLiteral("<volume level=\"25\">") + words + QStringLiteral("</volume>"));
    const Result pause = say(QStringLiteral("one two three<silence msec=\"1000\"/> four five six"));
    const Result spelt = say(QStringLiteral("<spell>abc</spell>"));
    // An absolute speed of 8 must make the speech at least 30% shorter, a level of 25 must give a
    // quarter of the RMS (±0.03), and a 1000 ms silence must add more than 0.8 s.
    EXPECT_LT(fast.wave.seconds, normal.wave.seconds * 0.7);
    EXPECT_NEAR(quiet.wave.rms / normal.wave.rms, 0.25, 0.03);
    EXPECT_GT(pause.wave.seconds, normal.wave.seconds + 0.8);
    // Spelled letters are reported one at a time, starting after the 7-unit "<spell>" tag.
    EXPECT_EQ(spelt.words, (std::vector<Word>{{7, 1}, {8, 1}, {9, 1}}));
    // Bookmarks and unknown elements are skipped, their content spoken.
    const Result marked = say(QStringLiteral("one <bookmark mark=\"x\"/><foo>two</foo>"));
    // "two" is at 29: 4 units for "one ", 20 for the empty bookmark element and 5 for "<foo>".
    EXPECT_EQ(marked.words, (std::vector<Word>{{0, 3}, {29, 3}}));
}

TEST_F(FileSpeech, EngineRateAndVolume)
{
    const QString words = QStringLiteral("one two three four five six seven");
    const Result slow = say(words, kSpeakIsXml, "SAFT22kHz16BitMono", 0, -5);
    const Result normal = say(words);
    const Result fast = say(words, kSpeakIsXml, "SAFT22kHz16BitMono", 0, 5);
    const Result half = say(words, kSpeakIsXml, "SAFT22kHz16BitMono", 0, 0, 50);
    const Result silent = say(words, kSpeakIsXml, "SAFT22kHz16BitMono", 0, 0, 0);
    // Rate -5 must take at least 1.3 times as long as rate 0, and rate 5 at most 0.8 times as
    // long.
    EXPECT_GT(slow.wave.seconds, normal.wave.seconds * 1.3);
    EXPECT_LT(fast.wave.seconds, normal.wave.seconds * 0.8);
    EXPECT_NEAR(half.wave.rms / normal.wave.rms, 0.5, 0.03);
    // Volume 0 must give exact digital silence, not only a low level.
    EXPECT_EQ(silent.wave.rms, 0.0);
}

TEST_F(FileSpeech, FileThatCannotBeCreatedIsAnError)
{
    EspeakEngine engine;
    // Both a path in a missing folder and an unknown format number (3) must throw SpeechError from
    // OpenWaveFile.
    EXPECT_THROW(engine.OpenWaveFile(QStringLiteral("/no/such/folder/x.wav"), 22), SpeechError);
    EXPECT_THROW(engine.OpenWaveFile(dir.filePath("x.wav"), 3), SpeechError);
}
