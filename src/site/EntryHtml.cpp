#include "site/EntryHtml.h"

#include "site/Html.h"

#include <QRegularExpression>

namespace wm::site {

namespace {

QString Link(const QString& href, const QString& text)
{
    return QStringLiteral("<a href=\"") + Escape(href) + QStringLiteral("\">") + Escape(text) + QStringLiteral("</a>");
}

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

}  // namespace

QString WordLinks(const QStringList& words, const std::function<QString(const QString&)>& linkFor)
{
    QStringList links;
    for (const QString& w : words)
        links << Link(linkFor(w), w);
    return links.join(QStringLiteral(", "));
}

QString EntryHtml(const Entry& entry, const std::function<QString(const QString&)>& linkFor)
{
    QString html = QStringLiteral("<article class=\"entry\"><h1 class=\"headword\">") + Escape(entry.headword);
    if (!entry.pronunciation.isEmpty())
        html += QStringLiteral("<span class=\"pron\">/") + Escape(entry.pronunciation) + QStringLiteral("/</span>");
    if (!entry.grammar.isEmpty())
        html += QStringLiteral("<span class=\"gram\">") + Escape(entry.grammar) + QStringLiteral("</span>");
    html += QStringLiteral("</h1>");
    for (const SenseGroup& group : entry.groups) {
        if (!group.label.isEmpty())
            html += QStringLiteral("<h2 class=\"pos\">") + Escape(group.label) + QStringLiteral("</h2>");
        html += QStringLiteral("<ol class=\"senses\">");
        for (const QString& sense : group.senses)
            html += QStringLiteral("<li>") + LinkedText(sense, linkFor) + QStringLiteral("</li>");
        html += QStringLiteral("</ol>");
    }
    for (const QString& note : entry.notes)
        html += QStringLiteral("<p class=\"note\">Note: ") + LinkedText(note, linkFor) + QStringLiteral("</p>");
    if (!entry.related.isEmpty())
        html += QStringLiteral("<p class=\"related\">Related words: ") + WordLinks(entry.related, linkFor) +
                QStringLiteral("</p>");
    return html + QStringLiteral("</article>");
}

}  // namespace wm::site
