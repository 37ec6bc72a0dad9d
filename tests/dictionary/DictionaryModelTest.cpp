/*
 * Checks the dictionary's helpers that need no network: the lookup address built from a word and
 * two language codes, whether a dictionary navigation must be re-issued with an lng marker, the
 * dictionary type read from the four radios' checked states, and the fixed table of twenty
 * languages. Each table pairs its input with the expected outcome. Addresses are stated as the
 * part after a site's base address, so the base can change without touching the cases.
 */
#include "TestSupport.h"
#include "core/Sites.h"
#include "dictionary/DictionaryType.h"
#include "dictionary/LanguageTable.h"
#include "dictionary/LookupAddress.h"

#include <gtest/gtest.h>

namespace {

// One lookup case; home selects which site's base the expected address starts with.
struct AddressCase {
    const char* word;
    const char* source;
    const char* target;
    bool home;
    const char* rest;  // after the base address
};

class BuildLookupAddressTable : public testing::TestWithParam<AddressCase> {};

TEST_P(BuildLookupAddressTable, BuildsTheResultAddress)
{
    const AddressCase& c = GetParam();
    // The expected address is the chosen base plus the case's suffix.
    const QString expected = (c.home ? wm::HomeSite() : wm::BabylonSite()) + QString::fromUtf8(c.rest);
    EXPECT_EQ(wm::BuildLookupAddress(QString::fromUtf8(c.word), QString::fromUtf8(c.source), QString::fromUtf8(c.target)),
              expected);
}

// Only pairs of en and tr, in either order and including a language with itself, reach the home
// site's popupdic.aspx with dic=source-target. Every other pair uses the other search, with uil
// and tl. The word is percent-encoded as UTF-8, so barış becomes bar%C4%B1%C5%9F and a space
// becomes %20.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildLookupAddressTable,
    testing::Values(
        AddressCase{"peace", "en", "tr", true, "/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace"},
        AddressCase{"peace", "en", "en", true, "/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=peace"},
        AddressCase{"barış", "tr", "en", true, "/en/dictionary/popupdic.aspx?dic=tr-en&lng=1&word=bar%C4%B1%C5%9F"},
        AddressCase{"ev", "tr", "tr", true, "/en/dictionary/popupdic.aspx?dic=tr-tr&lng=1&word=ev"},
        AddressCase{"ice cream", "en", "tr", true, "/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=ice%20cream"},
        AddressCase{"haus", "de", "fr", false, "/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=de&term=haus&tl=fr"},
        AddressCase{"house", "en", "de", false, "/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=en&term=house&tl=de"},
        AddressCase{"maison", "fr", "fr", false, "/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=fr&term=maison&tl=fr"},
        // Codes are compared exactly: another letter case is not a home-site pair.
        AddressCase{"x", "EN", "tr", false, "/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=EN&term=x&tl=tr"},
        // No selection: the codes are empty and the outside search is used.
        AddressCase{"x", "", "en", false, "/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=&term=x&tl=en"},
        // A word that contains a placeholder's name reaches the search unchanged.
        AddressCase{"tolng fromlng", "de", "fr", false,
                    "/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=de&term=tolng%20fromlng&tl=fr"}));

// One marker case: cancel is whether the navigation must be stopped, and reissued is the address
// expected in its place.
struct MarkerCase {
    const char* address;
    bool cancel;
    const char* reissued;
};

class EnsureLngMarkerTable : public testing::TestWithParam<MarkerCase> {};

TEST_P(EnsureLngMarkerTable, AddsTheMarkerOnce)
{
    const wm::LngMarkerDecision d = wm::EnsureLngMarker(QString::fromUtf8(GetParam().address));
    EXPECT_EQ(d.cancel, GetParam().cancel) << GetParam().address;
    if (d.cancel) {
        EXPECT_EQ(d.address, QString::fromUtf8(GetParam().reissued));
        // Feeding the re-issued address back must not cancel again, so a re-issued navigation
        // cannot loop.
        EXPECT_FALSE(wm::EnsureLngMarker(d.address).cancel) << "the re-issued address passes";
    }
}

