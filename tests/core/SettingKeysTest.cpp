/*
 * Pins down the stored form of every typed setting: for each key one row says what it reads as
 * when absent, what text each written value leaves in its file and what that reads back as, and
 * how raw stored texts, odd ones included, are read. row() turns a setting object into a KeyCase
 * of closures, allKeys() lists the rows, and SettingKeysTest runs three checks per row with the
 * settings cleared before and after. The plain tests after it cover case-blind key matching, the
 * pick menu's text seam, and the split of keys between dicini.ini and the speech file.
 */
#include "TestSupport.h"
#include "core/IniFile.h"
#include "core/PickChannel.h"
#include "core/Settings.h"
#include "core/SettingsKeys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Values shown as text, so that one table holds keys of every type.
std::string show(bool value)
{
    return value ? "true" : "false";
}
std::string show(long long value)
{
    return std::to_string(value);
}
std::string show(double value)
{
    // Fixed notation with one decimal, so 8288 shows as "8288.0" and 0 as "0.0", which is how the
    // double rows spell their expectations.
    return QString::number(value, 'f', 1).toStdString();
}
std::string show(const QString& value)
{
    // The quotes keep an empty value visible as '' in the expected texts.
    return "'" + value.toStdString() + "'";
}
std::string show(wm::CheckBoxState value)
{
    switch (value) {
    case wm::CheckBoxState::Ticked:
        return "ticked";
    case wm::CheckBoxState::Unticked:
        return "unticked";
    case wm::CheckBoxState::Other:
        // Other breaks out to the final return, and so does any value outside the listed
        // enumerators, so every path returns a text.
        break;
    }
    return "other";
}
std::string show(const std::optional<int>& value)
{
    // An empty optional shows as "none", which the table uses for stored texts the key rejects.
    return value ? std::to_string(*value) : "none";
}

// One key: what it reads as when missing, what each written value is
// stored as, and how stored texts (odd ones included) read.
struct KeyCase {
    std::string name;
    QString path;
    QString section;
    QString key;
    // Reads the setting at call time and shows it as text, so one comparison works for every value
    // type.
    std::function<std::string()> get;
    std::function<bool()> absent;  // Find() gives nothing
    // Compared with get() while the settings are cleared.
    std::string whenMissing;
    // A value written, the text stored, and the value read back.
    std::vector<std::tuple<std::function<void()>, QString, std::string>> writes;
    // Raw texts put straight into the file, each with what get() must then show.
    std::vector<std::pair<QString, std::string>> reads;
};

// A value written, the text it is stored as, and what it reads back as
// when that is not the value itself.
template <typename T>
struct Write {
    T value;
    const char* text;
    // Null means the value reads back unchanged and show(value) is expected; it is set where
    // reading changes the value, e.g. 8287.5 stored as "8287.5" reads back as 8288.0.
    const char* readBack = nullptr;
};

// gtest calls this to print a parameter in failure output; only the name is printed since the
// std::function members have no readable form.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds one KeyCase from a setting object: the file path comes from the section's file (the
// speech path for SettingsFile::Speech, the main path otherwise), and get, absent and each write
// are closures over the setting. The closures hold setting by reference, so the setting must
// outlive the returned case; each write closure holds its own copy of the value.
template <typename S>
KeyCase row(const S& setting, std::string whenMissing, std::vector<Write<typename S::Value>> writes,
            const std::vector<std::pair<const char*, std::string>>& reads)
{
    KeyCase c;
    c.section = QString::fromLatin1(setting.Section().name);
    c.key = setting.Key();
    c.path = setting.Section().file == wm::SettingsFile::Speech ? wm::SpeechSettingsFilePath() : wm::SettingsFilePath();
    c.name = c.section.toStdString() + "/" + c.key.toStdString();
    c.get = [&setting] { return show(setting.Get()); };
    c.absent = [&setting] { return !setting.Find().has_value(); };
    c.whenMissing = std::move(whenMissing);
    for (const auto& w : writes)
        c.writes.emplace_back([&setting, value = w.value] { setting.Set(value); }, QString::fromUtf8(w.text),
                              w.readBack ? std::string(w.readBack) : show(w.value));
    for (const auto& [text, value] : reads)
        c.reads.emplace_back(QString::fromUtf8(text), value);
    return c;
}

