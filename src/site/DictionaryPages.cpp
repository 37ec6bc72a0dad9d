#include "site/DictionaryPages.h"

#include "site/EntryHtml.h"
#include "site/Languages.h"

namespace wm::site {

namespace {

constexpr int kMaxWordLength = 200;
constexpr std::size_t kSuggestions = 10;

const char kSearchScript[] = R"(
function dictionaryType() {
  var ids = ["enen", "entr", "tren", "trtr"];
  for (var i = 0; i < ids.length; i++) {
    var e = document.getElementById(ids[i]);
    if (e && e.checked) return ids[i].substr(0, 2) + "-" + ids[i].substr(2, 2);
  }
  return "en-en";
}
function lookup() {
  var word = document.getElementById("txtSearch").value;
  window.location.href = "dictionary.aspx?dic=" + dictionaryType() + "&word=" + encodeURIComponent(word);
  return false;
}
)";

QString ResultLink(const QString& dic, const QString& word, bool withLng)
{
    return QStringLiteral("popupdic.aspx?dic=") + dic + (withLng ? QStringLiteral("&lng=1") : QString()) +
           QStringLiteral("&word=") + QueryValue(word);
}

QString Hits(const std::vector<Dictionary::Hit>& hits, const std::function<QString(const QString&)>& linkFor,
             const EntryLanguages& languages = {})
{
    QString html;
    for (const auto& hit : hits)
        html += EntryHtml(hit.entry, linkFor, languages);
    return html;
}

// A language's `lang` value; English, the pages' own language, is left out.
QString LangOf(const Language* language)
{
    if (!language || language->code == QLatin1String("en"))
        return QString();
    if (language->code == QLatin1String("zhs"))
        return QStringLiteral("zh-Hans");
    if (language->code == QLatin1String("zht"))
        return QStringLiteral("zh-Hant");
    return language->code;
}

QString NoEntry(const QString& word, const QString& where, const std::vector<QString>& nearest,
                const std::function<QString(const QString&)>& linkFor)
{
    QString html = QStringLiteral("<p id=\"noentry\">No entry for <b>") + Escape(word) + QStringLiteral("</b> in ") +
                   Escape(where) + QStringLiteral(".</p>");
    if (!nearest.empty()) {
        QStringList words;
        for (const QString& w : nearest)
            words << w;
        html += QStringLiteral("<p id=\"suggestions\">Nearest words: ") + WordLinks(words, linkFor) + QStringLiteral("</p>");
    }
    return html;
}

QString Missing(const QString& what)
{
    return QStringLiteral("<p id=\"missing\">The ") + Escape(what) +
           QStringLiteral(" dictionary is not installed, so this look-up cannot be answered offline.</p>");
}

// English–English, English–Turkish or Turkish–English, as page HTML.
QString PairHtml(DictionaryLibrary& library, const QString& word, const QString& dic)
{
    const auto linkFor = [&dic](const QString& w) { return ResultLink(dic, w, false); };
    const auto suggestFor = [&dic](const QString& w) { return ResultLink(dic, w, true); };
    if (dic == QLatin1String("en-en")) {
        Dictionary* wn = library.wordNet();
        if (!wn || !wn->load())
            return Missing(QStringLiteral("English (WordNet)"));
        const auto hits = wn->lookup(word);
        if (!hits.empty())
            return Hits(hits, linkFor);
        return NoEntry(word, QStringLiteral("the English dictionary"), wn->nearest(word, kSuggestions), suggestFor);
    }
    const bool toTurkish = dic == QLatin1String("en-tr");
    const QString from = toTurkish ? QStringLiteral("eng") : QStringLiteral("tur");
    const QString to = toTurkish ? QStringLiteral("tur") : QStringLiteral("eng");
    const QString name = toTurkish ? QStringLiteral("English–Turkish") : QStringLiteral("Turkish–English");
    Dictionary* direct = library.find(from, to);
    Dictionary* backwards = library.find(to, from);
    if ((!direct || !direct->load()) && (!backwards || !backwards->load()))
        return Missing(name);
    QString html;
    std::vector<Dictionary::Hit> hits;
    // English headwords with Turkish senses, or the other way round.
    const EntryLanguages forward =
        toTurkish ? EntryLanguages{QString(), QStringLiteral("tr")} : EntryLanguages{QStringLiteral("tr"), QString()};
    const EntryLanguages backward{forward.senses, forward.headword};
    if (direct && direct->load())
        hits = direct->lookup(word);
    html += Hits(hits, linkFor, forward);
    if (backwards && backwards->load()) {
        const auto reverse = backwards->reverseLookup(word);
        if (!reverse.empty()) {
            const QString backDic = toTurkish ? QStringLiteral("tr-en") : QStringLiteral("en-tr");
            const QString backName = toTurkish ? QStringLiteral("Turkish–English") : QStringLiteral("English–Turkish");
            html += QStringLiteral("<section id=\"reverse\"><p class=\"muted\">Found among the translations of the ") +
                    Escape(backName) + QStringLiteral(" dictionary:</p>");
            html += Hits(
                reverse, [&backDic](const QString& w) { return ResultLink(backDic, w, false); }, backward);
            html += QStringLiteral("</section>");
            hits.insert(hits.end(), reverse.begin(), reverse.end());
        }
    }
    if (!hits.empty())
        return html;
    std::vector<QString> nearest = direct && direct->load() ? direct->nearest(word, kSuggestions) : std::vector<QString>{};
    return NoEntry(word, QStringLiteral("the ") + name + QStringLiteral(" dictionary"), nearest, suggestFor);
}

}  // namespace