// popupdic.aspx is matched in any letter case, and a query without lng gets &lng=1 at its end. An
// lng in any case already in the query, a missing query, a deeper path, about:blank and other
// pages all pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnsureLngMarkerTable,
    testing::Values(MarkerCase{"http://h/en/dictionary/popupdic.aspx?dic=en-en&word=x", true,
                               "http://h/en/dictionary/popupdic.aspx?dic=en-en&word=x&lng=1"},
                    MarkerCase{"http://h/EN/Dictionary/PopupDic.ASPX?dic=en-en&word=x", true,
                               "http://h/EN/Dictionary/PopupDic.ASPX?dic=en-en&word=x&lng=1"},
                    MarkerCase{"http://h/en/dictionary/popupdic.aspx?dic=en-en&LNG=1&word=x", false, ""},
                    MarkerCase{"http://h/en/dictionary/popupdic.aspx", false, ""},
                    MarkerCase{"http://h/en/dictionary/popupdic.aspx/x", false, ""}, MarkerCase{"about:blank", false, ""},
                    MarkerCase{"http://h/en/dictionary/translator.aspx?lng=0", false, ""}));

TEST(DictionaryType, FromCheckedStatesTakesTheFirstCheckedOrUnreadable)
{
    using S = QList<std::optional<bool>>;
    // The four places stand for en-en, en-tr, tr-en and tr-tr, in that order, and the first
    // checked place decides.
    EXPECT_EQ(wm::DictionaryType::FromCheckedStates(S{false, false, true, false}), QStringLiteral("tr-en"));
    EXPECT_EQ(wm::DictionaryType::FromCheckedStates(S{false, false, false, true}), QStringLiteral("tr-tr"));
    // With nothing checked, en-en is given.
    EXPECT_EQ(wm::DictionaryType::FromCheckedStates(S{false, false, false, false}), QStringLiteral("en-en"));
    EXPECT_EQ(wm::DictionaryType::FromCheckedStates(S{false, std::nullopt, true, false}), QStringLiteral("en-tr"))
        << "an element that cannot be read counts as checked at its place";
    // With all four unreadable, the first place counts as checked, which again gives en-en.
    EXPECT_EQ(wm::DictionaryType::FromCheckedStates(S{std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
              QStringLiteral("en-en"));
    // Plain drops the hyphen; Hyphenated puts one after the first two letters.
    EXPECT_EQ(wm::DictionaryType::Plain(QStringLiteral("tr-en")), QStringLiteral("tren"));
    EXPECT_EQ(wm::DictionaryType::Hyphenated(QStringLiteral("entr")), QStringLiteral("en-tr"));
}

TEST(LanguageTable, HoldsTheTwentyLanguagesInOrder)
{
    // An assert rather than an expectation, so a wrong count stops the test before the loop
    // indexes past the arrays.
    ASSERT_EQ(wm::LanguageTable::Count(), 20);
    const char* names[] = {"English", "Turkish", "Chinese (S)", "Chinese (T)", "Korean",     "Thai",      "Japanese",
                           "Russian", "Arabic",  "Greek",       "German",      "Portuguese", "Dutch",     "Spanish",
                           "Italian", "French",  "Vietnamse",   "Urdu",        "Hindi",      "Indonesian"};
    const char* codes[] = {"en", "tr", "zhs", "zht", "ko", "th", "ja", "ru", "ar", "el",
                           "de", "pt", "nl",  "es",  "it", "fr", "vi", "ur", "hi", "id"};
    for (int row = 0; row < 20; ++row) {
        EXPECT_EQ(wm::LanguageTable::Name(row), QString::fromLatin1(names[row]));
        EXPECT_EQ(wm::LanguageTable::Code(row), QString::fromLatin1(codes[row]));
        // RowOfCode is checked as the inverse of Code for every row.
        EXPECT_EQ(wm::LanguageTable::RowOfCode(QString::fromLatin1(codes[row])), row);
    }
    // Rows outside 0 to 19 give an empty code.
    EXPECT_EQ(wm::LanguageTable::Code(20), QString());
    EXPECT_EQ(wm::LanguageTable::Code(-1), QString());
}

}  // namespace
