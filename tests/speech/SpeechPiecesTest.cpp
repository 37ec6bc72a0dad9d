// The renderer works in short pieces: where texts are cut, that word
// positions survive the cuts, that silence and render-ahead are bounded, and
// that renderers in two threads take turns and can always be cancelled.
#include "TestSupport.h"
#include "platform/espeak/EspeakVoices.h"
#include "platform/espeak/SpeechRenderer.h"
#include "platform/espeak/SpeechStream.h"
#include "speech/SaftFormats.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <thread>

using namespace wm;
using namespace std::chrono_literals;

namespace {

// Cuts `text` with SplitIntoPieces and checks the pieces as it goes: each must start where the
// previous one ended (the first at 0), none may exceed maxLength, and only an empty text may yield
// a zero-length piece. Returns the piece texts with "~" added to each piece whose `closing` is
// false, which is the form the case table compares against.
QStringList pieceTexts(const QString& text, int maxLength)
{
    QStringList texts;
    int next = 0;
    QString joined;
    for (const TextPiece& piece : SplitIntoPieces(text, maxLength)) {
        EXPECT_EQ(piece.start, next) << "pieces leave a gap or overlap";
        EXPECT_LE(piece.length, maxLength);
        // An empty text still gives one piece of length zero, which is why the table expects {""}
        // for "".
        EXPECT_TRUE(piece.length > 0 || text.isEmpty());
        next = piece.start + piece.length;
        texts << text.mid(piece.start, piece.length) + (piece.closing ? QString() : QStringLiteral("~"));
        joined += text.mid(piece.start, piece.length);
    }
    // The contiguity check alone cannot catch a missing tail; comparing the joined pieces with the
    // whole text also proves that the last piece ends at the end of the text.
    EXPECT_EQ(joined, text);
    return texts;
}

// A text of many sentences that takes a long time to render whole.
QString longText(int sentences)
{
    QString text;
    for (int i = 0; i < sentences; ++i) {
        // Every sentence ends in ". ", so a long text offers a sentence cut roughly every 75
        // characters.
        text += QStringLiteral("Sentence number %1 is read aloud by the speech engine, slowly and clearly. ").arg(i);
    }
    return text;
}

// A callback that ignores every render event, for tests that only look at the audio.
const std::function<void(const RenderEvent&)> kNoEvents = [](const RenderEvent&) {};

}  // namespace

