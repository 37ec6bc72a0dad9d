#pragma once

#include "site/learn/MyWords.h"

#include <QString>

namespace wm::site {

// Why the list of the user's words cannot be used just now, in the user's
// words (another program has the file, the file is damaged, ...), with the
// file and the reason as the database gave it: the part of a page that
// says so (id "problem").
QString MyWordsProblemHtml(const MyWords& myWords);

}  // namespace wm::site
