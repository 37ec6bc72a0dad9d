// Speech without a chosen voice is read by the voice of the text's language;
// a voice the user picked in a list reads everything.
#include "SpeechTestFixture.h"

#include <QComboBox>
#include <QSet>
#include <QTemporaryDir>

using namespace wm;

namespace {

const char* const kTurkish = "Çocuklar bahçede oynuyor.";

// The voice the engine had when the text was handed to it.
int voiceAtSpeak(const QStringList& calls)
{
    // Reports the voice set by the last SetVoice before the first Speak. It returns -1 if Speak
    // came with no SetVoice before it, and -2 if nothing was spoken.
    int voice = -1;
    for (const QString& call : calls) {
        if (call.startsWith(QLatin1String("SetVoice ")))
            voice = call.section(u' ', 1, 1).toInt();
        if (call.startsWith(QLatin1String("Speak ")))
            return voice;
    }
    return -2;  // nothing spoken
}

struct VoiceCase {
    const char* name;
    const char* chosen;  // VoiceChosen_, nullptr: not in the file
    const char* voice;   // Voice_, nullptr: not in the file
    QStringList languages;
    const char* text;
    bool turkishDictionary;
    // The expected index is used for the engine's voice and for the list's current row alike.
    int expected;
};

void PrintTo(const VoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class VoiceChoiceTable : public SpeechControlTest, public testing::WithParamInterface<VoiceCase> {
protected:
    void TearDown() override
    {
        // The dictionaries are static, so they are cleared here; otherwise one case's Turkish word
        // list would leak into the tests that follow.
        MyVoice::SetTextDictionaries({});
        SpeechControlTest::TearDown();
    }
};

TEST_P(VoiceChoiceTable, SpeaksWithTheVoiceOfTheTextOrTheChosenOne)
{
    const VoiceCase& c = GetParam();
    if (c.chosen)
        store("VoiceChosen_", QString::fromLatin1(c.chosen));
    if (c.voice)
        store("Voice_", QString::fromLatin1(c.voice));
    if (c.turkishDictionary) {
        // A static set, so the lambda needs no capture to reach it.
        static const QSet<QString> words{"bu", "bir", "kitap"};
        MyVoice::SetTextDictionaries({[](const QString& w) { return words.contains(w.toLower()); }, {}});
    }
    // The voice languages are in list order; with kAll, index 0 is English, 1 Turkish and 2
    // German.
    MyVoice& v = make([&](FakeSpeechEngine& e) { e.voiceLanguages = c.languages; });
    // Taken before speaking, so the check below shows that a voice chosen by the text is never
    // written back.
    const QString storedVoice = stored("Voice_");
    v.speak(QString::fromUtf8(c.text));
    EXPECT_EQ(voiceAtSpeak(fake->calls), c.expected) << fake->calls.join(u'|').toStdString();
    EXPECT_EQ(fake->voice, c.expected);
    EXPECT_EQ(v.VoiceCB()->currentIndex(), c.expected) << "the list shows the voice that reads";
    EXPECT_EQ(stored("Voice_"), storedVoice) << "a voice the text picked is not stored";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(notes.isEmpty()) << notes.join(u'|').toStdString();
}

const QStringList kAll{"en-gb", "tr", "de"};

// Without VoiceChosen_ in the file, a stored voice other than 0 counts as the user's choice, while
// 0 lets the text decide. When the text's language has an empty slot in the list, the stored voice
// reads it instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceChoiceTable,
    testing::Values(VoiceCase{"TurkishTextNewSettings", nullptr, nullptr, kAll, kTurkish, false, 1},
                    VoiceCase{"EnglishTextNoChoice", "0", "0", kAll, "Hello there, how are you?", false, 0},
                    VoiceCase{"EnglishTextAfterAVoiceMarkupSwitchedTo", "0", "1", kAll, "Hello there", false, 0},
                    VoiceCase{"TurkishWordsWithoutTurkishLetters", "0", "0", kAll, "Bu bir kitap.", true, 1},
                    VoiceCase{"TurkishTextGermanChosen", "1", "2", kAll, kTurkish, false, 2},
                    VoiceCase{"TurkishTextEnglishChosen", "1", "0", kAll, kTurkish, false, 0},
                    VoiceCase{"EnglishTextTurkishChosen", "1", "1", kAll, "Hello there", false, 1},
                    VoiceCase{"SettingsFromBeforeWithAnotherVoice", nullptr, "2", kAll, kTurkish, false, 2},
                    VoiceCase{"SettingsFromBeforeWithTheFirstVoice", nullptr, "0", kAll, kTurkish, false, 1},
                    VoiceCase{"NoTurkishVoiceInstalled", "0", "2", QStringList{"en-gb", "", "de"}, kTurkish, false, 2},
                    VoiceCase{"NoEnglishVoiceInstalled", "0", "1", QStringList{"", "tr", "de"}, "Hello there", false, 1}),
    [](const testing::TestParamInfo<VoiceCase>& info) { return std::string(info.param.name); });

// Each text picks its voice again, and neither pick changes the stored Voice_ or VoiceChosen_.
TEST_F(SpeechControlTest, EachTextPicksItsVoiceAgain)
{
    MyVoice& v = make();
    v.speak(QString::fromUtf8(kTurkish));
    EXPECT_EQ(fake->voice, 1);
    v.speak(QStringLiteral("The children are playing."));
    EXPECT_EQ(fake->voice, 0);
    EXPECT_EQ(v.VoiceCB()->currentIndex(), 0);
    EXPECT_EQ(stored("Voice_"), QStringLiteral("0"));
    EXPECT_EQ(stored("VoiceChosen_"), QStringLiteral("0"));
}

TEST_F(SpeechControlTest, AVoicePickedInTheListReadsEverythingUntilReset)
{
    MyVoice& v = make();
    // The user opens the list and picks "German".
    v.VoiceCB()->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, so the test emits it as a user's pick would;
    // that pick stores Voice_ = 2 and VoiceChosen_ = 1.
    emit v.VoiceCB()->activated(2);
    EXPECT_EQ(stored("Voice_"), QStringLiteral("2"));
    EXPECT_EQ(stored("VoiceChosen_"), QStringLiteral("1"));
    v.speak(QString::fromUtf8(kTurkish));
    EXPECT_EQ(fake->voice, 2);
    v.speak(QStringLiteral("Hello"));
    EXPECT_EQ(fake->voice, 2);
    // Picking the first voice is a choice too.
    v.VoiceCB()->setCurrentIndex(0);
    emit v.VoiceCB()->activated(0);
    v.speak(QString::fromUtf8(kTurkish));
    EXPECT_EQ(fake->voice, 0);

    // After a reset VoiceChosen_ is 0 again, so the Turkish text picks the Turkish voice once
    // more.
    v.ResetToDefaults();
    EXPECT_EQ(stored("VoiceChosen_"), QStringLiteral("0"));
    v.speak(QString::fromUtf8(kTurkish));
    EXPECT_EQ(fake->voice, 1);
}

TEST_F(SpeechControlTest, AVoiceSwitchedByMarkupIsNotTheUsersChoice)
{
    MyVoice& v = make();
    // A voice change reported by the engine updates the stored Voice_, but the next English text
    // is still read by the English voice.
    emit fake->VoiceChange(QStringLiteral("German"));
    EXPECT_EQ(stored("Voice_"), QStringLiteral("2"));
    v.speak(QStringLiteral("Hello"));
    EXPECT_EQ(fake->voice, 0);
}

TEST_F(SpeechControlTest, AWaveFileOfATurkishTextIsReadByTheTurkishVoice)
{
    QTemporaryDir dir;
    MyVoice& v = make();
    v.Speak2WaveFile(dir.filePath(QStringLiteral("a.wav")), QString::fromUtf8(kTurkish), false);
    // The voice is set before the file opens; its lines are read with it.
    QStringList calls = fake->calls;
    const qsizetype open = calls.indexOf(QRegularExpression(QStringLiteral("OpenWaveFile .*")));
    ASSERT_GE(open, 0) << calls.join(u'|').toStdString();
    // The OpenWaveFile call is replaced by a Speak entry, so voiceAtSpeak reports the voice that
    // was set before the file opened.
    calls[open] = QStringLiteral("Speak (the file's lines)");
    EXPECT_EQ(voiceAtSpeak(calls), 1) << calls.join(u'|').toStdString();
    // Cancels the export so that it does not keep running after the test ends.
    v.Speak2WaveFileCancel();
}

}  // namespace
