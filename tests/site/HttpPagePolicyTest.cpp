// Every page of the site in a real web view, served by wordmere-site over
// HTTP and by the program's own scheme: the page's content security policy
// is in force (a script added without the page's nonce does not run), the
// page's own scripts and styles pass it (the browser reports no violation)
// and its controls work through the handlers its scripts attach.
#include "TestSupport.h"
#include "site/MakeSiteResponder.h"
#include "ui/SiteScheme.h"
#include "ui/WebProfile.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

class ConsolePage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList messages;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                  const QString& source) override
    {
        messages << QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message);
    }
};

// A page, and what its scripts make of it once loaded: a script expression
// that is true only when they ran.
struct PageCase {
    const char* path;
    const char* ranScripts;
    bool httpOnly = false;  // the program's own copy fetches its real feeds
    bool errorStatus = false;
};

const PageCase kPages[] = {
    {"/", nullptr},
    {"/en/dictionary/searchbox.aspx", "typeof lookup === 'function' && document.getElementById('txtSearch') !== null"},
    {"/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=peace", nullptr},
    {"/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=house", nullptr},
    {"/en/dictionary/mywords.aspx", "typeof confirmClear === 'function'"},
    // The charts are drawn with the page's style sheet, under its policy.
    {"/en/dictionary/progress.aspx", "getComputedStyle(document.querySelector('svg.chart .axis')).strokeWidth === '1px'"},
    // The swap button's handler.
    {"/en/dictionary/translator.aspx", "(function(){document.getElementById('btnSwap').click();"
                                       "return document.getElementById('lngsource').value === 'tr';})()"},
    {"/en/dictionary/wordofthedayscript.aspx?size=400",
     "getComputedStyle(document.getElementById('wordsoftheday')).maxWidth === '400px'"},
    // The cards are dealt, the answer buttons hidden until the answer shows.
    {"/en/games/flashcards/flashcards.aspx",
     "(function(){var d=document;if(!d.getElementById('progress').textContent)return false;"
     "if(!d.getElementById('answers').hidden)return false;d.getElementById('btnShow').click();"
     "return !d.getElementById('answers').hidden;})()"},
    // A choice's handler, added by the script, scores the answer.
    {"/en/games/games.aspx",
     "(function(){var d=document;if(!d.getElementById('question').textContent)return false;"
     "if(getComputedStyle(d.getElementById('question')).fontSize!=='20px')return false;"
     "d.getElementById('choice0').click();return d.getElementById('feedback').textContent.length>0;})()"},
    // The feeds come from the page's data; its style sheet hides the meaning
    // panel; a feed's "Remove" button changes the list through the site.
    {"/en/news/news.aspx",
     "(function(){var d=document;if(d.querySelectorAll('#feedlist li').length!==1&&!window.removing)return false;"
     "if(!d.getElementById('article').hidden||getComputedStyle(d.getElementById('meaning')).display!=='none')"
     "return false;if(!window.removing){window.removing=true;"
     "d.querySelector('#feedlist button[title=\"Remove this feed\"]').click();}"
     "return d.getElementById('feedmessage').textContent==='The list is saved.'&&"
     "d.querySelectorAll('#feedlist li').length===0;})()",
     true},
    {"/en/rss-reader/default.aspx", nullptr},
    {"/en/products/wordmere/wordmere.aspx", nullptr},
    {"/about/voa.htm", nullptr},
    {"/en/dictionary468x60.html", nullptr},
    {"/no/such/page", nullptr, false, true},
};

class HttpPagePolicyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // One feed that cannot be fetched: the reader lists it and stays off the network.
        QFile feeds(data.filePath(QStringLiteral("feeds.txt")));
        ASSERT_TRUE(feeds.open(QIODevice::WriteOnly));
        feeds.write("http://127.0.0.1:9/feed.xml\n");
        feeds.close();
        server.setProgram(wmtest::ProgramPath(QStringLiteral("wordmere-site")));
        server.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data.path()});
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start();
        ASSERT_TRUE(server.waitForStarted(10000));
        ASSERT_TRUE(wmtest::WaitFor([&] { return server.canReadLine(); }));
        const QString line = QString::fromUtf8(server.readLine()).trimmed();
        ASSERT_TRUE(line.startsWith(QStringLiteral("Wordmere site: "))) << qPrintable(line);
        address = QUrl(line.mid(15));
        ASSERT_TRUE(address.isValid());
    }
    void TearDown() override
    {
        server.kill();
        server.waitForFinished(5000);
    }

    // Whether the page loaded; an error status (404) counts as loaded
    // when `errorStatus`: the browser reports it as a failed load.
    bool load(ConsolePage& page, const QUrl& url, bool errorStatus = false)
    {
        std::optional<bool> ok;
        const auto c = QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool done) { ok = done; });
        page.load(url);
        const bool finished = wmtest::WaitFor([&] { return ok.has_value(); }, 30s);
        QObject::disconnect(c);
        return finished && (*ok || errorStatus);
    }
    QVariant run(ConsolePage& page, const QString& script)
    {
        std::optional<QVariant> result;
        page.runJavaScript(script, [&](const QVariant& v) { result = v; });
        EXPECT_TRUE(wmtest::WaitFor([&] { return result.has_value(); })) << qPrintable(script);
        return result.value_or(QVariant());
    }

    // Loads every page in `page` under `base`, and checks each.
    void checkEveryPage(ConsolePage& page, const QString& base, bool http)
    {
        for (const PageCase& c : kPages) {
            if (c.httpOnly && !http)
                continue;
            SCOPED_TRACE(c.path);
            page.messages.clear();
            ASSERT_TRUE(load(page, QUrl(base + QString::fromLatin1(c.path)), c.errorStatus));
            if (c.ranScripts) {
                EXPECT_TRUE(wmtest::WaitFor([&] { return run(page, QString::fromLatin1(c.ranScripts)).toBool(); }, 5s))
                    << "the page's scripts did not run";
            }
            const QStringList own = page.messages;
            EXPECT_TRUE(own.filter(QStringLiteral("Content Security Policy")).isEmpty()) << qPrintable(own.join(u'\n'));
            EXPECT_TRUE(own.filter(QStringLiteral("Refused to")).isEmpty()) << qPrintable(own.join(u'\n'));

            // A script element without the nonce, as an injection would add.
            run(page, QStringLiteral("window.injected = false; var s = document.createElement('script');"
                                     "s.textContent = 'window.injected = true;'; document.head.appendChild(s);"));
            EXPECT_FALSE(run(page, QStringLiteral("window.injected")).toBool()) << "an injected script ran";
            // An inline handler attribute, likewise.
            run(page, QStringLiteral("window.handled = false; var b = document.createElement('button');"
                                     "b.setAttribute('onclick', 'window.handled = true'); document.body.appendChild(b);"
                                     "b.click();"));
            EXPECT_FALSE(run(page, QStringLiteral("window.handled")).toBool()) << "an inline handler ran";
        }
    }

    QTemporaryDir data;
    QProcess server;
    QUrl address;
};

TEST_F(HttpPagePolicyTest, EveryPageOverHttpKeepsItsPolicyAndWorks)
{
    QWebEngineProfile profile;  // off the record: the token's cookie lives with it
    ConsolePage page(&profile);
    // The printed address leaves the cookie and leads to the home page.
    ASSERT_TRUE(load(page, address));
    EXPECT_EQ(page.url().query(), QString()) << "the token is taken out of the address";
    EXPECT_EQ(page.url().path(), QStringLiteral("/"));
    checkEveryPage(page, address.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString(), true);
}

TEST_F(HttpPagePolicyTest, EveryPageOfTheProgramsSchemeKeepsItsPolicyAndWorks)
{
    wm::InstallSiteResponder(wm::site::MakeSiteResponder());
    auto page = std::make_unique<ConsolePage>(wm::WebProfile());
    checkEveryPage(*page, QStringLiteral("wordmere://home"), false);
    page.reset();
    wm::InstallSiteResponder(nullptr);
}

}  // namespace
