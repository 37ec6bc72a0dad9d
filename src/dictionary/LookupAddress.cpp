/*
 * Builds the result address for a looked-up word and applies the "&lng=1" marker rule to
 * result-page addresses. The word is URL-encoded once. The language pair then decides whether it
 * goes on the home site's result page or into the outside search's template.
 */
#include "dictionary/LookupAddress.h"

#include "core/Sites.h"
#include "ui/TextHelpers.h"

namespace wm {

namespace {

bool isHomeSitePair(const QString& source, const QString& target)
{
    // Any pair of these two codes counts, "en-en" included, while "en" with "de" goes to the
    // outside search.
    auto homeCode = [](const QString& code) { return code == QLatin1String("en") || code == QLatin1String("tr"); };
    return homeCode(source) && homeCode(target);
}

}  // namespace

QString BuildLookupAddress(const QString& word, const QString& sourceCode, const QString& targetCode)
{
    const QString encoded = URLEncode(word);
    if (isHomeSitePair(sourceCode, targetCode)) {
        // For "en" and "tr" this ends in "?dic=en-tr&lng=1&word=" followed by the encoded word.
        return HomeSite() + QStringLiteral("/en/dictionary/popupdic.aspx") + QStringLiteral("?dic=") + sourceCode + u'-' +
               targetCode + QStringLiteral("&lng=1&word=") + encoded;
    }
    QString address = BabylonSite() + QStringLiteral("/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=fromlng"
                                                     "&term=wordgoeshere&tl=tolng");
    // The language codes go in before the word, so that a word which happens
    // to contain a placeholder's name ("tolng") reaches the search unchanged.
    address.replace(QStringLiteral("fromlng"), sourceCode);
    address.replace(QStringLiteral("tolng"), targetCode);
    address.replace(QStringLiteral("wordgoeshere"), encoded);
    return address;
}

LngMarkerDecision EnsureLngMarker(const QString& address)
{
    // Both checks ignore letter case, so "&LNG=1" already counts. Any other address gets the
    // default: no cancel and an empty address.
    if (address.contains(QLatin1String("popupdic.aspx?"), Qt::CaseInsensitive) &&
        !address.contains(QLatin1String("&lng=1"), Qt::CaseInsensitive))
        return {true, address + QStringLiteral("&lng=1")};
    return {};
}

}  // namespace wm
