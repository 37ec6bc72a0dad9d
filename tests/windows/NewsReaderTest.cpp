// The news reader window on the built-in site's news page, in the real web
// view, with feeds from a local HTTP server: the article list, an article
// with its player, a hostile article shown harmless, a word's meaning by a
// double click with "Speak" and "Add to my words", and links handed to the
// desktop's browser.
#include "windows/NewsReader.h"
#include "FeedServer.h"
#include "TestSupport.h"
#include "lexicon/DictionaryLibrary.h"
#include "site/SiteRouter.h"
#include "site/learn/MyWords.h"
#include "site/news/NewsService.h"
#include "ui/SiteScheme.h"
#include "ui/WebView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Receives what the program hands to the desktop's browser.
class BrowserCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    Q_INVOKABLE void Open(const QUrl& url) { opened << url; }
};

class NewsReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Listen());
        ASSERT_TRUE(dir.isValid());
        router = std::make_shared<wm::site::SiteRouter>(
            std::make_shared<wm::site::DictionaryLibrary>(QStringList{QStringLiteral("/usr/share/dictd")}));
        news = std::make_shared<wm::site::NewsService>(wm::site::FeedList::PathIn(dir.path()),
                                                       dir.path() + QStringLiteral("/cache"));
        ASSERT_TRUE(news->setFeeds(
            {server.Url("/rss.xml"), server.Url("/broken.xml"), server.Url("/atom.xml"), server.Url("/hostile.xml")}));
        router->setNews(news);
        myWords = std::make_shared<wm::site::MyWords>(wm::site::MyWords::PathIn(dir.path()));
        router->setMyWords(myWords);
        router->setSpeaker([this](const QString& text, const QString& language) -> std::optional<QByteArray> {
            spoken << language + u':' + text;
            return speech;
        });
        wm::InstallSiteResponder(router);
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "Open");
    }

    void TearDown() override
    {
        delete reader.data();
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        wm::InstallSiteResponder(nullptr);
    }

    QVariant evaluate(const QString& script)
    {
        std::optional<QVariant> result;
        reader->WebBrowser1()->RunScript(script, [&](const QVariant& v) { result = v; });
        EXPECT_TRUE(wmtest::WaitFor([&] { return result.has_value(); }, 10s)) << qPrintable(script);
        return result.value_or(QVariant());
    }

    bool waitForScript(const QString& condition, std::chrono::milliseconds timeout = 20s)
    {
        return wmtest::WaitFor([&] { return evaluate(condition).toBool(); }, timeout);
    }

    void openReader(int articles = 5)
    {
        reader = new wm::NewsReader;
        reader->showNormal();
        reader->resize(1000, 700);
        ASSERT_TRUE(
            waitForScript(QStringLiteral("document.querySelectorAll('#articles li').length === %1").arg(articles), 30s))
            << qPrintable(evaluate(QStringLiteral("document.body ? document.body.innerText : ''")).toString());
    }

    void openArticle(const QString& title)
    {
        evaluate(QStringLiteral("Array.prototype.find.call(document.querySelectorAll('#articles li'), "
                                "function (li) { return li.textContent.indexOf(%1) >= 0; }).click()")
                     .arg(wm::JsLiteral(title)));
        ASSERT_TRUE(waitForScript(
            QStringLiteral("document.getElementById('articletitle').textContent === %1").arg(wm::JsLiteral(title))));
    }

    wmtest::FeedServer server;
    QTemporaryDir dir;
    std::shared_ptr<wm::site::SiteRouter> router;
    std::shared_ptr<wm::site::NewsService> news;
    std::shared_ptr<wm::site::MyWords> myWords;
    // Double-clicks `word` in the last text of the article's first paragraph,
    // as a hand does, and waits for its meaning panel to show `meaning`.
    void doubleClickWord(const QString& word, const QString& meaning)
    {
        // Where the word is on the screen.
        const QVariantList box =
            evaluate(QStringLiteral(
                         "(function (w) {"
                         "  var p = document.querySelector('#articletext p'), t = p.childNodes[p.childNodes.length - 1];"
                         "  var at = t.data.indexOf(w), r = document.createRange();"
                         "  r.setStart(t, at); r.setEnd(t, at + w.length);"
                         "  var b = r.getBoundingClientRect();"
                         "  return [b.left + b.width / 2, b.top + b.height / 2];"
                         "})(%1)")
                         .arg(wm::JsLiteral(word)))
                .toList();
        ASSERT_EQ(box.size(), 2);
        const QPoint at(qRound(box[0].toDouble()), qRound(box[1].toDouble()));
        QWidget* input = reader->WebBrowser1()->focusProxy();
        ASSERT_NE(input, nullptr);
        // Two presses in quick succession, as a hand makes them (QTest spaces its
        // clicks apart so that they never make a double click).
        const QPointF global = input->mapToGlobal(QPointF(at));
        ulong time = 1000;
        for (int click = 0; click < 2; ++click) {
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                event.setTimestamp(time += 40);
                QApplication::sendEvent(input, &event);
            }
        }
        ASSERT_TRUE(waitForScript(QStringLiteral("document.getElementById('meaning').style.display === 'block' && "
                                                 "document.getElementById('meaningtext').innerText.indexOf(%1) >= 0")
                                      .arg(wm::JsLiteral(meaning))))
            << qPrintable(evaluate(QStringLiteral("String(window.getSelection())")).toString());
    }
    void doubleClickMice() { doubleClickWord(QStringLiteral("mice"), QStringLiteral("mouse")); }

    QStringList spoken;
    // What say.aspx answers: none (speech not available) unless a test sets it.
    std::optional<QByteArray> speech;
    BrowserCatcher browser;
    QPointer<wm::NewsReader> reader;
};

}  // namespace

