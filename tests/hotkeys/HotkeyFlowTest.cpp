/*
 * Drives wm::HotkeyFlow with key texts and mouse calls, and checks what it asks of the desktop
 * through a fake platform that logs each request as a short string. The "BalloonMessage" settings
 * section is the channel shared with the pick menu: a launch writes to it, and tests write the
 * menu's answer into it by hand. A launch (left Ctrl with C pressed twice, or SecondCopy) reads
 * and trims the clipboard. The pick menu then starts, and a left press begins polling on Timer3.
 * Each tick, or each call of the stored channel-changed callback, looks for a choice; ticks alone
 * count towards kMaxPolls.
 */
#include "hotkeys/HotkeyFlow.h"
#include "TestSupport.h"
#include "core/Settings.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Records what the flow asks of the desktop.
class FakePlatform : public wm::HotkeyPlatform {
public:
    QString clipboard;
    bool startWorks = true;
    QStringList calls;

    // Lets a test check that the flow reads the clipboard exactly once per launch, even for huge
    // texts.
    int clipboardReads = 0;

    QString ClipboardText() override
    {
        ++clipboardReads;
        return clipboard;
    }
    void ClosePickMenu() override { calls << QStringLiteral("close"); }
    bool StartPickMenu() override
    {
        calls << QStringLiteral("start");
        return startWorks;
    }
    // Does nothing, so any work the flow defers runs only when the test's own wait helpers turn
    // the event loop.
    void ProcessEvents() override {}
    // Fixed size; the Left and Top values written at a launch are computed from it.
    QSize ScreenSize() override { return {1280, 1024}; }
    void ShowLookup() override { calls << QStringLiteral("showlookup"); }
    void LookUp(const QString& text) override { calls << QStringLiteral("lookup:") + text; }
    void Translate(const QString& text) override { calls << QStringLiteral("translate:") + text; }
    void Speak(const QString& text) override { calls << QStringLiteral("speak:") + text; }
    void AddToMyWords(const QString& word, const QString& sentence) override
    {
        calls << QStringLiteral("addword:") + word + u'|' + sentence;
    }
    void HideStartMenu() override { calls << QStringLiteral("hidemenu"); }
    void ReportPickMenuUnavailable() override { calls << QStringLiteral("report"); }
    // Kept so tests can fire a channel change themselves, without any real settings watcher.
    void WatchChannel(std::function<void()> changed) override { channelChanged = std::move(changed); }

    std::function<void()> channelChanged;
};

class HotkeyFlowTest : public testing::Test {
protected:
    void SetUp() override
    {
        wmtest::ClearProgramSettings();
        // The spaces and newline around the word check that a launch trims the text to "peace".
        platform.clipboard = QStringLiteral("  peace \n");
    }
    void TearDown() override { wmtest::ClearProgramSettings(); }

    // Key texts as the input engine reports them: "down:LCTRL", "up:C".
    void keys(const QStringList& events)
    {
        for (const QString& e : events) {
            // Takes the text after the first colon: "down:LCTRL+C" gives "LCTRL+C".
            const QString text = e.section(u':', 1);
            // Anything not starting with "down:" is sent as a release.
            if (e.startsWith(QLatin1String("down:")))
                flow.HotKeysDown(text, 0, 0);
            else
                flow.HotKeysUp(text, 0, 0);
        }
    }
    int starts() const { return int(platform.calls.count(QStringLiteral("start"))); }
    // The default lets a test tell a key the flow never wrote from one it wrote empty.
    QString channel(const char* key) { return wm::ReadIni("BalloonMessage", key, "missing"); }
    void choose(const char* key)
    {
        // Sets exactly one of the three choice keys to "1" and the others to "0"; a key matching
        // none, such as "none", clears all three. The flag is written last, as the menu does.
        for (const char* k : {"lookupdef", "translateme", "speak"})
            wm::WriteIni("BalloonMessage", k, QString::fromLatin1(qstrcmp(k, key) == 0 ? "1" : "0"));
        wm::WriteIni("BalloonMessage", "unloadwithchoice", "1");
    }

    FakePlatform platform;
    wm::HotkeyFlow flow{platform};
};

// name labels a failure, events are fed through keys(), and starts is how many times the pick menu
// should start.
struct GestureCase {
    const char* name;
    QStringList events;
    int starts;
};

