/*
 * Checks the settings helpers: where the program folder and its two ini files lie, how ReadIni
 * returns a default as text, how WriteIni stores values that any letter case of section and key
 * finds again, and how LeadingNumber reads a number from the start of a text. The fixture clears
 * the program's settings before and after each test, so no test sees another's writes.
 */
#include "core/Settings.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class SettingsTest : public testing::Test {
protected:
    void SetUp() override { wmtest::ClearProgramSettings(); }
    void TearDown() override { wmtest::ClearProgramSettings(); }
};

TEST_F(SettingsTest, AppFolderIsTheProgramsFolderWithOneSlash)
{
    const QString folder = wm::AppFolder();
    EXPECT_EQ(folder, QCoreApplication::applicationDirPath() + u'/');
    EXPECT_FALSE(folder.endsWith(QStringLiteral("//")));
    EXPECT_EQ(wm::SettingsFilePath(), folder + QStringLiteral("dicini.ini"));
    EXPECT_EQ(wm::SpeechSettingsFilePath(), folder + QStringLiteral("TTS.ini"));
}

TEST_F(SettingsTest, DefaultsAreGivenInTheirTextForm)
{
    EXPECT_EQ(wm::ReadIni("ayarlar", "donotshowstartup", 0), QStringLiteral("0"));
    EXPECT_EQ(wm::ReadIni("PrevInstance", "PrevInstance", "False"), QStringLiteral("False"));
    // A default wider than 32 bits keeps all its digits in its text form.
    EXPECT_EQ(wm::ReadIni("ayarlar", "lookup_left", -1234567890123LL), QStringLiteral("-1234567890123"));
}

TEST_F(SettingsTest, WriteIniStoresInTheProgramFolder)
{
    wm::WriteIni("ayarlar", "donotshowstartup", "");
    EXPECT_TRUE(QFile::exists(wm::SettingsFilePath()));
    // A key written with an empty value reads back as empty, not as the default, so a present key
    // always wins over the default.
    EXPECT_EQ(wm::ReadIni("ayarlar", "donotshowstartup", 0), QString());
    // The two writes differ only in the key's case, so the second overwrites the first, and a read
    // in capitals finds it.
    wm::WriteIni("BalloonMessage", "Speak", "0");
    wm::WriteIni("BalloonMessage", "speak", "1");
    EXPECT_EQ(wm::ReadIni("BALLOONMESSAGE", "SPEAK", "x"), QStringLiteral("1"));
}

struct NumberCase {
    const char* text;
    long long expected;
};

class LeadingNumberTable : public testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTable, ReadsTheLeadingNumber)
{
    EXPECT_EQ(wm::LeadingNumber(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

// Leading spaces are skipped and reading stops at the first character that is no part of a number.
// Fractions round half to even (2.5 gives 2, 3.5 gives 4), a comma counts as the decimal mark
// (1234,6 gives 1235), an exponent is honoured (1e3 gives 1000), an out-of-range 1e400 gives 0,
// and a twenty-digit number is expected to come back as 10^15.
INSTANTIATE_TEST_SUITE_P(Cases, LeadingNumberTable,
                         testing::Values(NumberCase{"25", 25}, NumberCase{"", 0}, NumberCase{"abc", 0},
                                         NumberCase{"12abc", 12}, NumberCase{" 7", 7}, NumberCase{"-3", -3},
                                         NumberCase{"2.5", 2}, NumberCase{"3.5", 4}, NumberCase{"1234,6", 1235},
                                         NumberCase{"1e3", 1000}, NumberCase{"1e400", 0},
                                         NumberCase{"99999999999999999999", 1000000000000000LL}));

}  // namespace
