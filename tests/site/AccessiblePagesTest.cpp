// The site's pages as a screen reader and a reader with low vision meet
// them: the page's language and that of every passage in another one,
// headings for entries, a label for every form field, and text colours with
// a contrast of at least 4.5 to 1 against their ground, in the light and the
// dark scheme.
#include "Contrast.h"
#include "lexicon/DictionaryLibrary.h"
#include "site/SiteRouter.h"

#include <QColor>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace wm::site;

namespace {

QString Get(const QString& address)
{
    static SiteRouter router(std::make_shared<DictionaryLibrary>(QStringList{QStringLiteral("/usr/share/dictd")}));
    router.setToday([] { return QDate(2024, 3, 1); });
    static QTemporaryDir data;
    if (!router.news()) {
        auto news = std::make_shared<NewsService>(FeedList::PathIn(data.path()), data.path() + QStringLiteral("/cache"));
        news->setFeeds({QStringLiteral("http://127.0.0.1:9/feed.xml")});
        router.setNews(news);
    }
    // The progress page shows its charts from a list of words (of its own:
    // the look-ups of the other pages would fill the words of the day).
    if (address.contains(QLatin1String("progress.aspx"))) {
        QTemporaryDir words;
        SiteRouter learning(std::make_shared<DictionaryLibrary>(QStringList{}));
        learning.setMyWords(std::make_shared<MyWords>(MyWords::PathIn(words.path())));
        return QString::fromUtf8(learning.serveHttpTarget(address).body);
    }
    const PageReply page = address.startsWith(u'/') ? router.serveHttpTarget(address) : router.serveSchemeUrl(QUrl(address));
    return QString::fromUtf8(page.body);
}

const QStringList kPages{
    "wordmere://home",
    "wordmere://home/en/dictionary/searchbox.aspx",
    "wordmere://home/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=peace",
    "wordmere://home/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace",
    "/en/dictionary/popupdic.aspx?dic=tr-en&lng=1&word=bar%C4%B1%C5%9F",
    "/en/dictionary/popupdic.aspx?dic=tr-tr&lng=1&word=bar%C4%B1%C5%9F",
    "/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=peacx",
    "wordmere://babylon/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=de&term=haus&tl=en",
    "wordmere://home/en/dictionary/translator.aspx?lng=1",
    "/en/dictionary/wordofthedayscript.aspx?size=500",
    "/en/games/flashcards/flashcards.aspx",
    "/en/dictionary/progress.aspx",
    "/en/games/awwg/popup_highscore.aspx",
    "/en/news/news.aspx",
    "/en/products/wordmere/wordmere.aspx",
    "wordmere://home/en/dictionary468x60.html",
    "/en/no/such/page.aspx",
};

// --- colours ------------------------------------------------------------------

using wmtest::ContrastRatio;
using wmtest::RelativeLuminance;

// A page's style split by scheme: the text outside the
// `@media (prefers-color-scheme: dark)` blocks (the light look, which the
// dark one starts from) and the rules inside them.
struct Schemes {
    QString light;
    QString dark;
};

Schemes splitSchemes(const QString& html)
{
    static const QRegularExpression open(QStringLiteral("@media\\s*\\(\\s*prefers-color-scheme\\s*:\\s*dark\\s*\\)\\s*\\{"));
    Schemes schemes;
    qsizetype from = 0;
    for (auto it = open.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedStart() < from)
            continue;
        qsizetype at = m.capturedEnd();
        for (int depth = 1; at < html.size() && depth > 0; ++at)
            depth += html[at] == u'{' ? 1 : html[at] == u'}' ? -1 : 0;
        schemes.light += html.mid(from, m.capturedStart() - from);
        schemes.dark += html.mid(m.capturedEnd(), at - 1 - m.capturedEnd());
        from = at;
    }
    schemes.light += html.mid(from);
    return schemes;
}

struct Rule {
    QString selector;  // empty for a style attribute
    QString body;
};

QList<Rule> rulesIn(const QString& css)
{
    static const QRegularExpression rule(QStringLiteral("([^{}<>\"]*)\\{([^{}]*)\\}|style=\"([^\"]*)\""));
    QList<Rule> rules;
    for (auto it = rule.globalMatch(css); it.hasNext();) {
        const auto m = it.next();
        rules.append({m.captured(1).trimmed(), m.captured(2).isEmpty() ? m.captured(3) : m.captured(2)});
    }
    return rules;
}

std::optional<QColor> textColourOf(const QString& body)
{
    static const QRegularExpression colour(QStringLiteral("(?:^|;)\\s*color\\s*:\\s*(#[0-9a-fA-F]{3,6})"));
    const auto m = colour.match(body);
    return m.hasMatch() ? std::optional<QColor>(QColor(m.captured(1))) : std::nullopt;
}

