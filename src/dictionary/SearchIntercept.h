#pragma once

#include <QString>

#include <functional>

namespace wm {

class WebView;

// Reads the dictionary type (hyphenated form) from the search-box page's radios.
void ReadDictionaryType(WebView* view, std::function<void(QString)> done);

// What the pop-up dictionary's view needs from its window to answer a search.
struct SearchInterceptHost {
    // Source and target codes of the current language selections.
    std::function<QString()> sourceCode;
    std::function<QString()> targetCode;
    // Shows the main dictionary window, navigates its result view to the
    // address and gives that window the input focus.
    std::function<void(const QString& address)> showResult;
};

// Applied to every navigation of the pop-up dictionary's view. Returns true
// (cancel) for a search submitted by the page (an address containing
// "dictionary.aspx", any letter case); the search box is then read from the
// page, still current since its navigation was cancelled, and a non-empty
// text is looked up in the main window. "currentdictype" is saved either way
// (empty when the box was empty or could not be read).
bool InterceptSearchSubmit(const QString& address, WebView* view, const SearchInterceptHost& host);

// Clicks the radio of the saved dictionary type (after every page load).
void RestoreDictionaryType(WebView* view);

}  // namespace wm
