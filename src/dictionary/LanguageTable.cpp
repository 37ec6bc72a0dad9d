/*
 * Holds the fixed table of twenty languages behind the language lists and answers questions about
 * it by row. Name and Code give an empty string for a row outside the table rather than reading
 * past it. RowOfCode maps a code back to its row.
 */
#include "dictionary/LanguageTable.h"

#include <array>

namespace wm::LanguageTable {

namespace {

constexpr std::array<Language, 20> kLanguages{{
    {"English", "en"}, {"Turkish", "tr"},    {"Chinese (S)", "zhs"}, {"Chinese (T)", "zht"}, {"Korean", "ko"},
    {"Thai", "th"},    {"Japanese", "ja"},   {"Russian", "ru"},      {"Arabic", "ar"},       {"Greek", "el"},
    {"German", "de"},  {"Portuguese", "pt"}, {"Dutch", "nl"},        {"Spanish", "es"},      {"Italian", "it"},
    {"French", "fr"},  {"Vietnamse", "vi"},  {"Urdu", "ur"},         {"Hindi", "hi"},        {"Indonesian", "id"},
}};

bool inTable(int row)
{
    return row >= 0 && row < int(kLanguages.size());
}

}  // namespace

int Count()
{
    return int(kLanguages.size());
}

QString Name(int row)
{
    return inTable(row) ? QString::fromLatin1(kLanguages[row].name) : QString();
}

QString Code(int row)
{
    return inTable(row) ? QString::fromLatin1(kLanguages[row].code) : QString();
}

// The match is exact and case-sensitive, so "EN" finds no row and gives -1; the first matching row
// wins.
int RowOfCode(const QString& code)
{
    for (int row = 0; row < Count(); ++row)
        if (code == QLatin1String(kLanguages[row].code))
            return row;
    return -1;
}

}  // namespace wm::LanguageTable