// Cuts fall at sentence ends first, then at clause marks or newlines, then between words, and only
// as a last resort inside a word. A period inside a number such as 3.14 is no sentence end. In the
// last case the emoji is two UTF-16 units at positions 7 and 8, so a cut at 8 would split the
// pair; the first piece therefore stops at 7, and the second holds the 2 units of the emoji plus 6
// letters, 8 units in all.
TEST(SpeechPiecesTest, TextsAreCutAtSentencesThenClausesThenWords)
{
    const struct {
        QString text;
        int max;
        QStringList pieces;  // "~" marks a piece cut inside a clause
    } cases[] = {
        {"Short text.", 20, {"Short text."}},
        {"", 20, {""}},
        {"One two. Three four. Five six seven.", 22, {"One two. Three four.", " Five six seven."}},
        {"Alpha beta, gamma delta epsilon zeta", 20, {"Alpha beta,", " gamma delta~", " epsilon zeta"}},
        {"Pi is 3.14 and e is 2.71 roughly", 16, {"Pi is 3.14 and~", " e is 2.71~", " roughly"}},
        {"Line one\nline two is here", 15, {"Line one\n", "line two is~", " here"}},
        {"abcdefghijklmnopqrstuvwxyz", 10, {"abcdefghij~", "klmnopqrst~", "uvwxyz"}},
        {QStringLiteral("aaaaaaa\U0001F600bbbbbb"), 8, {"aaaaaaa~", QStringLiteral("\U0001F600bbbbbb")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pieceTexts(c.text, c.max), c.pieces) << c.text.toStdString();
    }
}

// The piece length is 100 at rate 0, shrinks for slower rates and grows for faster ones, but never
// falls below 30.
TEST(SpeechPiecesTest, PieceLengthFollowsTheRate)
{
    EXPECT_EQ(MaxPieceLength(0), 100);
    EXPECT_LT(MaxPieceLength(-10), MaxPieceLength(0));
    EXPECT_GT(MaxPieceLength(10), MaxPieceLength(0));
    EXPECT_GE(MaxPieceLength(-10), 30);
}

TEST(SpeechPiecesTest, WordPositionsSurviveTheCuts)
{
    // Words with their own numbers, and a character outside the basic plane
    // to shift UTF-16 positions, across many pieces.
    const QStringList words = QStringLiteral("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo "
                                             "lima mike november oscar papa quebec romeo sierra tango uniform victor "
                                             "whiskey xray yankee zulu")
                                  .split(u' ');
    // Sixty words cycle through the list. Every ninth word ends a sentence and every fourth
    // otherwise ends a clause, so the splitter uses every kind of cut. The emoji before word 30
    // shifts every later UTF-16 position by two.
    QString text;
    QStringList expected;
    for (int i = 0; i < 60; ++i) {
        const QString& word = words[i % words.size()];
        if (i == 30) {
            text += QStringLiteral("\U0001F600 ");
        }
        expected << word;
        text += word + (i % 9 == 8 ? QStringLiteral(". ") : (i % 4 == 3 ? QStringLiteral(", ") : QStringLiteral(" ")));
    }
    // More than three pieces, so word positions have to be carried across several cuts.
    ASSERT_GT(SplitIntoPieces(text, MaxPieceLength(0)).size(), 3);
    QStringList heard;
    qint64 lastSample = -1;
    RenderSpeech(
        ParseSpeechMarkup(text, false), RenderSettings{}, nullptr, [](const int16_t*, int, double) {},
        [&](const RenderEvent& e) {
            if (e.type != RenderEvent::Word)
                return;
            // e.pos and e.length index the original text, not the piece. A wrong offset gives a
            // substring that is not one of the list words, and `heard` then no longer matches
            // `expected`.
            const QString word = text.mid(e.pos, e.length);
            if (words.contains(word))
                heard << word;
            // Sample times must not fall back when a new piece begins, so each piece's word times
            // have to carry on from the samples already rendered.
            EXPECT_GE(e.sample, lastSample) << "word times go back at " << word.toStdString();
            lastSample = e.sample;
        });
    EXPECT_EQ(heard, expected);
}

// Ten silences of 60000 ms ask for 600 s in total. The output must run longer than
// kMaxSilenceMsPerRequest but by less than 5 s, which leaves room only for the two spoken letters.
TEST(SpeechPiecesTest, SilenceFromMarkupIsLimitedPerRequest)
{
    QString text = QStringLiteral("<speak>a");
    for (int i = 0; i < 10; ++i) {
        text += QStringLiteral("<silence msec=\"60000\"/>");
    }
    text += QStringLiteral("b</speak>");
    qint64 samples = 0;
    int largestBlock = 0;
    RenderSpeech(
        ParseSpeechMarkup(text, true), RenderSettings{}, nullptr,
        [&](const int16_t*, int count, double) {
            samples += count;
            largestBlock = std::max(largestBlock, count);
        },
        kNoEvents);
    // Seconds are the sample count divided by kEspeakSampleRate.
    const double seconds = double(samples) / kEspeakSampleRate;
    EXPECT_GT(seconds, kMaxSilenceMsPerRequest / 1000.0);
    EXPECT_LT(seconds, kMaxSilenceMsPerRequest / 1000.0 + 5) << "ten minutes of silence were asked for";
    // No single callback may carry more than one second of samples.
    EXPECT_LE(largestBlock, kEspeakSampleRate) << "silence comes in short blocks";
}

TEST(SpeechPiecesTest, RenderingStaysAFewSecondsAheadAndACancelWakesIt)
{
    // 48 kHz stereo, the largest format: an hour of it would be 690 MB.
    const SaftFormat& format = *SaftFormatByName(QStringLiteral("SAFT48kHz16BitStereo"));
    SpeechStream stream(format);
    // For example, 48000 frames a second times 4 bytes per frame (16-bit stereo) gives 192000
    // bytes a second.
    const qint64 bytesPerSecond = qint64(format.sampleRate) * format.BytesPerFrame();
    std::atomic<bool> done{false};
    // The renderer uses the stream's cancel flag and blocks in WaitForRoom whenever the stream
    // holds enough unplayed sound.
    std::thread renderer([&] {
        RenderSpeech(
            ParseSpeechMarkup(longText(200), false), RenderSettings{}, &stream.cancel,
            [&](const int16_t* samples, int count, double gain) { stream.AppendSamples(samples, count, gain); },
            [&](const RenderEvent& e) { stream.AddEvent(e); }, [&] { stream.WaitForRoom(); });
        done = true;
    });
    // Nobody plays the stream: the renderer must come to rest.
    qint64 waiting = -1;
    bool resting = false;
    // Polls every 500 ms, at most 40 times (20 s). The renderer counts as resting once the waiting
    // byte count is nonzero and unchanged between two polls.
    for (int i = 0; i < 40 && !resting; ++i) {
        std::this_thread::sleep_for(500ms);
        const qint64 now = stream.WaitingBytes();
        resting = now > 0 && now == waiting;
        waiting = now;
    }
    ASSERT_TRUE(resting);
    // Still not done: the renderer is parked in WaitForRoom, not finished with the 200 sentences.
    EXPECT_FALSE(done);
    EXPECT_LT(stream.WaitingBytes(), 10 * bytesPerSecond) << "rendered far ahead of the sound";
    // It must hold at least kRenderAheadMs of sound and less than 10 s of it.
    EXPECT_GE(stream.WaitingBytes(), kRenderAheadMs * bytesPerSecond / 1000);

    // Taking sound makes room, and rendering goes on.
    stream.Read(stream.WaitingBytes());
    EXPECT_TRUE(wmtest::WaitFor([&] { return stream.WaitingBytes() > 0; }, 10s));

    QElapsedTimer clock;
    clock.start();
    // The cancel must release the renderer from its wait, and the join must finish in under a
    // second.
    stream.Cancel();
    renderer.join();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(done);
    // The peak over the whole run, not just the current level, stays below 10 s of sound.
    EXPECT_LT(stream.PeakWaitingBytes(), 10 * bytesPerSecond);
}

TEST(SpeechPiecesTest, RenderersTakeTurnsAndAWaitingOneCanBeCancelled)
{
    // A renders a text that takes many seconds to render whole, as fast as it can.
    std::atomic<bool> cancelLong{false};
    std::atomic<bool> longStarted{false};
    std::atomic<bool> longDone{false};
    // A marks itself as started at its first audio callback, with no way to pace it, so it renders
    // as fast as it can.
    std::thread longRenderer([&] {
        RenderSpeech(
            ParseSpeechMarkup(longText(400), false), RenderSettings{}, &cancelLong,
            [&](const int16_t*, int, double) { longStarted = true; }, kNoEvents);
        longDone = true;
    });
    // B starts only after A is producing audio, so B really has to wait for a gap between A's
    // pieces.
    ASSERT_TRUE(wmtest::WaitFor([&] { return longStarted.load(); }, 10s));

    // B, a short text, is served between A's pieces.
    std::atomic<bool> shortDone{false};
    qint64 shortSamples = 0;
    // shortSamples is written only on B's thread and is read only after the join.
    std::thread shortRenderer([&] {
        RenderSpeech(
            ParseSpeechMarkup(QStringLiteral("A short answer."), false), RenderSettings{}, nullptr,
            [&](const int16_t*, int count, double) { shortSamples += count; }, kNoEvents);
        shortDone = true;
    });
    EXPECT_TRUE(wmtest::WaitFor([&] { return shortDone.load(); }, 5s));
    shortRenderer.join();
    // More than half a second of audio shows that B was rendered whole.
    EXPECT_GT(shortSamples, kEspeakSampleRate / 2);
    // A still not done shows that B was served in the middle of A's run rather than after it.
    EXPECT_FALSE(longDone) << "the long text rendered too quickly to show anything";

    // C waits for its turn and is cancelled while it waits or renders.
    std::atomic<bool> cancelThird{false};
    std::thread third([&] {
        RenderSpeech(
            ParseSpeechMarkup(longText(50), false), RenderSettings{}, &cancelThird, [](const int16_t*, int, double) {},
            kNoEvents);
    });
    // The 100 ms pause gives C time to be queued behind A or to start its own pieces before it is
    // cancelled.
    std::this_thread::sleep_for(100ms);
    QElapsedTimer clock;
    clock.start();
    cancelThird = true;
    // The flag alone does not wake a renderer that is blocked waiting for its turn; WakeRenderers
    // makes it look at the flag again.
    WakeRenderers();
    third.join();
    EXPECT_LT(clock.elapsed(), 1000);

    // A is stopped the same way, so the test ends without rendering all 400 sentences.
    cancelLong = true;
    WakeRenderers();
    longRenderer.join();
}

// Markup nested ten thousand deep is read in bounded time, as markup or, when
// it is not well-formed, as text.
// Markup a parser may stumble over: what is spoken, and that it ends.
TEST(SpeechPiecesTest, ProcessingInstructionsAndLoneAmpersandsAreReadOnce)
{
    // Processing instructions are dropped together with their content, entities are decoded and
    // CDATA is read as plain text. The last case must leave nothing spoken but "aa" and "z".
    const struct {
        const char* markup;
        const char* spoken;
    } cases[] = {
        {"one <?pi a > b <c ?> two", "one  two"},
        {"<?pi x?><b>bold</b> &amp; plain", "bold & plain"},
        {"<![CDATA[a & b]]> c", "a & b c"},
        {"aa <?pi n? c pi x? c!--><pi ?ch a=\"5\" b=\"41F\">x&amp;y\"&merha?x?>z", "aa z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        const QString text = QString::fromUtf8(c.markup);
        QString spoken;
        for (const SpeechSegment& s : ParseSpeechMarkup(text, true))
            spoken += s.text;
        // simplified() collapses runs of whitespace, so "one  two" with two spaces matches the
        // spoken text "one two".
        EXPECT_EQ(spoken.simplified(), QString::fromUtf8(c.spoken).simplified());
    }
}

TEST(SpeechPiecesTest, MarkupNestedTenThousandDeepIsReadInBoundedTime)
{
    // Each opening tag is 6 characters, so the ten thousand of them take up 60000 characters.
    const QString open = QStringLiteral("<emph>").repeated(10000);
    const QString close = QStringLiteral("</emph>").repeated(10000);
    QElapsedTimer clock;
    clock.start();
    const QList<SpeechSegment> deep = ParseSpeechMarkup(open + QStringLiteral("deep") + close, true);
    ASSERT_EQ(deep.size(), 1);
    EXPECT_EQ(deep[0].text, QStringLiteral("deep"));
    EXPECT_TRUE(deep[0].style.emphasis);
    // The segment's source position points past all the opening tags: 10000 × 6 = 60000.
    EXPECT_EQ(deep[0].sourcePos.value(0), open.size());

    const QString unclosed = open + QStringLiteral("deep");
    // With no closing tags the markup is not well-formed, and the whole input comes back as one
    // segment of plain text.
    const QList<SpeechSegment> asText = ParseSpeechMarkup(unclosed, true);
    ASSERT_EQ(asText.size(), 1);
    EXPECT_EQ(asText[0].text, unclosed);
    // The 20 s bound covers both parses.
    EXPECT_LT(clock.elapsed(), 20000) << "well under a second without sanitizers";
}

// A megabyte of text: read at once, and its speech starts within seconds and
// stops at once when cancelled, without rendering the rest.
TEST(SpeechPiecesTest, AMegabyteOfTextStartsAtOnceAndStopsAtOnce)
{
    // 14000 sentences hold more than 1024 × 1024 characters; the ASSERT confirms there was enough
    // to truncate.
    QString text = longText(14000);
    text.truncate(qsizetype{1024} * 1024);
    ASSERT_EQ(text.size(), 1024 * 1024);
    QElapsedTimer clock;
    clock.start();
    // Plain text passed with markup enabled still comes back as one segment of the full length,
    // read within 3 s.
    const QList<SpeechSegment> segments = ParseSpeechMarkup(text, true);
    ASSERT_EQ(segments.size(), 1);
    EXPECT_EQ(segments[0].text.size(), text.size());
    EXPECT_LT(clock.elapsed(), 3000) << "reading the text";

    std::atomic<bool> cancel{false};
    qint64 firstAudioMs = -1;
    qint64 samples = 0;
    clock.restart();
    // The first audio callback sets the cancel flag, so RenderSpeech has to stop after at most the
    // piece it is rendering, and it returns false because it did not finish.
    const bool finished = RenderSpeech(
        segments, RenderSettings{}, &cancel,
        [&](const int16_t*, int count, double) {
            if (firstAudioMs < 0)
                firstAudioMs = clock.elapsed();
            samples += count;
            cancel = true;
        },
        kNoEvents);
    EXPECT_FALSE(finished);
    EXPECT_GE(firstAudioMs, 0);
    EXPECT_LT(firstAudioMs, 5000);
    EXPECT_LT(clock.elapsed(), 10000) << "a cancel ends the rendering within one piece";
    // Less than 60 s of audio: the rest of the megabyte was never rendered.
    EXPECT_LT(samples, 60 * kEspeakSampleRate) << "only the first piece was rendered";
}
