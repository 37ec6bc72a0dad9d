// The program's page windows: titled after their page, naming the program
// once.
#include "TestSupport.h"
#include "ui/Browser.h"
#include "ui/SiteScheme.h"
#include "ui/WebView.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Pages titled as the query's "title" says.
class TitledPages : public wm::SiteResponder {
public:
    // Builds a page whose title element holds the address's "title" query value, decoded and then
    // HTML-escaped so that characters such as & or < reach the page as text; for example,
    // ?title=My%20words gives <title>My words</title>.
    wm::SiteReply respond(const QUrl& url) override
    {
        const QString title = QUrlQuery(url).queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded);
        wm::SiteReply reply;
        reply.body = "<!doctype html><html><head><title>" + title.toHtmlEscaped().toUtf8() +
                     "</title></head><body><p>page</p></body></html>";
        return reply;
    }
};

// page is the title the served page carries; window is the window title expected for it.
struct TitleCase {
    const char* page;
    const char* window;
};

void PrintTo(const TitleCase& c, std::ostream* os)
{
    *os << '"' << c.page << '"';
}

class PageWindowTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(PageWindowTitle, NamesThePageAndTheProgramOnce)
{
    // Installed before the window opens, so that its wordmere: address is answered with the titled
    // page.
    wm::InstallSiteResponder(std::make_shared<TitledPages>());
    const TitleCase& c = GetParam();
    QUrl address(QStringLiteral("wordmere://home/en/page.aspx"));
    address.setQuery(QUrlQuery{{QStringLiteral("title"), QString::fromUtf8(c.page)}});
    std::unique_ptr<wm::PageWindow> window(wm::OpenInPageWindow(address.toString(QUrl::FullyEncoded)));
    // The unique_ptr owns the window, so a close must not also delete it.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    const QString expected = QString::fromUtf8(c.window);
    bool loaded = false;
    // loaded latches true at the first completion of a wordmere: address; completions of other
    // addresses leave it as it is.
    QObject::connect(window->view(), &wm::WebView::DocumentComplete,
                     [&](const QString& url) { loaded = loaded || url.startsWith(QLatin1String("wordmere:")); });
    ASSERT_TRUE(wmtest::WaitFor([&] { return loaded; }, std::chrono::seconds(20)));
    // The title can follow the load, so it is waited for separately.
    EXPECT_TRUE(wmtest::WaitFor([&] { return window->windowTitle() == expected; }, std::chrono::seconds(20)))
        << "the title is " << window->windowTitle().toStdString();
    EXPECT_EQ(wm::PageWindowTitle(QString::fromUtf8(c.page)), expected);
}

// As these cases expect, a title naming the program as a whole word, in any case, stays as it is,
// while "Wordmeres" gets the " - Wordmere" suffix and surrounding spaces are trimmed.
INSTANTIATE_TEST_SUITE_P(Cases, PageWindowTitle,
                         testing::Values(TitleCase{"My words", "My words - Wordmere"},
                                         // The built-in site's home page is titled with the program's name.
                                         TitleCase{"Wordmere", "Wordmere"},
                                         TitleCase{"How to use Wordmere", "How to use Wordmere"},
                                         TitleCase{"WORDMERE news", "WORDMERE news"},
                                         TitleCase{"  Words of the Day  ", "Words of the Day - Wordmere"},
                                         TitleCase{"Wordmeres", "Wordmeres - Wordmere"}));

// Empty and whitespace-only titles both give the program's name alone.
TEST(PageWindowTitleOf, APageWithoutATitleGivesTheProgramsName)
{
    EXPECT_EQ(wm::PageWindowTitle(QString()), QStringLiteral("Wordmere"));
    EXPECT_EQ(wm::PageWindowTitle(QStringLiteral(" \t")), QStringLiteral("Wordmere"));
}

}  // namespace