// Worked examples from the rows: kLookupLeft reads "4500.5" as 4500 and "4501.5" as 4502, halves
// going to the even neighbour, and "12abc" as its leading 12; channel::kLeft reads "8287.5" as
// 8288.0 but "8286.5" as 8286.0 in the same way. kVoice reads "-32768" but gives none for "40000",
// and kRate gives none for "32767.6"; boolean keys differ in whether "2" or "1x" count as true.
std::vector<KeyCase> allKeys()
{
    using namespace wm::SettingsKeys;
    using wm::CheckBoxState;
    namespace channel = wm::PickChannel;
    // The texts are those the program has always written and the readings
    // those it has always made of them. The store trims a value's
    // surrounding spaces before any key reads it.
    return {
        row(kDoNotShowStartup, "unticked", {{CheckBoxState::Ticked, "1"}, {CheckBoxState::Unticked, "0"}},
            {{"1", "ticked"},
             {"0", "unticked"},
             {"", "other"},
             {" 0", "unticked"},
             {"00", "other"},
             {"1x", "other"},
             {"true", "other"}}),
        row(kDoNotShowStartupWordOfTheDay, "false", {{true, "1"}, {false, "0"}},
            {{"1", "true"},
             {"0", "false"},
             {"abc", "false"},
             {"1x", "true"},
             {"", "false"},
             {"2", "true"},
             {"-1", "true"},
             {"0.4", "false"},
             {"0.6", "true"}}),
        row(kLookupAlwaysOnTop, "false", {{true, "1"}, {false, "0"}},
            {{"1", "true"}, {"0", "false"}, {"2", "false"}, {" 1", "true"}, {"", "false"}, {"True", "false"}}),
        row(kLookupLeft, "0", {{4500, "4500"}, {-15, "-15"}, {0, "0"}},
            {{"4500", "4500"},
             {"abc", "0"},
             {"", "0"},
             {"4500.5", "4500"},
             {"4501.5", "4502"},
             {"12abc", "12"},
             {"99999999999999999999", "1000000000000000"}}),
        row(kLookupTop, "0", {{7500, "7500"}, {-4000, "-4000"}}, {{"7500", "7500"}, {"x", "0"}, {" 60", "60"}}),
        row(kFromLanguage, "0", {{3, "3"}, {19, "19"}, {-1, "-1"}},
            {{"10", "10"}, {"15.4", "15"}, {"x", "0"}, {"25", "25"}, {"", "0"}}),
        row(kToLanguage, "0", {{1, "1"}}, {{"15.4", "15"}, {"x", "0"}, {"-3", "-3"}}),
        row(kDictionaryType, "'enen'", {{QStringLiteral("entr"), "entr"}, {QString(), ""}},
            {{"tren", "'tren'"}, {"", "''"}, {"ENEN", "'ENEN'"}}),
        row(kPrevInstance, "false", {{true, "True"}, {false, "False"}},
            {{"True", "true"}, {"False", "false"}, {"true", "false"}, {"1", "false"}, {"", "false"}}),
        row(kPrevInstanceAddress, "''", {{QStringLiteral("wordmere://home"), "wordmere://home"}, {QString(), ""}},
            {{"wordmere://home", "'wordmere://home'"}, {"", "''"}}),
        row(kPrevInstanceGesture, "false", {{true, "1"}, {false, ""}},
            {{"1", "true"}, {"", "false"}, {"0", "false"}, {"True", "false"}}),
        row(channel::kLeft, "0.0", {{8287.5, "8287.5", "8288.0"}, {9600.0, "9600"}, {-1312.5, "-1312.5", "-1312.0"}},
            {{"8287.5", "8288.0"}, {"8286.5", "8286.0"}, {"4087", "4087.0"}, {"x", "0.0"}, {"", "0.0"}}),
        row(channel::kTop, "0.0", {{6930.0, "6930"}, {27487.5, "27487.5", "27488.0"}},
            {{"6930", "6930.0"}, {"1e3", "1000.0"}}),
        row(channel::kGetDefinition, "false", {{false, "0"}}, {{"1", "true"}, {"0", "false"}}),
        row(channel::kSpeak, "false", {{false, "0"}}, {{"1", "true"}}),
        row(channel::kTranslate, "false", {{false, "0"}}, {{"1", "true"}}),
        row(channel::kUnload, "false", {{true, "1"}, {false, "0"}}, {{"1", "true"}, {"", "false"}, {"2", "false"}}),
        row(channel::kUnloadWithChoice, "false", {{true, "1"}, {false, "0"}},
            {{"1", "true"}, {" 1 ", "true"}, {"1 1", "false"}}),
        row(channel::kChoseLookUp, "false", {{true, "1"}, {false, "0"}}, {{"1", "true"}, {"0", "false"}}),
        row(channel::kChoseTranslate, "false", {{true, "1"}, {false, "0"}}, {{"1", "true"}, {"01", "false"}}),
        row(channel::kChoseSpeak, "false", {{true, "1"}, {false, "0"}}, {{"1", "true"}, {"yes", "false"}}),
        row(kVoice, "0", {{2, "2"}, {0, "0"}},
            {{"3", "3"},
             {"  7  ", "7"},
             {"", "0"},
             {"   ", "0"},
             {"2.5", "2"},
             {"3.5", "4"},
             {"abc", "none"},
             {"40000", "none"},
             {"-32768", "-32768"},
             {"1e3", "1000"},
             {"7x", "none"}}),
        row(kRate, "0", {{-10, "-10"}, {10, "10"}}, {{"-10", "-10"}, {"x", "none"}, {"32767.6", "none"}}),
        row(kVolume, "100", {{55, "55"}, {100, "100"}}, {{"55", "55"}, {"", "100"}, {"1,5", "none"}}),
        row(kFormat, "18", {{4, "4"}, {18, "18"}}, {{"39", "39"}, {"", "18"}}),
        row(kAudio, "0", {{1, "1"}}, {{"1", "1"}, {"nan", "none"}}),
        row(kAudioDevice, "''", {{QStringLiteral("alsa_output.usb"), "alsa_output.usb"}, {QString(), ""}},
            {{" sink ", "'sink'"}, {"", "''"}}),
        row(kVoiceChosen, "false", {{true, "1"}, {false, "0"}}, {{"1", "true"}, {"0", "false"}, {"x", "false"}}),
    };
}