std::optional<QColor> groundOf(const QString& body)
{
    static const QRegularExpression ground(QStringLiteral("background(?:-color)?\\s*:\\s*(#[0-9a-fA-F]{3,6})"));
    const auto m = ground.match(body);
    return m.hasMatch() ? std::optional<QColor>(QColor(m.captured(1))) : std::nullopt;
}

QString fault(const QString& selector, const QColor& text, const QColor& back)
{
    const double ratio = ContrastRatio(text, back);
    if (ratio >= 4.5)
        return {};
    return QStringLiteral("%1: %2 on %3 is %4:1")
        .arg(selector.isEmpty() ? QStringLiteral("style attribute") : selector, text.name(), back.name())
        .arg(ratio, 0, 'f', 2);
}

// Each light rule's (or style attribute's) text colour against its own
// ground, or against the page's white where it sets none; faults below 4.5.
QStringList contrastFaults(const QString& html)
{
    QStringList faults;
    for (const Rule& rule : rulesIn(splitSchemes(html).light)) {
        const auto text = textColourOf(rule.body);
        if (!text)
            continue;
        const QString found = fault(rule.selector, *text, groundOf(rule.body).value_or(QColor(Qt::white)));
        if (!found.isEmpty())
            faults << found;
    }
    return faults;
}

// The same in the dark scheme, where a rule of the dark blocks overrides the
// colour or ground its selector has in the light rules and the rest stays as
// in light: each rule's text colour (or, for a rule that sets only a ground,
// the page's text colour) against its ground (or the page's).
QStringList darkContrastFaults(const QString& html)
{
    const Schemes schemes = splitSchemes(html);
    const QList<Rule> light = rulesIn(schemes.light);
    const QList<Rule> dark = rulesIn(schemes.dark);
    const auto find = [](const QList<Rule>& rules, const QString& selector, auto part) -> std::optional<QColor> {
        std::optional<QColor> found;
        for (const Rule& rule : rules) {
            if (rule.selector == selector)
                if (const auto c = part(rule.body))
                    found = c;
        }
        return found;
    };
    const auto darkOrLight = [&](const QString& selector, auto part) {
        const auto d = find(dark, selector, part);
        return d ? d : find(light, selector, part);
    };
    const QColor pageText = darkOrLight(QStringLiteral("body"), textColourOf).value_or(QColor(Qt::black));
    const QColor pageGround = darkOrLight(QStringLiteral("body"), groundOf).value_or(QColor(Qt::white));

    QStringList faults;
    QStringList seen;
    for (const Rule& rule : light + dark) {
        if (!rule.selector.isEmpty() && seen.contains(rule.selector))
            continue;
        seen << rule.selector;
        // A style attribute has no dark counterpart.
        const auto text = rule.selector.isEmpty() ? textColourOf(rule.body) : darkOrLight(rule.selector, textColourOf);
        const auto ground = rule.selector.isEmpty() ? groundOf(rule.body) : darkOrLight(rule.selector, groundOf);
        if (!text && !ground)
            continue;
        const QString found = fault(rule.selector, text.value_or(pageText), ground.value_or(pageGround));
        if (!found.isEmpty())
            faults << found;
    }
    return faults;
}

TEST(AccessiblePages, TheContrastCheckFindsAFaintColour)
{
    EXPECT_EQ(contrastFaults(QStringLiteral("<style>.a{color:#808000}</style>")).size(), 1) << "olive on white, 4.2";
    EXPECT_EQ(contrastFaults(QStringLiteral("<style>.a{color:#777}</style>")).size(), 1) << "4.48";
    EXPECT_TRUE(contrastFaults(QStringLiteral("<style>.a{color:#767676}</style>")).isEmpty()) << "4.54";
    EXPECT_TRUE(contrastFaults(QStringLiteral("<style>h{background:#008080;color:#fff}</style>")).isEmpty());
    EXPECT_EQ(contrastFaults(QStringLiteral("<p style=\"color:#ccc\">x</p>")).size(), 1);
    // The dark rules are not the light look.
    EXPECT_TRUE(
        contrastFaults(QStringLiteral("<style>@media (prefers-color-scheme: dark){.a{color:#eee}}.b{color:#222}</style>"))
            .isEmpty());
}

