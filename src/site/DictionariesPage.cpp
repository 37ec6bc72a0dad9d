#include "site/DictionariesPage.h"

#include "site/Languages.h"

#include <QLocale>

namespace wm::site {

namespace {

QString LanguageName(const QString& iso3)
{
    const Language* l = FindLanguageByIso3(iso3);
    return l ? l->name : iso3;
}

QString Size(std::uint64_t bytes)
{
    return QLocale::c().formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeTraditionalFormat);
}

QString Link(const QString& id, const QString& action, const QString& key, const QString& text, const QString& label)
{
    return QStringLiteral("<a class=\"") + action.section(u'=', 0, 0) + QStringLiteral("\" href=\"dictionaries.aspx?id=") +
           Escape(QueryValue(id)) + QStringLiteral("&amp;") + Escape(action) + QStringLiteral("&amp;key=") +
           Escape(QueryValue(key)) + QStringLiteral("\" aria-label=\"") + Escape(label) + QStringLiteral("\">") + text +
           QStringLiteral("</a>");
}

// The languages one may choose for a dictionary whose files do not say.
QString PairForm(const QString& id, const QString& key)
{
    QString options;
    for (const char* code : {"eng", "tur", "deu", "fra", "spa", "ita", "rus", "nld", "por", "ara"})
        options += QStringLiteral("<option value=\"") + QLatin1String(code) + QStringLiteral("\">") +
                   Escape(LanguageName(QLatin1String(code))) + QStringLiteral("</option>");
    return QStringLiteral("<form class=\"pair\" method=\"get\" action=\"dictionaries.aspx\"><input type=\"hidden\" "
                          "name=\"id\" value=\"") +
           Escape(id) + QStringLiteral("\"><input type=\"hidden\" name=\"key\" value=\"") + Escape(key) +
           QStringLiteral("\"><label>From <select name=\"from\">") + options +
           QStringLiteral("</select></label> <label>to <select name=\"to\">") + options +
           QStringLiteral("</select></label> <button type=\"submit\">Use these languages</button></form>");
}

}  // namespace

PageReply DictionariesPage(DictionaryLibrary& library, const Query& query, const QString& actionKey)
{
    const QString title = QStringLiteral("Dictionaries");
    const QString id = query.text(QStringLiteral("id"));
    QString note;
    if (!id.isEmpty()) {
        if (query.text(QStringLiteral("key")) != actionKey)
            return MessagePage(title,
                               QStringLiteral("This link is out of date (the program was started again since the page "
                                              "was made). Open the page again and repeat."),
                               403);
        QString error;
        bool ok = true;
        if (const auto on = query.value(QStringLiteral("enable"))) {
            ok = library.setEnabled(id, *on == QLatin1String("1"), &error);
            note = *on == QLatin1String("1") ? QStringLiteral("The dictionary is switched on.")
                                             : QStringLiteral("The dictionary is switched off.");
        } else if (const auto step = query.value(QStringLiteral("move"))) {
            ok = library.move(id, *step == QLatin1String("up") ? -1 : 1, &error);
            note = QStringLiteral("The order is changed.");
        } else if (query.value(QStringLiteral("from")) && query.value(QStringLiteral("to"))) {
            const QString from = query.text(QStringLiteral("from")), to = query.text(QStringLiteral("to"));
            ok = FindLanguageByIso3(from) && FindLanguageByIso3(to) && library.setPair(id, from, to, &error);
            if (error.isEmpty() && !ok)
                error = QStringLiteral("unknown language");
            note = QStringLiteral("The languages are chosen.");
        }
        if (!ok)
            return MessagePage(title, QStringLiteral("The change was not made: ") + error + u'.', 400);
    }

    QString body;
    if (!note.isEmpty())
        body += QStringLiteral("<p id=\"note\" class=\"tip\">") + Escape(note) + QStringLiteral("</p>");
    body += QStringLiteral("<p>Put StarDict dictionaries (.ifo with its .idx and .dict files) in a folder of their "
                           "own under <code>~/.local/share/wordmere/dicts/</code>; they are found at the next start. "
                           "Within a pair, dictionaries answer in the order below.</p>");
    const auto list = library.catalogue();
    QString pairKey;
    QString unusable;
    bool open = false;
    for (const auto& l : list) {
        if (l.from.isEmpty()) {
            unusable += QStringLiteral("<li><b>") + Escape(l.path) + QStringLiteral("</b>: ") + Escape(l.problem) +
                        QStringLiteral(".");
            if (l.format != QLatin1String("dictd") && l.problem.contains(QLatin1String("languages")))
                unusable += PairForm(l.id, actionKey);
            unusable += QStringLiteral("</li>");
            continue;
        }
        const QString key = l.from + u'-' + l.to;
        if (key != pairKey) {
            if (open)
                body += QStringLiteral("</tbody></table>");
            pairKey = key;
            open = true;
            const QString pairName =
                l.from == l.to ? LanguageName(l.from) : LanguageName(l.from) + QStringLiteral("–") + LanguageName(l.to);
            body += QStringLiteral("<h2>") + Escape(pairName) + QStringLiteral("</h2><table class=\"dictionaries\" id=\"") +
                    Escape(key) +
                    QStringLiteral("\"><thead><tr><th>Name</th><th>Format</th><th>Entries</th><th>Size</th><th>State</th>"
                                   "<th>Order</th></tr></thead><tbody>");
        }
        const QString name = l.name;
        QString state =
            l.enabled ? QStringLiteral("On ") + Link(l.id, QStringLiteral("enable=0"), actionKey,
                                                     QStringLiteral("Switch off"), QStringLiteral("Switch off ") + name)
                      : QStringLiteral("Off ") + Link(l.id, QStringLiteral("enable=1"), actionKey,
                                                      QStringLiteral("Switch on"), QStringLiteral("Switch on ") + name);
        if (!l.problem.isEmpty())
            state += QStringLiteral("<br><span class=\"damaged\">") + Escape(l.problem) + QStringLiteral("</span>");
        for (const QString& n : l.notes)
            state += QStringLiteral("<br><span class=\"muted\">") + Escape(n) + QStringLiteral("</span>");
        body +=
            QStringLiteral("<tr><td class=\"name\" title=\"") + Escape(l.path) + QStringLiteral("\">") + Escape(name) +
            QStringLiteral("</td><td class=\"format\">") + Escape(l.format) + QStringLiteral("</td><td class=\"entries\">") +
            (l.entries ? QLocale::c().toString(qulonglong(l.entries)) : QStringLiteral("—")) +
            QStringLiteral("</td><td class=\"size\">") + Escape(Size(l.bytes)) +
            QStringLiteral("</td><td class=\"state\">") + state + QStringLiteral("</td><td class=\"order\">") +
            Link(l.id, QStringLiteral("move=up"), actionKey, QStringLiteral("↑"), QStringLiteral("Move up ") + name) + u' ' +
            Link(l.id, QStringLiteral("move=down"), actionKey, QStringLiteral("↓"), QStringLiteral("Move down ") + name) +
            QStringLiteral("</td></tr>");
    }
    if (open)
        body += QStringLiteral("</tbody></table>");
    if (list.empty())
        body += QStringLiteral("<p id=\"none\">No dictionaries were found.</p>");
    if (!unusable.isEmpty())
        body += QStringLiteral("<h2>Not in use</h2><ul id=\"unreadable\">") + unusable + QStringLiteral("</ul>");
    return HtmlPage(title, body);
}

}  // namespace wm::site