class Gestures : public HotkeyFlowTest, public testing::WithParamInterface<GestureCase> {};

TEST_P(Gestures, StartThePickMenuOnlyForLeftCtrlAndCTwice)
{
    keys(GetParam().events);
    EXPECT_EQ(starts(), GetParam().starts) << GetParam().name;
}

// A pair is two C presses with left Ctrl not released between them. V breaks a pair: in "C, V, C,
// C" only the last two Cs pair. A third C begins a new pair, so three Cs start once and four start
// twice. Right Ctrl never counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, Gestures,
    testing::Values(
        GestureCase{"left Ctrl held, C, C", {"down:LCTRL", "down:LCTRL+C", "up:C", "down:LCTRL", "down:LCTRL+C"}, 1},
        GestureCase{"no time limit while Ctrl stays down", {"down:LCTRL", "down:LCTRL+C", "up:C", "down:LCTRL+C"}, 1},
        GestureCase{"Ctrl released between the presses",
                    {"down:LCTRL", "down:LCTRL+C", "up:C", "up:LCTRL", "down:LCTRL", "down:LCTRL+C"},
                    0},
        GestureCase{"C, V, C", {"down:LCTRL", "down:LCTRL+C", "up:C", "down:LCTRL+V", "up:V", "down:LCTRL+C"}, 0},
        GestureCase{"C, V, C, C", {"down:LCTRL+C", "down:LCTRL+V", "down:LCTRL+C", "down:LCTRL+C"}, 1},
        GestureCase{"right Ctrl", {"down:RCTRL", "down:RCTRL+C", "down:RCTRL+C"}, 0},
        GestureCase{"a third C starts a new pair", {"down:LCTRL+C", "down:LCTRL+C", "down:LCTRL+C"}, 1},
        GestureCase{"four Cs are two pairs", {"down:LCTRL+C", "down:LCTRL+C", "down:LCTRL+C", "down:LCTRL+C"}, 2}));

TEST_F(HotkeyFlowTest, ALaunchResetsTheChannelAndClosesAnOldMenuFirst)
{
    // Both keys start at "1" to show that a launch writes them back to "0".
    wm::WriteIni("BalloonMessage", "unload", "1");
    wm::WriteIni("BalloonMessage", "unloadwithchoice", "1");
    keys({"down:LCTRL", "down:LCTRL+C", "down:LCTRL+C"});
    EXPECT_EQ(flow.txt(), QStringLiteral("peace")) << "trimmed";
    // An open menu is closed before the new one starts.
    EXPECT_EQ(platform.calls, (QStringList{"close", "start"}));
    EXPECT_EQ(channel("unload"), QStringLiteral("0"));
    EXPECT_EQ(channel("unloadwithchoice"), QStringLiteral("0"));
    // (1280 * 15 - 175 * 15) / 2 and (1024 * 15 - 100 * 15) / 2 twips.
    EXPECT_EQ(channel("Left"), QStringLiteral("8287.5"));
    EXPECT_EQ(channel("Top"), QStringLiteral("6930"));
    EXPECT_TRUE(flow.balloonLaunched());
    EXPECT_FALSE(flow.isCTRLpressed()) << "the last key text was not LCTRL";
}

TEST_F(HotkeyFlowTest, AOneCharacterCopyStartsNothingAndClosesAnOpenMenu)
{
    // Trimmed to "x", a single character: no launch, but the close still happens.
    platform.clipboard = QStringLiteral("  x ");
    keys({"down:LCTRL+C", "down:LCTRL+C"});
    EXPECT_EQ(platform.calls, QStringList{"close"});
    EXPECT_FALSE(flow.balloonLaunched());
}