TEST(AccessiblePages, TheDarkContrastCheckFindsAFaintColour)
{
    const QString page = QStringLiteral("<style>body{color:#222;background:#fff}%1"
                                        "@media (prefers-color-scheme: dark){body{color:#e4e4e4;background:#121416}%2}"
                                        "</style>");
    const struct {
        const char* light;
        const char* dark;
        int faults;
        const char* why;
    } cases[] = {
        {"", "", 0, "the page's own text"},
        {".a{color:#666}", "", 1, "a light grey kept: 3.4 on the dark ground"},
        {".a{color:#666}", ".a{color:#b0b0b0}", 0, "overridden"},
        {".a{color:#666}", ".a{color:#444}", 1, "overridden too dark"},
        {".t{background:#f4fbfb}", "", 1, "a light ground kept under the page's light text"},
        {".t{background:#f4fbfb}", ".t{background:#1a2a2e}", 0, "the ground overridden"},
        {"h{background:#008080;color:#fff}", "h{background:#5cc8c8}", 1, "white on a light teal"},
        {"", ".x{color:#0645ad}", 1, "a dark-only rule: blue on black"},
    };
    for (const auto& c : cases) {
        const QString html = page.arg(QLatin1String(c.light), QLatin1String(c.dark));
        EXPECT_EQ(darkContrastFaults(html).size(), c.faults) << c.why << "\n"
                                                             << darkContrastFaults(html).join(u'\n').toStdString();
    }
    // Without its dark block a page stays light; a style attribute stays as it is.
    EXPECT_EQ(
        darkContrastFaults(QStringLiteral("<style>body{background:#121416;color:#eee}</style><p style=\"color:#333\">x</p>"))
            .size(),
        1);
}

TEST(AccessiblePages, EveryPageKeepsItsTextReadable)
{
    for (const QString& address : kPages) {
        const QString html = Get(address);
        ASSERT_FALSE(html.isEmpty()) << address.toStdString();
        const QStringList faults = contrastFaults(html);
        EXPECT_TRUE(faults.isEmpty()) << address.toStdString() << ":\n" << faults.join(u'\n').toStdString();
    }
}

TEST(AccessiblePages, EveryPageHasADarkLookThatKeepsItsTextReadable)
{
    for (const QString& address : kPages) {
        const QString html = Get(address);
        ASSERT_FALSE(html.isEmpty()) << address.toStdString();
        const QList<Rule> dark = rulesIn(splitSchemes(html).dark);
        const bool darkGround = std::any_of(dark.begin(), dark.end(), [](const Rule& rule) {
            const auto ground = groundOf(rule.body);
            return rule.selector == QLatin1String("body") && ground && RelativeLuminance(*ground) < 0.05;
        });
        EXPECT_TRUE(darkGround) << address.toStdString() << " has no dark ground in the dark scheme";
        const QStringList faults = darkContrastFaults(html);
        EXPECT_TRUE(faults.isEmpty()) << address.toStdString() << " (dark):\n" << faults.join(u'\n').toStdString();
    }
}

// --- language -------------------------------------------------------------------

TEST(AccessiblePages, EveryPageSaysItsLanguage)
{
    for (const QString& address : kPages) {
        EXPECT_TRUE(Get(address).contains(QStringLiteral("<html lang=\"en\">"))) << address.toStdString();
    }
}

// The text inside the first element that carries `lang="code"`.
QStringList passagesIn(const QString& html, const QString& code)
{
    QStringList passages;
    const QRegularExpression open(QStringLiteral("<(\\w+)[^>]*\\blang=\"") + code + QStringLiteral("\"[^>]*>"));
    for (auto it = open.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString tag = m.captured(1);
        const qsizetype end = html.indexOf(QStringLiteral("</") + tag + u'>', m.capturedEnd());
        QString inner = html.mid(m.capturedEnd(), end - m.capturedEnd());
        inner.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        passages << inner;
    }
    return passages;
}

