/*
 * Builds the site's small fixed pages: the version page the update check reads, the daily banner
 * tip, the home and help pages from page files, and the offline and not-found pages. Each returns
 * a PageReply from HtmlPage or MessagePage.
 */
#include "site/InfoPages.h"

#include "site/PageFiles.h"

namespace wm::site {

namespace {

// The tip shown is the day modulo the list's size, so adding or removing a tip changes which tip
// every date shows.
const char* const kTips[] = {
    "Press left Ctrl+C twice over any word to look it up, translate it or hear it.",
    "Learn words in phrases: \"make peace\", not just \"peace\".",
    "Say a new word aloud three times: the text-to-speech window shows you how.",
    "Ten new words a day make more than three thousand in a year.",
    "Review yesterday's words before you learn today's.",
    "Turkish has two i letters: i/İ with a dot and ı/I without. They are different letters.",
    "Read a short English text every day and look up only the words you need.",
    "Flash cards work best in short sessions: five minutes, several times a day.",
    "Write your own example sentence for each new word.",
    "Listen first, then read: your ear learns the sound before your eye learns the spelling.",
};

}  // namespace

QString VersionNumber()
{
    // Joins the major and minor numbers with no separator: major 1 and minor 6 give "16".
    return QString::number(WORDMERE_SITE_VERSION_MAJOR) + QString::number(WORDMERE_SITE_VERSION_MINOR);
}

PageReply VersionPage()
{
    return HtmlPage(QStringLiteral("Wordmere version"),
                    QStringLiteral("<p id=\"version\">wordmereversion=") + VersionNumber() +
                        QStringLiteral("</p><p class=\"muted\">This is the version built into this copy of the "
                                       "program, so the program is always up to date with its own site.</p>"));
}

PageReply BannerPage(const QDate& day)
{
    const auto count = static_cast<qint64>(std::size(kTips));
    // The second modulo keeps the index in range for a negative Julian day: with ten tips, day -3
    // gives -3 % 10 = -3, then (-3 + 10) % 10 = 7, the eighth tip.
    const QString tip = QString::fromUtf8(kTips[((day.toJulianDay() % count) + count) % count]);
    // The replace below matches only the exact text "<header>Tip</header>"; any other form leaves
    // the title bar in.
    PageReply reply =
        HtmlPage(QStringLiteral("Tip"), QStringLiteral("<p id=\"tip\">") + Escape(tip) + QStringLiteral("</p>"));
    // The banner is a 468 × 60 strip: no title bar there.
    reply.body.replace("<header>Tip</header>", "");
    return reply;
}

PageReply HomeIndexPage()
{
    return HtmlPage(QStringLiteral("Wordmere"), PageFile(QStringLiteral("home.html")));
}

PageReply HelpPage()
{
    return HtmlPage(QStringLiteral("How to use Wordmere"), PageFile(QStringLiteral("help.html")));
}

PageReply OfflinePage(const QString& title, const QString& explanation)
{
    // Only the explanation goes through Escape; the title is handed to HtmlPage as given.
    return HtmlPage(title, QStringLiteral("<p id=\"offline\">") + Escape(explanation) +
                               QStringLiteral("</p><p class=\"muted\">Wordmere's built-in site works without a "
                                              "network, so this page has no online content.</p>"));
}

PageReply NotFoundPage(const QString& path)
{
    return MessagePage(QStringLiteral("Page not found"),
                       QStringLiteral("There is no page at \"") + path + QStringLiteral("\" on this site."), 404);
}

}  // namespace wm::site