TEST_F(HotkeyFlowTest, TheDesktopShortcutStandsForTheSecondCAndStartsANewPair)
{
    // One copy seen (a first C), then the shortcut: the look-up runs and
    // the next C counts as the first of a new pair.
    keys({"down:LCTRL", "down:LCTRL+C"});
    flow.SecondCopy();
    EXPECT_EQ(flow.txt(), QStringLiteral("peace"));
    EXPECT_EQ(platform.calls, (QStringList{"close", "start"}));
    EXPECT_TRUE(flow.balloonLaunched());
    // The count of Cs seen goes back to zero, which is why the next single C does not launch.
    EXPECT_EQ(flow.copyCount(), 0);
    keys({"down:LCTRL+C"});
    EXPECT_EQ(platform.calls.size(), 2) << "no launch at the next single C";

    // Nothing seen before it (the keys are invisible): it works alone.
    platform.calls.clear();
    platform.clipboard = QStringLiteral("sea");
    flow.SecondCopy();
    EXPECT_EQ(flow.txt(), QStringLiteral("sea"));
    EXPECT_EQ(platform.calls, (QStringList{"close", "start"}));

    platform.calls.clear();
    platform.clipboard = QStringLiteral(" x");
    flow.SecondCopy();
    EXPECT_EQ(platform.calls, QStringList{"close"}) << "one character closes the menu instead";
}

TEST_F(HotkeyFlowTest, APickMenuThatCannotStartIsReportedOnce)
{
    // Four Cs make two launches; both try to start the menu, but the failure is reported only the
    // first time.
    platform.startWorks = false;
    keys({"down:LCTRL+C", "down:LCTRL+C", "down:LCTRL+C", "down:LCTRL+C"});
    EXPECT_EQ(starts(), 2);
    EXPECT_EQ(platform.calls.count(QStringLiteral("report")), 1);
}

TEST_F(HotkeyFlowTest, EscAndLeftReleasesCloseThePickMenu)
{
    flow.HotKeysDown(QStringLiteral("ESC"), 0, 0);
    // Button 2, the right one, closes nothing; only the left release (button 1) does.
    flow.GlobalMouseUp(2, 0, 0);
    EXPECT_EQ(platform.calls, QStringList{"close"});
    flow.GlobalMouseUp(1, 0, 0);
    EXPECT_EQ(platform.calls, (QStringList{"close", "close"}));
}

TEST_F(HotkeyFlowTest, IsCTRLPressedFollowsLeftCtrlAlone)
{
    flow.HotKeysDown(QStringLiteral("LCTRL"), 0, 0);
    EXPECT_TRUE(flow.isCTRLpressed());
    // Any combination, even one containing LCTRL, clears the flag, and so does the release below.
    flow.HotKeysDown(QStringLiteral("LCTRL+A"), 0, 0);
    EXPECT_FALSE(flow.isCTRLpressed());
    flow.HotKeysDown(QStringLiteral("LCTRL"), 0, 0);
    flow.HotKeysUp(QStringLiteral("LCTRL"), 0, 0);
    EXPECT_FALSE(flow.isCTRLpressed());
}

TEST_F(HotkeyFlowTest, TwoTapsOfLeftCtrlShowThePopUpDictionary)
{
    keys({"down:LCTRL", "up:LCTRL"});
    // The first tap starts the dblCTRL timer, whose run is the period the second tap must fall
    // within.
    EXPECT_TRUE(flow.dblCTRL().isActive());
    keys({"down:LCTRL", "up:LCTRL"});
    EXPECT_EQ(platform.calls, QStringList{"showlookup"});
    EXPECT_FALSE(flow.dblCTRL().isActive());
    // The second tap within the period shows the look-up, stops the timer and resets the tap
    // count.
    EXPECT_EQ(flow.ctrlTapCount(), 0);
}

TEST_F(HotkeyFlowTest, ATapAnotherKeyATapShowNothing)
{
    // A different key between the taps cancels the double tap.
    keys({"down:LCTRL", "up:LCTRL", "down:A", "up:A", "down:LCTRL", "up:LCTRL"});
    EXPECT_TRUE(platform.calls.isEmpty());
}

TEST_F(HotkeyFlowTest, ASecondTapAfterThePeriodShowsNothing)
{
    keys({"down:LCTRL", "up:LCTRL"});
    flow.dblCTRL().stop();  // the 750 ms period ran out
    keys({"down:LCTRL", "up:LCTRL"});
    EXPECT_TRUE(platform.calls.isEmpty());
    EXPECT_TRUE(flow.dblCTRL().isActive()) << "that tap starts a new period";
}

struct ChoiceCase {
    const char* key;
    const char* text;
    QStringList calls;
};

