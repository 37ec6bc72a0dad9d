/*
 * Turns a dictionary Entry into an HTML article. Every piece of plain text goes through Escape,
 * and each word link gets its address from the caller's linkFor. An entry with markup of its own
 * is re-checked by ToArticleMarkup and passed through with its ref anchors given addresses. Any
 * other entry is built from its sense groups, notes and related words, with {word} passages in
 * senses and notes becoming links. Passages whose language differs from the page's carry a lang
 * attribute.
 */
#include "site/EntryHtml.h"

#include "site/Html.h"

#include "lexicon/own/ArticleMarkup.h"

#include <QRegularExpression>

namespace wm::site {

namespace {

// The href and the text are both escaped, so quotes or angle brackets in linkFor's result cannot
// end the attribute early.
QString Link(const QString& href, const QString& text)
{
    return QStringLiteral("<a href=\"") + Escape(href) + QStringLiteral("\">") + Escape(text) + QStringLiteral("</a>");
}

// Text between braces becomes a link, and everything else is escaped as text. For example, "see
// {big  dog} too" becomes "see ", a link for "big dog" (simplified collapses the spaces), then "
// too". A brace with no partner, or nested braces, stays as escaped text.
QString LinkedText(const QString& text, const std::function<QString(const QString&)>& linkFor)
{
    static const QRegularExpression braces(QStringLiteral("\\{([^{}]+)\\}"));
    QString out;
    qsizetype at = 0;
    for (auto it = braces.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += Escape(text.mid(at, m.capturedStart() - at));
        const QString word = m.captured(1).simplified();
        out += Link(linkFor(word), word);
        at = m.capturedEnd();
    }
    out += Escape(text.mid(at));
    return out;
}

// An article of the user's own dictionaries: its markup checked against the
// whitelist again, each link to another article given its address.
QString OwnMarkupHtml(const QString& markup, const std::function<QString(const QString&)>& linkFor)
{
    // Only anchors in exactly this form get an href. Each data-word value goes through
    // ArticleMarkupText before linkFor sees it, and the address that comes back is escaped.
    static const QRegularExpression ref(QStringLiteral("<a class=\"ref\" data-word=\"([^\"]*)\">"));
    const QString safe = wm::lexicon::ToArticleMarkup(markup, wm::lexicon::MarkupSource::Markup);
    QString out;
    qsizetype at = 0;
    for (auto it = ref.globalMatch(safe); it.hasNext();) {
        const auto m = it.next();
        out += safe.mid(at, m.capturedStart() - at);
        const QString word = wm::lexicon::ArticleMarkupText(m.captured(1));
        out += QStringLiteral("<a class=\"ref\" href=\"") + Escape(linkFor(word)) + QStringLiteral("\">");
        at = m.capturedEnd();
    }
    // The markup after the last matching anchor is copied unchanged.
    return out + safe.mid(at);
}

}  // namespace

// With no words, the join of an empty list gives "".
QString WordLinks(const QStringList& words, const std::function<QString(const QString&)>& linkFor)
{
    QStringList links;
    for (const QString& w : words)
        links << Link(linkFor(w), w);
    return links.join(QStringLiteral(", "));
}

QString EntryHtml(const Entry& entry, const std::function<QString(const QString&)>& linkFor, const EntryLanguages& languages)
{
    const auto lang = [](const QString& code) {
        // An empty code adds no attribute, so the text inherits the page's language.
        return code.isEmpty() ? QString() : QStringLiteral(" lang=\"") + Escape(code) + u'"';
    };
    QString html = QStringLiteral("<article class=\"entry\"") + lang(languages.headword) +
                   QStringLiteral("><h1 class=\"headword\">") + Escape(entry.headword);
    if (!entry.pronunciation.isEmpty())
        html += QStringLiteral("<span class=\"pron\">/") + Escape(entry.pronunciation) + QStringLiteral("/</span>");
    if (!entry.grammar.isEmpty())
        html += QStringLiteral("<span class=\"gram\">") + Escape(entry.grammar) + QStringLiteral("</span>");
    html += QStringLiteral("</h1>");
    // Own markup takes priority: when it is present, the sense groups, notes and related words are
    // not written at all.
    if (!entry.markup.isEmpty())
        return html + QStringLiteral("<div class=\"own\"") + lang(languages.senses) + u'>' +
               OwnMarkupHtml(entry.markup, linkFor) + QStringLiteral("</div></article>");
    for (const SenseGroup& group : entry.groups) {
        if (!group.label.isEmpty())
            html += QStringLiteral("<h2 class=\"pos\">") + Escape(group.label) + QStringLiteral("</h2>");
        html += QStringLiteral("<ol class=\"senses\"") + lang(languages.senses) + u'>';
        for (const QString& sense : group.senses)
            html += QStringLiteral("<li>") + LinkedText(sense, linkFor) + QStringLiteral("</li>");
        html += QStringLiteral("</ol>");
    }
    // The page's own words inside an article in another language say so.
    const auto english = [&](const QString& words) {
        // With no headword language, the article is in the page's language, so the English label
        // needs no span.
        if (languages.headword.isEmpty())
            return words + u' ';
        return QStringLiteral("<span lang=\"en\">") + words + QStringLiteral("</span> ");
    };
    for (const QString& note : entry.notes)
        html += QStringLiteral("<p class=\"note\">") + english(QStringLiteral("Note:")) + LinkedText(note, linkFor) +
                QStringLiteral("</p>");
    if (!entry.related.isEmpty())
        html += QStringLiteral("<p class=\"related\">") + english(QStringLiteral("Related words:")) +
                WordLinks(entry.related, linkFor) + QStringLiteral("</p>");
    return html + QStringLiteral("</article>");
}

}  // namespace wm::site
