#pragma once

#include <QString>

namespace wm {

// The result address for a word and a language pair: the home site's result
// page for the English/Turkish pairs, the outside search for every other.
QString BuildLookupAddress(const QString& word, const QString& sourceCode, const QString& targetCode);

// The "&lng=1" rule of the result views: a result-page address without the
// marker is cancelled and navigated again with the marker appended.
struct LngMarkerDecision {
    bool cancel = false;
    QString address;  // the address to navigate instead, when cancelled
};
LngMarkerDecision EnsureLngMarker(const QString& address);

}  // namespace wm