class Choices : public HotkeyFlowTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choices, ThePollActsOnTheChoice)
{
    // The text decides whether a definition is looked up; translation and speech take long texts.
    platform.clipboard = QString::fromUtf8(GetParam().text);
    keys({"down:LCTRL+C", "down:LCTRL+C"});
    platform.calls.clear();
    // Button 1 on an open pick menu is what starts Timer3.
    flow.GlobalMouseDown(1, 0, 0);  // the click on the pick menu starts polling
    EXPECT_TRUE(flow.Timer3().isActive());
    choose(GetParam().key);
    flow.Timer3Tick();
    // Polling stops once a choice is read, even when the choice leads to no call.
    EXPECT_FALSE(flow.Timer3().isActive());
    EXPECT_EQ(platform.calls, GetParam().calls);
}

// A definition is looked up for texts of up to 24 characters: "twenty-four characters.." is 11 + 1
// + 10 + 2 = 24 and is looked up, while the 25-character text gives no call at all, not even
// hidemenu.
INSTANTIATE_TEST_SUITE_P(
    Cases, Choices,
    testing::Values(ChoiceCase{"lookupdef", "peace", {"lookup:peace", "hidemenu"}},
                    ChoiceCase{"lookupdef", "twenty-four characters..", {"lookup:twenty-four characters..", "hidemenu"}},
                    ChoiceCase{"lookupdef", "twenty-five characters...", {}},
                    ChoiceCase{"translateme",
                               "a long sentence to translate, far beyond the limit",
                               {"translate:a long sentence to translate, far beyond the limit", "hidemenu"}},
                    ChoiceCase{"speak",
                               "a long sentence to speak, far beyond the limit",
                               {"speak:a long sentence to speak, far beyond the limit", "hidemenu"}}));

TEST_F(HotkeyFlowTest, ALaunchOffersTheWordsOfASentenceAndNoneOfOneWord)
{
    // Expected "words": punctuation is dropped and a word repeated in any letter case is kept
    // once, in its first spelling, so the second "the" and "yağmur" go. A single word offers
    // nothing.
    const struct {
        const char* clipboard;
        const char* words;
    } cases[] = {
        {"  The ship left the harbour.\n", "The ship left harbour"},
        {" peace! ", ""},
        {"Yağmur yağıyor, yağmur!", "Yağmur yağıyor"},
    };
    for (const auto& c : cases) {
        // Stale values show that each launch rewrites both keys rather than leaving old ones.
        wm::WriteIni("BalloonMessage", "words", "stale words");
        wm::WriteIni("BalloonMessage", "myword", "stale");
        platform.clipboard = QString::fromUtf8(c.clipboard);
        keys({"down:LCTRL+C", "down:LCTRL+C"});
        EXPECT_EQ(channel("words"), QString::fromUtf8(c.words)) << c.clipboard;
        EXPECT_EQ(channel("myword"), QString()) << c.clipboard;
    }
}

struct WordChoiceCase {
    const char* name;
    const char* text;
    const char* chosen;  // the pick menu's "myword"
    QStringList calls;
};

class WordChoices : public HotkeyFlowTest, public testing::WithParamInterface<WordChoiceCase> {};

TEST_P(WordChoices, AWordPickedFromTheTextGoesToMyWordsWithTheTextAsItsSentence)
{
    platform.clipboard = QString::fromUtf8(GetParam().text);
    keys({"down:LCTRL+C", "down:LCTRL+C"});
    platform.calls.clear();
    flow.GlobalMouseDown(1, 0, 0);
    // As the menu writes a picked word: no entry chosen, the word, then the flag.
    choose("none");
    wm::WriteIni("BalloonMessage", "myword", QString::fromUtf8(GetParam().chosen));
    wm::WriteIni("BalloonMessage", "unloadwithchoice", "1");
    flow.Timer3Tick();
    EXPECT_FALSE(flow.Timer3().isActive()) << GetParam().name;
    EXPECT_EQ(platform.calls, GetParam().calls) << GetParam().name;
}

// A word goes to My Words only if it is one of the text's offered words. The sentence given with
// it is the trimmed text. A one-word text offers no words, so even its own word is refused; an
// empty pick is ignored.
INSTANTIATE_TEST_SUITE_P(Cases, WordChoices,
                         testing::Values(WordChoiceCase{"a word of the sentence",
                                                        "  The ship left the harbour. ",
                                                        "harbour",
                                                        {"addword:harbour|The ship left the harbour."}},
                                         WordChoiceCase{
                                             "a word the text does not have", "The ship left the harbour.", "peace", {}},
                                         WordChoiceCase{"a text of one word offers none", "harbour", "harbour", {}},
                                         WordChoiceCase{"nothing picked", "The ship left the harbour.", "", {}}));

