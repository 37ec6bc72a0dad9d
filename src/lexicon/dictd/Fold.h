#pragma once

#include <string>
#include <string_view>

namespace wm::site {

// The key a headword is matched by when letter case does not count. With
// `turkish` the capital I folds to dotless ı (as Turkish writes it);
// otherwise to i. The dotted capital İ folds to i either way.
std::string FoldKey(std::string_view utf8, bool turkish);
// The same, appended to `out`.
void AppendFoldKey(std::string_view utf8, bool turkish, std::string& out);

}  // namespace wm::site