TEST_F(NewsReaderTest, ListsTheArticlesAndSaysWhichFeedFailed)
{
    openReader();
    EXPECT_EQ(reader->WebBrowser1()->LocationURL(), wm::NewsReader::Address());
    const QString list = evaluate(QStringLiteral("document.getElementById('articles').innerText")).toString();
    EXPECT_LT(list.indexOf(QStringLiteral("Episode 12: Weather words")), list.indexOf(QStringLiteral("Leaders meet")));
    EXPECT_TRUE(list.contains(QStringLiteral("Slow News & Views")));
    const QString status = evaluate(QStringLiteral("document.getElementById('feedstatus').innerText")).toString();
    EXPECT_TRUE(status.contains(QStringLiteral("not well-formed XML"))) << qPrintable(status);
    EXPECT_TRUE(status.contains(QStringLiteral("Learning Podcast: fetched"))) << qPrintable(status);
}

TEST_F(NewsReaderTest, AnArticleWithItsPlayerAndAHostileOneShownHarmless)
{
    openReader();
    openArticle(QStringLiteral("Leaders meet for peace talks"));
    EXPECT_EQ(evaluate(QStringLiteral("var a = document.querySelector('#media audio'); "
                                      "a ? a.controls + ' ' + a.src : ''"))
                  .toString(),
              QStringLiteral("true ") + server.Url("/audio.wav"));

    openArticle(QStringLiteral("Trap"));
    // Give any handler or script that slipped through a moment to run.
    QTest::qWait(300);
    EXPECT_EQ(evaluate(QStringLiteral("typeof window.pwned")).toString(), QStringLiteral("undefined"));
    EXPECT_EQ(evaluate(QStringLiteral("document.title")).toString(), QStringLiteral("News Reader"));
    EXPECT_EQ(evaluate(QStringLiteral("document.querySelectorAll('#articletext img, #articletext iframe, "
                                      "#articletext script, #articletext svg, #articletext [style], "
                                      "#articletext [onclick], #articletext [onmouseover]').length"))
                  .toInt(),
              0);
    EXPECT_TRUE(evaluate(QStringLiteral("document.getElementById('articletext').innerText"))
                    .toString()
                    .contains(QStringLiteral("Calm words.")));
}