TEST_F(HotkeyFlowTest, ClosedWithoutAChoiceStopsPolling)
{
    keys({"down:LCTRL+C", "down:LCTRL+C"});
    flow.GlobalMouseDown(1, 0, 0);
    flow.Timer3Tick();
    // A tick with neither a choice nor a close leaves the timer running.
    EXPECT_TRUE(flow.Timer3().isActive()) << "no outcome yet: polling goes on";
    wm::WriteIni("BalloonMessage", "unload", "1");
    flow.Timer3Tick();
    EXPECT_FALSE(flow.Timer3().isActive());
    // Ending the poll also resets the tick count for the next launch.
    EXPECT_EQ(flow.pollCount(), 0);
}

TEST_F(HotkeyFlowTest, ASecondPressBeforeThePollStopsIt)
{
    keys({"down:LCTRL+C", "down:LCTRL+C"});
    flow.GlobalMouseDown(1, 0, 0);
    // The second press stops the poll started by the first.
    flow.GlobalMouseDown(1, 0, 0);
    EXPECT_FALSE(flow.Timer3().isActive());
}

TEST_F(HotkeyFlowTest, PollingEndsAfterTwentyOneTicksWithoutAnOutcome)
{
    keys({"down:LCTRL+C", "down:LCTRL+C"});
    flow.GlobalMouseDown(1, 0, 0);
    // Twenty ticks leave it running; the twenty-first ends it and resets the count.
    for (int i = 0; i < 20; ++i)
        flow.Timer3Tick();
    EXPECT_TRUE(flow.Timer3().isActive());
    flow.Timer3Tick();
    EXPECT_FALSE(flow.Timer3().isActive());
    EXPECT_EQ(flow.pollCount(), 0);
}

class ChannelWatch : public HotkeyFlowTest {
protected:
    // Launches and presses once, so polling is running, then forgets those calls so only the
    // answer's calls are compared.
    void launchAndPress()
    {
        keys({"down:LCTRL+C", "down:LCTRL+C"});
        flow.GlobalMouseDown(1, 0, 0);
        ASSERT_TRUE(flow.Timer3().isActive());
        platform.calls.clear();
    }
};

TEST_F(ChannelWatch, AChoiceIsActedOnWhenTheChannelChangesNotAtTheNextTick)
{
    // Registered already when the flow is constructed, before any launch.
    ASSERT_TRUE(platform.channelChanged) << "the flow watches the channel";
    launchAndPress();
    choose("translateme");
    // Acted on inside the callback itself, with no tick needed.
    platform.channelChanged();
    EXPECT_EQ(platform.calls, (QStringList{"translate:peace", "hidemenu"}));
    EXPECT_FALSE(flow.Timer3().isActive());
    EXPECT_EQ(flow.pollCount(), 0);
}

TEST_F(ChannelWatch, ChangesWithoutAnAnswerNeitherActNorUseUpTheTicks)
{
    launchAndPress();
    // The menu's own start writes, and more changes than the tick limit.
    for (int i = 0; i < 3 * wm::HotkeyFlow::kMaxPolls; ++i)
        platform.channelChanged();
    EXPECT_TRUE(platform.calls.isEmpty());
    EXPECT_TRUE(flow.Timer3().isActive()) << "polling goes on";
    EXPECT_EQ(flow.pollCount(), 0) << "only ticks count towards the limit";
    // The limit is still reached by ticks alone.
    for (int i = 0; i <= wm::HotkeyFlow::kMaxPolls; ++i)
        flow.Timer3Tick();
    EXPECT_FALSE(flow.Timer3().isActive());
}

TEST_F(ChannelWatch, AChangeWhileNotPollingDoesNothing)
{
    keys({"down:LCTRL+C", "down:LCTRL+C"});
    choose("lookupdef");
    platform.calls.clear();
    // Launched but with no press, so polling has not begun and the change is ignored.
    platform.channelChanged();  // launched, but no press yet
    EXPECT_TRUE(platform.calls.isEmpty());
    flow.GlobalMouseDown(1, 0, 0);
    flow.GlobalMouseDown(1, 0, 0);  // a second press stops polling
    platform.channelChanged();
    EXPECT_TRUE(platform.calls.isEmpty()) << "the choice is not acted on";
}