// Clearing before and after each case keeps one row from seeing another's keys and leaves the
// program's settings files empty for later tests.
class SettingKeysTest : public testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override { wmtest::ClearProgramSettings(); }
    void TearDown() override { wmtest::ClearProgramSettings(); }

    // Reads the raw text from the row's file, bypassing the typed setting; "<missing>" marks an
    // absent key.
    QString stored() const
    {
        return wm::ReadIniFile(GetParam().path, GetParam().section, GetParam().key, QStringLiteral("<missing>"));
    }
    // Writes raw text straight to the file, so texts the typed setting would never write can be
    // tried.
    void store(const QString& text) const
    {
        ASSERT_TRUE(wm::WriteIniFile(GetParam().path, GetParam().section, GetParam().key, text));
    }
};

TEST_P(SettingKeysTest, AMissingKeyReadsAsItsDefault)
{
    EXPECT_EQ(GetParam().get(), GetParam().whenMissing);
    EXPECT_TRUE(GetParam().absent());
    EXPECT_EQ(stored(), QStringLiteral("<missing>")) << "a read writes nothing";
}

TEST_P(SettingKeysTest, WritesTheTextsItHasAlwaysWrittenAndReadsThemBack)
{
    // The writes run in order on one key, each replacing the last; after each, both the raw stored
    // text and the typed read are checked.
    for (const auto& [write, text, value] : GetParam().writes) {
        write();
        EXPECT_EQ(stored(), text) << value;
        EXPECT_EQ(GetParam().get(), value) << text.toStdString();
    }
}

