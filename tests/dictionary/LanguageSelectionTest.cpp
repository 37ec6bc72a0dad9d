/*
 * Checks LanguageSelection, which fills two combo boxes from the language table, sets their
 * indexes from the saved fromlng and tolng values, saves an index whenever a box changes, and
 * reports the selected language codes. The fixture owns both boxes and a selection bound to them,
 * and clears the settings around each test.
 */
#include "dictionary/LanguageSelection.h"
#include "TestSupport.h"
#include "core/Settings.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

class LanguageSelectionTest : public testing::Test {
protected:
    void SetUp() override { wmtest::ClearProgramSettings(); }
    void TearDown() override { wmtest::ClearProgramSettings(); }

    // Reads "missing" for an absent key, so an unsaved value can be told from a saved empty one.
    QString saved(const char* key) { return wm::ReadIni("ayarlar", key, "missing"); }

    QComboBox source, target;
    // Declared after the two boxes, so both are already constructed when the selection takes their
    // addresses, since members are built in declaration order.
    wm::LanguageSelection selection{&source, &target};
};

TEST_F(LanguageSelectionTest, NothingSavedGivesEnglishToEnglishAndSavesIt)
{
    selection.Load();
    ASSERT_EQ(source.count(), 20);
    ASSERT_EQ(target.count(), 20);
    EXPECT_EQ(target.itemText(16), QStringLiteral("Vietnamse"));
    EXPECT_EQ(selection.SourceCode(), QStringLiteral("en"));
    EXPECT_EQ(selection.TargetCode(), QStringLiteral("en"));
    // With nothing saved, Load picks row 0 in both boxes and writes 0 back for each.
    EXPECT_EQ(saved("fromlng"), QStringLiteral("0"));
    EXPECT_EQ(saved("tolng"), QStringLiteral("0"));
}

TEST_F(LanguageSelectionTest, RestoresSavedIndexesAndSavesEveryChange)
{
    wm::WriteIni("ayarlar", "fromlng", "10");
    // The saved text is read through its leading number, so "15.4" selects row 15, French.
    wm::WriteIni("ayarlar", "tolng", "15.4");
    selection.Load();
    EXPECT_EQ(source.currentText(), QStringLiteral("German"));
    EXPECT_EQ(target.currentText(), QStringLiteral("French"));
    EXPECT_EQ(selection.TargetCode(), QStringLiteral("fr"));

    // A programmatic change fires the same change signal a user pick does, and the new index is
    // saved at once.
    target.setCurrentIndex(1);  // as a user pick does
    EXPECT_EQ(saved("tolng"), QStringLiteral("1"));
    EXPECT_EQ(selection.TargetCode(), QStringLiteral("tr"));
}

TEST_F(LanguageSelectionTest, AnIndexOutsideTheTableLeavesNoSelection)
{
    // Index 25 lies outside rows 0 to 19, so the box is left at -1 and its code is empty.
    wm::WriteIni("ayarlar", "fromlng", "25");
    wm::WriteIni("ayarlar", "tolng", "x");
    selection.Load();
    EXPECT_EQ(source.currentIndex(), -1);
    EXPECT_EQ(selection.SourceCode(), QString());
    EXPECT_EQ(saved("fromlng"), QStringLiteral("25")) << "nothing changed, nothing saved";
    EXPECT_EQ(selection.TargetCode(), QStringLiteral("en")) << "text that is no number reads as 0";
}

TEST_F(LanguageSelectionTest, SwapExchangesAndSavesBoth)
{
    wm::WriteIni("ayarlar", "fromlng", "0");
    wm::WriteIni("ayarlar", "tolng", "1");
    selection.Load();
    // Swapping exchanges both indexes and saves both.
    selection.SwapLanguages();
    EXPECT_EQ(source.currentText(), QStringLiteral("Turkish"));
    EXPECT_EQ(target.currentText(), QStringLiteral("English"));
    EXPECT_EQ(saved("fromlng"), QStringLiteral("1"));
    EXPECT_EQ(saved("tolng"), QStringLiteral("0"));
    EXPECT_EQ(selection.SourceCode(), QStringLiteral("tr"));
    EXPECT_EQ(selection.TargetCode(), QStringLiteral("en"));
}

TEST_F(LanguageSelectionTest, LoadingAgainRefillsWithoutDuplicates)
{
    selection.Load();
    // Loading a second time clears the boxes before refilling them, so counts stay at 20.
    selection.Load();
    EXPECT_EQ(source.count(), 20);
    EXPECT_EQ(selection.SourceCodes().size(), 20);
    EXPECT_EQ(selection.TargetCodes().size(), 20);
}

}  // namespace