TEST_F(ChannelWatch, ACloseWithoutAChoiceEndsPollingAtOnce)
{
    launchAndPress();
    wm::WriteIni("BalloonMessage", "unload", "1");
    // The close flag alone ends polling at the change, without waiting for a tick.
    platform.channelChanged();
    EXPECT_FALSE(flow.Timer3().isActive());
    EXPECT_TRUE(platform.calls.isEmpty());
}

}  // namespace

namespace {

TEST_F(ChannelWatch, AnAnswerWrittenBeforeThePressIsSeenAsSoonAsThePressIsHandled)
{
    keys({"down:LCTRL+C", "down:LCTRL+C"});
    choose("speak");  // the menu was quicker than the press's report
    platform.calls.clear();
    // The answer is already in the channel when the press arrives. It is looked at after the
    // press's handler returns, through the event loop that WaitFor runs.
    flow.GlobalMouseDown(1, 0, 0);
    EXPECT_TRUE(platform.calls.isEmpty()) << "not inside the press's handler";
    EXPECT_TRUE(wmtest::WaitFor([&] { return !platform.calls.isEmpty(); }, std::chrono::milliseconds(200)))
        << "well before the first tick";
    EXPECT_EQ(platform.calls, (QStringList{"speak:peace", "hidemenu"}));
}

TEST_F(ChannelWatch, TwoPressesBeforeTheChannelIsLookedAtActOnNothing)
{
    keys({"down:LCTRL+C", "down:LCTRL+C"});
    choose("speak");
    platform.calls.clear();
    flow.GlobalMouseDown(1, 0, 0);
    flow.GlobalMouseDown(1, 0, 0);
    // Running the event loop past the first tick shows that the deferred look finds polling
    // already stopped.
    wmtest::Pause(std::chrono::milliseconds(700), "past the first tick");
    EXPECT_TRUE(platform.calls.isEmpty());
}

// Hostile clipboards: ten megabytes of text, and text full of control
// characters. The flow reads the clipboard once and starts the pick menu at
// once; a definition chosen for such a text (far over 24 characters) ends
// there, without another read of the clipboard.
TEST_F(HotkeyFlowTest, HugeAndControlCharacterClipboardsAreReadOnceAndNotLookedUp)
{
    QString controls;
    // 4000 characters cycling through codes 1 to 31.
    for (int i = 0; i < 4000; ++i)
        controls += QChar(char16_t(1 + i % 31));
    QString huge;
    huge.reserve(qsizetype{10} * 1024 * 1024);
    // Appends the 18-character piece until the text reaches 10 MiB, so it ends slightly over.
    while (huge.size() < qsizetype{10} * 1024 * 1024)
        huge += QStringLiteral("peace and quiet\r\n\t");
    // The third text mixes an escape sequence, a delete and a NUL with the control characters.
    for (const QString& text : {huge, controls, QStringLiteral("\t\x01peace\x7f\x1b[0m") + QChar(0) + controls}) {
        SCOPED_TRACE(text.size());
        platform.clipboard = text;
        platform.clipboardReads = 0;
        platform.calls.clear();
        QElapsedTimer clock;
        clock.start();
        keys({"down:LCTRL", "down:LCTRL+C", "down:LCTRL+C"});
        EXPECT_EQ(platform.clipboardReads, 1);
        EXPECT_EQ(starts(), 1);
        flow.GlobalMouseDown(1, 0, 0);
        choose("lookupdef");
        // Every text here is far over 24 characters, so the chosen definition gives no look-up.
        flow.Timer3Tick();
        EXPECT_EQ(platform.calls.filter(QStringLiteral("lookup:")).size(), 0);
        EXPECT_FALSE(flow.Timer3().isActive()) << "the poll ends";
        EXPECT_EQ(platform.clipboardReads, 1);
        // The whole round, with a 10 MiB text, must take under a second.
        EXPECT_LT(clock.elapsed(), 1000);
        // Releases the keys so the next round starts with nothing held and a fresh pair.
        keys({"up:C", "up:LCTRL"});
    }
}

}  // namespace