TEST_F(NewsReaderTest, DoubleClickAWordForItsMeaningThenSpeakAndKeepIt)
{
    openReader();
    openArticle(QStringLiteral("Leaders meet for peace talks"));
    ASSERT_NO_FATAL_FAILURE(doubleClickMice());
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('meaningword').textContent")).toString(),
              QStringLiteral("mice"));
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('meaningdic').value")).toString(), QStringLiteral("en-tr"));
    // Morphology as on the dictionary pages: the plural leads to its singular.
    EXPECT_TRUE(evaluate(QStringLiteral("document.getElementById('meaningtext').innerText"))
                    .toString()
                    .contains(QStringLiteral("plural of")));
    EXPECT_EQ(myWords->size().value_or(-1), 0);  // looking is not keeping

    // A picture of the page with its panel, for a person to look at.
    QTest::qWait(300);
    QDir().mkpath(QStringLiteral(WM_SCREENSHOT_DIR));
    const QImage picture = reader->WebBrowser1()->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 20) << "the page did not draw";
    EXPECT_TRUE(picture.save(QStringLiteral(WM_SCREENSHOT_DIR "/news-reader.png")));

    evaluate(QStringLiteral("document.getElementById('btnSpeak').click()"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return !spoken.isEmpty(); }, 10s));
    EXPECT_EQ(spoken, QStringList{QStringLiteral("en:mice")});

    evaluate(QStringLiteral("document.getElementById('btnAddWord').click()"));
    ASSERT_TRUE(waitForScript(QStringLiteral(
        "document.getElementById('meaningnote').textContent === 'Added to My words with its sentence: mice'")));
    const auto words = myWords->list();
    ASSERT_TRUE(words.has_value());
    ASSERT_EQ(words->size(), 1u);
    EXPECT_EQ(words->front().word, QStringLiteral("mice"));
    // The word keeps the sentence of the article it was met in.
    EXPECT_TRUE(words->front().sentence.contains(QStringLiteral("mice"))) << words->front().sentence.toStdString();
}

TEST_F(NewsReaderTest, LinksOpenInTheDesktopsBrowser)
{
    openReader();
    openArticle(QStringLiteral("Leaders meet for peace talks"));
    evaluate(QStringLiteral("document.querySelector('#articletext a').click()"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return !browser.opened.isEmpty(); }, 10s));
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QStringLiteral("http://example.org/slow/more.html"))});
    // The reader stays on its page.
    EXPECT_TRUE(waitForScript(QStringLiteral("document.getElementById('articletitle').textContent.length > 0")));
    EXPECT_EQ(reader->WebBrowser1()->LocationURL(), wm::NewsReader::Address());
}

// A word of a Turkish article is looked up in the Turkish–English dictionary
// and spoken in Turkish: the page asks for the Turkish voice.
TEST_F(NewsReaderTest, AWordOfATurkishArticleIsSpokenInTurkish)
{
    ASSERT_TRUE(news->setFeeds({server.Url("/turkish.xml")}));
    openReader(1);
    openArticle(QStringLiteral("Parkta bir gün"));
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('articletext').lang")).toString(), QStringLiteral("tr"));
    ASSERT_NO_FATAL_FAILURE(doubleClickWord(QStringLiteral("çocuklar"), QStringLiteral("child")));
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('meaningdic').value")).toString(), QStringLiteral("tr-en"));
    evaluate(QStringLiteral("document.getElementById('btnSpeak').click()"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return !spoken.isEmpty(); }, 10s));
    EXPECT_EQ(spoken, QStringList{QStringLiteral("tr:çocuklar")});
}

// Speak with speech that plays: the note names the word while it is heard
// and is empty again once it has been said, not left behind.
TEST_F(NewsReaderTest, TheSpeakingNoteGoesWhenTheWordHasBeenSaid)
{
    speech = wmtest::ToneWave(400);
    openReader();
    openArticle(QStringLiteral("Leaders meet for peace talks"));
    ASSERT_NO_FATAL_FAILURE(doubleClickMice());
    evaluate(QStringLiteral("document.getElementById('btnSpeak').click()"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return !spoken.isEmpty(); }, 10s));
    const QString note = QStringLiteral("document.getElementById('meaningnote').textContent");
    EXPECT_TRUE(waitForScript(note + QStringLiteral(" === 'Speaking: mice'"))) << qPrintable(evaluate(note).toString());
    // The tone lasts 0.4 s; after it the note is empty.
    EXPECT_TRUE(waitForScript(note + QStringLiteral(" === ''"), 10s))
        << "left behind: " << qPrintable(evaluate(note).toString());
}

#include "NewsReaderTest.moc"
