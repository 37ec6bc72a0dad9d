// A dictionary article into page HTML: any article text (WordNet or FreeDict
// style, by the input's first byte) gives one whole article element, and no
// character of the article reaches the page as markup.
#include "FuzzCheck.h"
#include "site/EntryHtml.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto style = data[0] & 1 ? wm::site::EntryStyle::WordNet : wm::site::EntryStyle::FreeDict;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const wm::site::Entry entry = wm::site::ParseEntry(text, style);
    const QStringList terms = wm::site::TranslationTerms(entry);
    FUZZ_CHECK(terms.size() <= 24);
    const QString html = wm::site::EntryHtml(entry, [](const QString& w) { return QStringLiteral("r?w=") + w; });
    FUZZ_CHECK(html.startsWith(QStringLiteral("<article class=\"entry\">")));
    FUZZ_CHECK(html.endsWith(QStringLiteral("</article>")));
    FUZZ_CHECK(html.count(QStringLiteral("<article")) == 1);
    // Every tag in the page is one the formatter writes.
    static const QStringList kTags{"article", "/article", "h1", "/h1", "span", "/span", "h2", "/h2",
                                   "ol",      "/ol",      "li", "/li", "p",    "/p",    "a",  "/a"};
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
        qsizetype end = at + 1;
        while (end < html.size() && (html[end].isLetterOrNumber() || html[end] == u'/'))
            ++end;
        FUZZ_CHECK(kTags.contains(html.mid(at + 1, end - at - 1)));
    }
    FUZZ_CHECK(!html.contains(QStringLiteral("<script")));
    return 0;
}