PageReply SearchBoxPage()
{
    // The page lives in the pop-up dictionary's small page area (about
    // 325 x 43 pixels): one line for the box, one for the four types.
    const QString body = QStringLiteral(
        "<style>header{display:none}main{padding:1px 3px}#searchform{margin:0;font-size:11px;line-height:1.25}"
        "#txtSearch{width:220px;font-size:12px;padding:1px 2px}#btnSearch{font-size:11px;margin:0 0 0 3px;"
        "padding:1px 8px}label{white-space:nowrap;margin-right:6px}input[type=radio]{margin:1px 2px 0 0;"
        "vertical-align:-2px}</style>"
        "<form id=\"searchform\" onsubmit=\"return lookup();\">"
        "<input type=\"text\" id=\"txtSearch\" name=\"word\" size=\"30\" autocomplete=\"off\" autofocus "
        "aria-label=\"Word to look up\">"
        "<button type=\"submit\" id=\"btnSearch\">Search</button><br>"
        "<label title=\"English–English\"><input type=\"radio\" name=\"dictype\" id=\"enen\" value=\"en-en\" checked>"
        "EN–EN</label>"
        "<label title=\"English–Turkish\"><input type=\"radio\" name=\"dictype\" id=\"entr\" value=\"en-tr\">"
        "EN–TR</label>"
        "<label title=\"Turkish–English\"><input type=\"radio\" name=\"dictype\" id=\"tren\" value=\"tr-en\">"
        "TR–EN</label>"
        "<label title=\"Turkish–Turkish\"><input type=\"radio\" name=\"dictype\" id=\"trtr\" value=\"tr-tr\">"
        "TR–TR</label>"
        "</form>");
    return HtmlPage(QStringLiteral("Dictionary search"), body, QString::fromLatin1(kSearchScript));
}

PageReply ResultPage(DictionaryLibrary& library, const Query& query)
{
    const QString dic = query.text(QStringLiteral("dic")).trimmed().toLower();
    static const QStringList kinds{"en-en", "en-tr", "tr-en", "tr-tr"};
    if (!kinds.contains(dic))
        return MessagePage(QStringLiteral("Dictionary"),
                           QStringLiteral("Unknown dictionary type \"") + query.text(QStringLiteral("dic")) +
                               QStringLiteral("\". Use dic=en-en, en-tr, tr-en or tr-tr."),
                           400);
    const QString word = query.text(QStringLiteral("word")).simplified();
    if (word.isEmpty())
        return MessagePage(QStringLiteral("Dictionary"), QStringLiteral("Type a word to look up."), 400);
    if (word.size() > kMaxWordLength)
        return MessagePage(QStringLiteral("Dictionary"), QStringLiteral("That text is too long to look up."), 400);
    QString body;
    if (dic == QLatin1String("tr-tr")) {
        body = QStringLiteral("<p id=\"notrtr\" class=\"tip\">No Turkish monolingual dictionary is installed. "
                              "Here is the Turkish–English result instead.</p>") +
               PairHtml(library, word, QStringLiteral("tr-en"));
    } else {
        body = PairHtml(library, word, dic);
    }
    return HtmlPage(word + QStringLiteral(" – ") + dic, body);
}