TEST(AccessiblePages, TurkishAndOtherLanguagesAreMarked)
{
    const struct {
        const char* address;
        const char* lang;
        const char* passage;  // a text that lies inside a passage in that language
    } cases[] = {
        {"wordmere://home/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace", "tr", "barış"},
        {"/en/dictionary/popupdic.aspx?dic=tr-en&lng=1&word=bar%C4%B1%C5%9F", "tr", "barış"},
        {"wordmere://babylon/cgi-bin/bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=de&term=haus&tl=en", "de", "Haus"},
        {"/en/dictionary/wordofthedayscript.aspx?size=500", "tr", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const QString html = Get(QString::fromUtf8(c.address));
        const QStringList passages = passagesIn(html, QString::fromUtf8(c.lang));
        ASSERT_FALSE(passages.isEmpty()) << "no passage marked " << c.lang;
        EXPECT_TRUE(passages.join(u'\n').contains(QString::fromUtf8(c.passage), Qt::CaseInsensitive))
            << passages.join(u'\n').toStdString();
    }
    // An English-English page needs no other language.
    const QString english = Get(QStringLiteral("wordmere://home/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=peace"));
    EXPECT_FALSE(english.contains(QStringLiteral("lang=\"tr\"")));
    // The English words inside a Turkish article say they are English.
    const QString turkish = Get(QStringLiteral("/en/dictionary/popupdic.aspx?dic=tr-en&lng=1&word=bar%C4%B1%C5%9F"));
    if (turkish.contains(QStringLiteral("Related words:"))) {
        EXPECT_TRUE(turkish.contains(QStringLiteral("<span lang=\"en\">Related words:</span>")));
    }
}

// --- structure --------------------------------------------------------------------

TEST(AccessiblePages, EveryEntryHasAHeading)
{
    for (const QString& address : kPages) {
        const QString html = Get(address);
        const qsizetype entries = html.count(QStringLiteral("<article class=\"entry\""));
        const qsizetype headings = html.count(QStringLiteral("<h1 class=\"headword\">"));
        EXPECT_EQ(entries, headings) << address.toStdString();
    }
    EXPECT_GT(Get(kPages.at(3)).count(QStringLiteral("<h1 class=\"headword\">")), 0);
}

// Form fields (text boxes, lists, check and option buttons, text areas) that
// neither sit in a label, nor are named by one, nor carry a name of their own.
QStringList unlabelledFields(const QString& html)
{
    QStringList faults;
    static const QRegularExpression field(QStringLiteral("<(input|select|textarea)\\b([^>]*)>"));
    static const QRegularExpression idOf(QStringLiteral("\\bid=\"([^\"]+)\""));
    static const QRegularExpression hidden(QStringLiteral("type=\"(hidden|submit|button)\""));
    for (auto it = field.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString attributes = m.captured(2);
        if (hidden.match(attributes).hasMatch())
            continue;
        if (attributes.contains(QStringLiteral("aria-label=\"")) || attributes.contains(QStringLiteral("aria-labelledby=")))
            continue;
        const auto id = idOf.match(attributes);
        if (id.hasMatch() && html.contains(QStringLiteral("for=\"") + id.captured(1) + u'"'))
            continue;
        // Inside a label: an open <label> before it that is not closed yet.
        const QString before = html.left(m.capturedStart());
        if (before.lastIndexOf(QStringLiteral("<label")) > before.lastIndexOf(QStringLiteral("</label>")))
            continue;
        faults << m.captured(0);
    }
    return faults;
}

TEST(AccessiblePages, EveryFormFieldHasALabel)
{
    EXPECT_EQ(unlabelledFields(QStringLiteral("<input type=\"text\" id=\"a\">")).size(), 1) << "the check finds one";
    EXPECT_TRUE(unlabelledFields(QStringLiteral("<label>A <input id=\"a\"></label>")).isEmpty());
    EXPECT_TRUE(unlabelledFields(QStringLiteral("<label for=\"a\">A</label><input id=\"a\">")).isEmpty());

    int fields = 0;
    for (const QString& address : kPages) {
        const QString html = Get(address);
        fields += int(html.count(QStringLiteral("<input")) + html.count(QStringLiteral("<textarea")));
        const QStringList faults = unlabelledFields(html);
        EXPECT_TRUE(faults.isEmpty()) << address.toStdString() << ":\n" << faults.join(u'\n').toStdString();
    }
    EXPECT_GE(fields, 6) << "the search box and the translator were checked";
}

}  // namespace

namespace {

// Elements that act on a click but that the keyboard cannot reach or press:
// anything but a link, button or form field with an onclick handler, unless
// it is in the Tab order as a button and answers keys itself.
QStringList clickOnlyElements(const QString& html)
{
    QStringList faults;
    static const QRegularExpression tag(QStringLiteral("<(\\w+)\\b[^>]*\\bonclick=[^>]*>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1).toLower();
        if (name == u"a" || name == u"button" || name == u"input" || name == u"select")
            continue;
        const QString element = m.captured(0);
        const bool keyboard = element.contains(QStringLiteral("tabindex=\"0\"")) &&
                              element.contains(QStringLiteral("role=\"button\"")) &&
                              element.contains(QStringLiteral("onkeydown="));
        if (!keyboard)
            faults << element;
    }
    return faults;
}

}  // namespace

TEST(AccessiblePages, WhatActsOnAClickAlsoActsOnAKey)
{
    EXPECT_EQ(clickOnlyElements(QStringLiteral("<div id=\"card\" onclick=\"reveal()\"></div>")).size(), 1)
        << "the check finds one";
    EXPECT_TRUE(clickOnlyElements(QStringLiteral("<button onclick=\"go()\">Go</button>")).isEmpty());
    for (const QString& address : kPages) {
        const QStringList faults = clickOnlyElements(Get(address));
        EXPECT_TRUE(faults.isEmpty()) << address.toStdString() << ":\n" << faults.join(u'\n').toStdString();
    }
}
