/*
 * Builds the site's tool pages and replies: the translator form, the word-by-word gloss sent back
 * as JSON, the words-of-the-day page and the word game. Pages are either assembled as HTML strings
 * or made from template files with their script, style and JSON data, then wrapped by HtmlPage. A
 * gloss request goes from GlossReply through WordByWordGloss into GlossReplyText. Both word pages
 * draw from the user's own words first and fall back to the English–Turkish dictionary pool.
 */
#include "site/ToolPages.h"

#include "lexicon/WordFrequency.h"
#include "lexicon/morph/Morphology.h"
#include "site/Languages.h"
#include "site/PageFiles.h"
#include "site/WordPool.h"
#include "site/gloss/Gloss.h"
#include "site/learn/LearnPages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <map>

namespace wm::site {

namespace {

// The text is first cut to this many characters, then to kMaxGlossWords words, in WordByWordGloss.
constexpr int kMaxGlossText = 4000;
constexpr int kMaxGlossWords = 300;

// One option per site language, in SiteLanguages order; the option whose code equals `selected`
// carries the selected attribute.
QString LanguageOptions(const QString& selected)
{
    QString html;
    for (const Language& l : SiteLanguages()) {
        html += QStringLiteral("<option value=\"") + l.code + u'"' +
                (l.code == selected ? QStringLiteral(" selected") : QString()) + u'>' + Escape(l.name) +
                QStringLiteral("</option>");
    }
    return html;
}

// Each word as [word, meanings, definition].
QJsonArray WordsArray(const std::vector<PoolWord>& words)
{
    QJsonArray items;
    for (const PoolWord& w : words)
        items.append(QJsonArray{w.word, w.meanings.join(QStringLiteral(", ")), w.definition});
    return items;
}

}  // namespace

PageReply TranslatorPage()
{
    Page page;
    page.title = QStringLiteral("Multilingual Translator");
    // The two lists open on English as the source and Turkish as the target.
    page.body = PageTemplate(QStringLiteral("translator.html"))
                    .markup(QStringLiteral("sourceLanguages"), LanguageOptions(QStringLiteral("en")))
                    .markup(QStringLiteral("targetLanguages"), LanguageOptions(QStringLiteral("tr")))
                    .toString();
    page.script = PageFile(QStringLiteral("translator.js"));
    page.style = PageFile(QStringLiteral("translator.css"));
    return HtmlPage(page);
}

QString WordByWordGloss(DictionaryLibrary& library, const QString& text, const QString& from, const QString& to,
                        Morphology* morphology)
{
    // Unknown codes give a readable message instead of an error reply, so the JSON still carries
    // text for the page to show.
    const Language* a = FindLanguage(from);
    const Language* b = FindLanguage(to);
    if (!a || !b)
        return QStringLiteral("Choose two languages.");
    // When both sides are the same language, the whole text is returned without being cut or
    // glossed.
    if (a->iso3 == b->iso3)
        return text;
    if (!library.canTranslate(a->iso3, b->iso3))
        return QStringLiteral("No dictionary for ") + a->name + QStringLiteral(" → ") + b->name +
               QStringLiteral(" is installed.");
    // At most kMaxGlossWords words are glossed.
    QString cut = text.left(kMaxGlossText);
    // A word is a run of letters, digits, underscores, apostrophes or hyphens, matched with
    // Unicode properties so that Turkish letters count.
    static const QRegularExpression word(QStringLiteral("[\\w'’-]+"), QRegularExpression::UseUnicodePropertiesOption);
    int count = 0;
    for (auto it = word.globalMatch(cut); it.hasNext();) {
        const auto m = it.next();
        // At the 300th match the text is cut right after that word; a text with fewer words keeps
        // its 4000-character cut, so a 500-word text is glossed up to word 300.
        if (++count == kMaxGlossWords) {
            cut.truncate(m.capturedEnd());
            break;
        }
    }
    const std::vector<GlossPiece> pieces = GlossPieces(library, cut, a->iso3, b->iso3, morphology, WordFrequency::English());
    // The meanings considered for each word, once, below the gloss.
    QStringList details;
    // Sources are lowercased here, so "The" and "the" share one detail line.
    QStringList listed;
    for (const GlossPiece& p : pieces) {
        if (p.kind == GlossPiece::Kind::Text || p.kind == GlossPiece::Kind::Function)
            continue;
        if (listed.contains(p.source.toLower()))
            continue;
        listed << p.source.toLower();
        QString line = p.source + QStringLiteral(": ");
        if (p.kind == GlossPiece::Kind::Unknown) {
            line += QStringLiteral("(no entry)");
        } else {
            if (!p.base.isEmpty())
                line += u'(' + p.base + QStringLiteral(") ");
            // The chosen gloss comes first, followed by at most three alternatives, so a word with
            // five others lists four meanings.
            line += (QStringList{p.gloss} + p.others.mid(0, 3)).join(QStringLiteral(", "));
        }
        details << line;
    }
    // The gloss line comes first, then a blank line, then one detail line per distinct word.
    return GlossLine(pieces) + QStringLiteral("\n\n") + details.join(u'\n');
}

PageReply GlossReply(DictionaryLibrary& library, const Query& query, Morphology* morphology)
{
    return GlossReplyText(WordByWordGloss(library, query.text(QStringLiteral("text")), query.text(QStringLiteral("from")),
                                          query.text(QStringLiteral("to")), morphology));
}

PageReply GlossReplyText(const QString& text)
{
    QJsonObject json;
    json[QStringLiteral("gloss")] = text;
    PageReply reply;
    reply.mimeType = "application/json; charset=utf-8";
    reply.body = QJsonDocument(json).toJson(QJsonDocument::Compact);
    return reply;
}

PageReply WordsOfTheDayPage(DictionaryLibrary& library, const Query& query, const QDate& day, MyWords* myWords)
{
    bool ok = false;
    // A missing or non-numeric size gives 500; the clamp then turns 50 into 200 and 5000 into
    // 1200.
    int width = query.text(QStringLiteral("size")).toInt(&ok);
    if (!ok)
        width = 500;
    width = std::clamp(width, 200, 1200);
    // The seed is the Julian day, so every request for the same day draws the same five words.
    const auto seed = static_cast<std::uint64_t>(day.toJulianDay());
    auto words = DrawMyWords(myWords, 5, seed);
    // `mine` picks the heading "Meaning" for the user's words and "Turkish" for dictionary words.
    const bool mine = !words.empty();
    if (!mine)
        words = DrawWords(library, 5, seed, true);
    QString body = QStringLiteral("<div id=\"wordsoftheday\"><p class=\"muted\" id=\"day\">") +
                   Escape(day.toString(Qt::ISODate)) + QStringLiteral("</p>");
    // The list is empty only when neither the user's words nor the dictionary gave any.
    if (words.empty())
        body += QStringLiteral("<p id=\"missing\">The English–Turkish dictionary is not installed, so there are no "
                               "words of the day.</p>");
    for (const PoolWord& w : words) {
        body += QStringLiteral("<div class=\"word tip\"><h2><a href=\"popupdic.aspx?dic=en-en&amp;lng=1&amp;word=") +
                Escape(QueryValue(w.word)) + QStringLiteral("\">") + Escape(w.word) + QStringLiteral("</a>");
        if (!w.pronunciation.isEmpty())
            body += QStringLiteral("<span class=\"pron\">/") + Escape(w.pronunciation) + QStringLiteral("/</span>");
        body += (mine ? QStringLiteral("</h2><p>Meaning: <b>") : QStringLiteral("</h2><p>Turkish: <b lang=\"tr\">")) +
                Escape(w.meanings.join(QStringLiteral(", "))) + QStringLiteral("</b></p>");
        if (!w.definition.isEmpty())
            body += QStringLiteral("<p>") + Escape(w.definition) + QStringLiteral("</p>");
        body += QStringLiteral("</div>");
    }
    // The width is used only in the inline style, as the block's maximum width.
    return HtmlPage(QStringLiteral("Words of the Day"), body + QStringLiteral("</div>"), {}, 200, {},
                    QStringLiteral("#wordsoftheday{max-width:") + QString::number(width) + QStringLiteral("px}"));
}

PageReply WordGamePage(DictionaryLibrary& library, MyWords* myWords)
{
    // A new random seed on each load gives a different game each time; the dictionary fallback
    // draws 40 words without definitions, where the user's own words give 12.
    const std::uint64_t seed = QRandomGenerator::global()->generate64();
    auto words = DrawMyWords(myWords, 12, seed);
    if (words.empty())
        words = DrawWords(library, 40, seed, false);
    Page page;
    page.title = QStringLiteral("Word Game");
    page.body = PageFile(QStringLiteral("games.html"));
    page.script = PageFile(QStringLiteral("games.js"));
    page.style = PageFile(QStringLiteral("games.css"));
    // games.js gets the words as [word, meanings, definition] arrays.
    page.data = QJsonObject{{QStringLiteral("words"), WordsArray(words)}};
    return HtmlPage(page);
}

}  // namespace wm::site