PageReply BabylonPage(DictionaryLibrary& library, const Query& query)
{
    const QString title = QStringLiteral("Multilingual dictionary");
    const Language* from = FindLanguage(query.text(QStringLiteral("uil")).trimmed());
    const Language* to = FindLanguage(query.text(QStringLiteral("tl")).trimmed());
    if (!from || !to) {
        const QString bad = !from ? query.text(QStringLiteral("uil")) : query.text(QStringLiteral("tl"));
        return MessagePage(title,
                           bad.isEmpty() ? QStringLiteral("No language was chosen. Pick a source and a target language.")
                                         : QStringLiteral("Unknown language code \"") + bad + QStringLiteral("\"."),
                           400);
    }
    const QString word = query.text(QStringLiteral("term")).simplified();
    if (word.isEmpty())
        return MessagePage(title, QStringLiteral("Type a word to look up."), 400);
    if (word.size() > kMaxWordLength)
        return MessagePage(title, QStringLiteral("That text is too long to look up."), 400);

    const QString pair = from->name + QStringLiteral(" → ") + to->name;
    const auto linkIn = [](const Language* a, const Language* b) {
        return [a, b](const QString& w) {
            return QStringLiteral("bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=") + a->code + QStringLiteral("&term=") +
                   QueryValue(w) + QStringLiteral("&tl=") + b->code;
        };
    };
    QString body = QStringLiteral("<p class=\"muted\" id=\"pair\">") + Escape(pair) + QStringLiteral("</p>");
    if (from->iso3 == to->iso3) {
        Dictionary* wn = from->iso3 == QLatin1String("eng") ? library.wordNet() : nullptr;
        if (!wn || !wn->load()) {
            body += QStringLiteral("<p id=\"missing\">No ") + Escape(from->name) +
                    QStringLiteral(" monolingual dictionary is installed.</p>");
        } else {
            const auto hits = wn->lookup(word);
            body += hits.empty() ? NoEntry(word, QStringLiteral("the English dictionary"), wn->nearest(word, kSuggestions),
                                           linkIn(from, to))
                                 : Hits(hits, linkIn(from, to));
        }
        return HtmlPage(word + QStringLiteral(" – ") + pair, body);
    }
    if (!library.canTranslate(from->iso3, to->iso3)) {
        body += QStringLiteral("<p id=\"missing\">No dictionary for ") + Escape(pair) +
                QStringLiteral(" is installed, directly or through English.</p>");
        return HtmlPage(word + QStringLiteral(" – ") + pair, body);
    }
    const auto result = library.translate(word, from->iso3, to->iso3);
    if (result.hits.empty()) {
        std::vector<QString> nearest;
        if (Dictionary* d = library.find(from->iso3, to->iso3))
            nearest = d->nearest(word, kSuggestions);
        else if (Dictionary* e = library.find(from->iso3, QStringLiteral("eng")))
            nearest = e->nearest(word, kSuggestions);
        return HtmlPage(word + QStringLiteral(" – ") + pair,
                        body + NoEntry(word, QStringLiteral("the ") + pair + QStringLiteral(" dictionaries"), nearest,
                                       linkIn(from, to)));
    }
    if (!result.terms.isEmpty())
        body += QStringLiteral("<p id=\"terms\"><b") +
                (LangOf(to).isEmpty() ? QString() : QStringLiteral(" lang=\"") + LangOf(to) + u'"') + u'>' +
                Escape(result.terms.mid(0, 12).join(QStringLiteral(", "))) + QStringLiteral("</b></p>");
    if (result.via == QLatin1String("english")) {
        body += QStringLiteral("<p id=\"via\" class=\"tip\">No direct ") + Escape(pair) +
                QStringLiteral(" dictionary is installed: this answer goes through English (") +
                Escape(result.englishTerms.join(QStringLiteral(", "))) + QStringLiteral(").</p>");
    } else if (result.via == QLatin1String("reverse")) {
        body += QStringLiteral("<p id=\"via\" class=\"tip\">Found among the translations of the ") +
                Escape(to->name + QStringLiteral("–") + from->name) + QStringLiteral(" dictionary.</p>");
    }
    for (const auto& [name, hit] : result.hits) {
        const Language* a = FindLanguageByIso3(name.section(u'-', 1, 1));
        const Language* b = FindLanguageByIso3(name.section(u'-', 2, 2));
        const auto linkFor = a && b ? linkIn(a, b) : linkIn(from, to);
        const EntryLanguages languages{LangOf(a ? a : from), LangOf(b ? b : to)};
        body += QStringLiteral("<p class=\"muted\">") + Escape(name) + QStringLiteral("</p>") +
                EntryHtml(hit.entry, linkFor, languages);
    }
    return HtmlPage(word + QStringLiteral(" – ") + pair, body);
}

}  // namespace wm::site
