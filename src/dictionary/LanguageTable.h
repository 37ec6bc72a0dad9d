#pragma once

#include <QString>

namespace wm {

// The fixed table of languages the user picks from: the row index is what
// the lists show and the settings keep, the code is what addresses carry.
struct Language {
    const char* name;
    const char* code;
};

namespace LanguageTable {

int Count();
QString Name(int row);               // "" outside the table
QString Code(int row);               // "" outside the table
int RowOfCode(const QString& code);  // -1 when no row has that code

}  // namespace LanguageTable

}  // namespace wm