TEST_P(SettingKeysTest, ReadsStoredTextsAsItHasAlwaysRead)
{
    for (const auto& [text, value] : GetParam().reads) {
        store(text);
        EXPECT_EQ(GetParam().get(), value) << "stored '" << text.toStdString() << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKey, SettingKeysTest, testing::ValuesIn(allKeys()),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             // gtest names allow only letters, digits and underscores, so
                             // "BalloonMessage/Speak" becomes "BalloonMessage_Speak"; the unsigned
                             // char cast keeps isalnum defined for bytes above 127.
                             std::string name;
                             for (char c : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(SettingKeys, SectionsAndKeysMatchWithoutRegardToCase)
{
    // These plain tests have no fixture, so each clears the settings itself at its start and end.
    wmtest::ClearProgramSettings();
    // The pick menu clears "Speak" at its start; the main program reads the
    // same key as "speak".
    wm::PickChannel::kChoseSpeak.Set(true);
    wm::PickChannel::kSpeak.Set(false);
    // kChoseSpeak was set true, yet after kSpeak is set false it reads false: the two settings
    // share one stored key whose spellings differ only in case.
    EXPECT_FALSE(wm::PickChannel::kChoseSpeak.Get());
    EXPECT_EQ(wm::ReadIni("BalloonMessage", "speak", "<missing>"), QStringLiteral("0"));
    wmtest::ClearProgramSettings();
}

TEST(SettingKeys, ThePickMenusSeamCarriesTheStoredTexts)
{
    wmtest::ClearProgramSettings();
    EXPECT_EQ(wm::PickChannel::ReadText(QStringLiteral("Left")), QStringLiteral("0")) << "missing reads as 0";
    wm::PickChannel::kLeft.Set(8287.5);
    // Looked up as "LEFT", the key still matches, and the text is the one written, "8287.5", not
    // the rounded 8288.0 that Get gives.
    EXPECT_EQ(wm::PickChannel::ReadText(QStringLiteral("LEFT")), QStringLiteral("8287.5"));
    wm::PickChannel::WriteText(QStringLiteral("unloadwithchoice"), QStringLiteral("1"));
    EXPECT_TRUE(wm::PickChannel::kUnloadWithChoice.Get());
    wmtest::ClearProgramSettings();
}

TEST(SettingKeys, TheTwoFilesKeepTheirOwnKeys)
{
    wmtest::ClearProgramSettings();
    wm::SettingsKeys::kVoice.Set(3);
    wm::SettingsKeys::kFromLanguage.Set(4);
    // Voice_ is written only to the speech file and fromlng only to dicini.ini; the next two
    // checks confirm that neither key appears in the other file.
    EXPECT_EQ(wm::ReadIniFile(wm::SpeechSettingsFilePath(), "SpeechAyar", "Voice_", "<missing>"), QStringLiteral("3"));
    EXPECT_EQ(wm::ReadIni("SpeechAyar", "Voice_", "<missing>"), QStringLiteral("<missing>"));
    EXPECT_EQ(wm::ReadIniFile(wm::SpeechSettingsFilePath(), "ayarlar", "fromlng", "<missing>"), QStringLiteral("<missing>"));
    // dicini.ini keeps a value as it is; TTS.ini's readers trim it, and an
    // empty one reads as missing there only.
    wm::WriteIni("ayarlar", "currentdictype", " entr ");
    EXPECT_EQ(wm::SettingsKeys::kDictionaryType.Get(), QStringLiteral("entr"))
        << "the file's lines are trimmed by the store itself";
    wm::WriteIniFile(wm::SpeechSettingsFilePath(), "SpeechAyar", "AudioDevice_", "");
    EXPECT_FALSE(wm::SettingsKeys::kAudioDevice.Find().has_value());
    wm::WriteIni("PrevInstance", "OpenAddress", "");
    EXPECT_TRUE(wm::SettingsKeys::kPrevInstanceAddress.Find().has_value());
    wmtest::ClearProgramSettings();
}

}  // namespace
