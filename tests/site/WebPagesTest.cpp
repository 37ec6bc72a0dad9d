// The site's pages inside the program's web view, through its own scheme:
// the search box's lookup(), a result page, the translator's gloss and a
// flash-card session.
#include "TestSupport.h"
#include "lexicon/DictionaryLibrary.h"
#include "site/MakeSiteResponder.h"
#include "site/SiteRouter.h"
#include "site/learn/MyWords.h"
#include "ui/SiteScheme.h"
#include "ui/WebView.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class WebPagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        wm::InstallSiteResponder(wm::site::MakeSiteResponder());
        QObject::connect(&view, &wm::WebView::BeforeNavigate2, [this](const QString& address, bool* cancel) {
            before << address;
            if (address.contains(QLatin1String("dictionary.aspx"), Qt::CaseInsensitive) && cancelSearch)
                *cancel = true;
        });
        QObject::connect(&view, &wm::WebView::DocumentComplete, [this](const QString& a) { complete << a; });
    }

    void load(const QString& address)
    {
        const qsizetype done = complete.size();
        view.Navigate(address);
        ASSERT_TRUE(wmtest::WaitFor([&] { return complete.size() > done; }, std::chrono::seconds(30)))
            << qPrintable(address);
    }

    std::optional<QString> value(const QString& id)
    {
        std::optional<std::optional<QString>> result;
        view.ElementValue(id, [&](const std::optional<QString>& v) { result = v; });
        EXPECT_TRUE(wmtest::WaitFor([&] { return result.has_value(); }));
        return result.value_or(std::nullopt);
    }

    QString bodyHtml()
    {
        std::optional<std::optional<QString>> result;
        view.BodyInnerHTML([&](const std::optional<QString>& v) { result = v; });
        EXPECT_TRUE(wmtest::WaitFor([&] { return result.has_value(); }));
        return result.value_or(std::nullopt).value_or(QString());
    }

    wm::WebView view;
    QStringList before;
    QStringList complete;
    bool cancelSearch = true;
};

}  // namespace

TEST_F(WebPagesTest, SearchBoxLookupNavigatesToDictionaryAspx)
{
    load(QStringLiteral("wordmere://home/en/dictionary/searchbox.aspx"));
    view.SetElementValue(QStringLiteral("txtSearch"), QStringLiteral("ice cream"));
    view.ClickElement(QStringLiteral("entr"));
    view.Navigate(QStringLiteral("javascript:lookup();void(0);"));
    ASSERT_TRUE(
        wmtest::WaitFor([&] { return !before.isEmpty() && before.last().contains(QLatin1String("dictionary.aspx")); }));
    EXPECT_EQ(QUrl(before.last()),
              QUrl(QStringLiteral("wordmere://home/en/dictionary/dictionary.aspx?dic=en-tr&word=ice%20cream")));

    // Not cancelled, the same address shows the result.
    cancelSearch = false;
    view.SetElementValue(QStringLiteral("txtSearch"), QStringLiteral("peace"));
    const qsizetype done = complete.size();
    view.Navigate(QStringLiteral("javascript:lookup();void(0);"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return complete.size() > done; }));
    EXPECT_TRUE(complete.last().contains(QLatin1String("dictionary.aspx?dic=en-tr&word=peace")));
    EXPECT_TRUE(bodyHtml().contains(QStringLiteral("barış")));
}

TEST_F(WebPagesTest, RelatedLinksStayOnTheSite)
{
    load(QStringLiteral("wordmere://home/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=peace"));
    cancelSearch = false;
    const qsizetype done = complete.size();
    view.RunScript(QStringLiteral("document.querySelector('a[href*=\"word=war\"]').click();"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return complete.size() > done; }));
    EXPECT_EQ(complete.last(), QStringLiteral("wordmere://home/en/dictionary/popupdic.aspx?dic=en-en&word=war"));
    EXPECT_TRUE(bodyHtml().contains(QStringLiteral("<h1 class=\"headword\">war")));
}

TEST_F(WebPagesTest, TranslatorFillsTheResultWithAGloss)
{
    load(QStringLiteral("wordmere://home/en/dictionary/translator.aspx?lng=1"));
    view.SetElementValue(QStringLiteral("txtsource"), QStringLiteral("peace"));
    view.SetElementValue(QStringLiteral("txtresult"), QString());
    view.ClickElement(QStringLiteral("btnTranslate"));
    ASSERT_TRUE(wmtest::WaitFor([&] {
        return value(QStringLiteral("txtresult")).value_or(QString()).startsWith(QStringLiteral("huzur"));
    })) << qPrintable(value(QStringLiteral("txtresult")).value_or(QStringLiteral("(none)")));
    EXPECT_EQ(view.LocationURL(), QStringLiteral("wordmere://home/en/dictionary/translator.aspx?lng=1"));
}

// A flash-card session in the web view, on the user's words kept in a fresh
// folder: Match, Listen and Write, the four answers, and a missed card that
// comes back before the session ends.
TEST(FlashCardsWeb, ASessionSchedulesTheAnswersAndRepeatsTheMissedCard)
{
    QTemporaryDir folder;
    auto myWords = std::make_shared<wm::site::MyWords>(wm::site::MyWords::PathIn(folder.path()));
    auto router = std::make_shared<wm::site::SiteRouter>(
        std::make_shared<wm::site::DictionaryLibrary>(QStringList{QStringLiteral("/usr/share/dictd")}));
    router->setMyWords(myWords);
    QStringList spoken;
    router->setSpeaker([&spoken](const QString& text, const QString& language) -> std::optional<QByteArray> {
        spoken << language + u':' + text;
        return std::nullopt;  // the page then says speech is not available
    });
    // Two look-ups through the site make the two cards.
    router->serveHttpTarget(QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace"));
    router->serveHttpTarget(QStringLiteral("/en/dictionary/popupdic.aspx?dic=tr-en&lng=1&word=kitaplar"));
    const auto words = myWords->list();
    ASSERT_TRUE(words && words->size() == 2);
    const qint64 kitaplar = words->at(0).id, peace = words->at(1).id;
    wm::InstallSiteResponder(router);

    wm::WebView view;
    QStringList complete;
    QObject::connect(&view, &wm::WebView::DocumentComplete, [&](const QString& a) { complete << a; });
    view.Navigate(QStringLiteral("wordmere://home/en/games/flashcards/flashcards.aspx"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return !complete.isEmpty(); }, std::chrono::seconds(30)));
    const auto text = [&view](const QString& id) {
        std::optional<QString> result;
        view.RunScript(QStringLiteral("document.getElementById('%1').textContent").arg(id),
                       [&](const QVariant& v) { result = v.toString(); });
        EXPECT_TRUE(wmtest::WaitFor([&] { return result.has_value(); }));
        return result.value_or(QString());
    };
    const auto shows = [&](const QString& id, const QString& part) {
        const bool found = wmtest::WaitFor([&] { return text(id).contains(part); });
        EXPECT_TRUE(found) << qPrintable(id) << ": " << qPrintable(text(id));
        return found;
    };

    // Match: the first card is the first word looked up; "Listen" asks the
    // speech engine for it in its language.
    ASSERT_TRUE(shows(QStringLiteral("card"), QStringLiteral("peace")));
    view.ClickElement(QStringLiteral("btnListen"));
    EXPECT_TRUE(wmtest::WaitFor([&] { return spoken.contains(QStringLiteral("en:peace")); }));
    shows(QStringLiteral("spoken"), QStringLiteral("Speech is not available."));
    view.ClickElement(QStringLiteral("btnShow"));
    shows(QStringLiteral("back"), QStringLiteral("barış"));
    view.ClickElement(QStringLiteral("btnGood"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return myWords->find(peace)->reviews == 1; }));
    // FSRS-5 with its default parameters: a new card answered "Good" starts
    // with the stability w2 = 3.173 days, which at the desired retention of
    // 0.9 is also its interval: 3 days.
    EXPECT_NEAR(myWords->find(peace)->memory.stability, 3.173, 1e-3);
    EXPECT_EQ(myWords->find(peace)->dueDay, QDate::currentDate().toJulianDay() + 3);

    // Listen mode speaks the next card (a Turkish word) at once.
    view.ClickElement(QStringLiteral("modelisten"));
    EXPECT_TRUE(wmtest::WaitFor([&] { return spoken.contains(QStringLiteral("tr:kitaplar")); }));
    // Write: the meaning is shown and the word typed.
    view.ClickElement(QStringLiteral("modewrite"));
    EXPECT_FALSE(text(QStringLiteral("card")).contains(QStringLiteral("kitaplar")));
    view.SetElementValue(QStringLiteral("answer"), QStringLiteral("Kitaplar "));
    view.ClickElement(QStringLiteral("btnCheck"));
    shows(QStringLiteral("verdict"), QStringLiteral("Right!"));
    view.ClickElement(QStringLiteral("btnAgain"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return myWords->find(kitaplar)->reviews == 1; }));
    // "Again" on a new card: stability w0 = 0.40255, difficulty
    // w4 - e^(w5 * 0) + 1 = 7.1949.
    EXPECT_NEAR(myWords->find(kitaplar)->memory.stability, 0.40255, 1e-4);
    EXPECT_NEAR(myWords->find(kitaplar)->memory.difficulty, 7.1949, 1e-3);

    // "Again" brings the card back in the same session; that second answer
    // is a same-day review: S * e^(w17 * (G - 3 + w18)) =
    // 0.40255 * e^(0.51655 * 1.6621) = 0.9499 for "Easy".
    shows(QStringLiteral("progress"), QStringLiteral("1 left"));
    view.SetElementValue(QStringLiteral("answer"), QStringLiteral("kitap"));
    view.ClickElement(QStringLiteral("btnCheck"));
    shows(QStringLiteral("verdict"), QStringLiteral("Not quite: kitaplar"));
    view.ClickElement(QStringLiteral("btnEasy"));
    shows(QStringLiteral("progress"), QStringLiteral("0 left, 3 answered"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return myWords->find(kitaplar)->reviews == 2; }));
    EXPECT_NEAR(myWords->find(kitaplar)->memory.stability, 0.9499, 1e-3);

    wm::InstallSiteResponder(wm::site::MakeSiteResponder());
}

// "Listen" with speech that plays: the status line names the word while it is
// heard and is empty again once it has been said, not left behind.
TEST(FlashCardsWeb, TheSpeakingLineGoesWhenTheWordHasBeenSaid)
{
    QTemporaryDir folder;
    auto myWords = std::make_shared<wm::site::MyWords>(wm::site::MyWords::PathIn(folder.path()));
    auto router = std::make_shared<wm::site::SiteRouter>(
        std::make_shared<wm::site::DictionaryLibrary>(QStringList{QStringLiteral("/usr/share/dictd")}));
    router->setMyWords(myWords);
    int asked = 0;
    router->setSpeaker([&asked](const QString&, const QString&) -> std::optional<QByteArray> {
        ++asked;
        return wmtest::ToneWave(400);
    });
    router->serveHttpTarget(QStringLiteral("/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace"));
    wm::InstallSiteResponder(router);

    wm::WebView view;
    view.resize(800, 600);
    view.show();
    QStringList complete;
    QObject::connect(&view, &wm::WebView::DocumentComplete, [&](const QString& a) { complete << a; });
    view.Navigate(QStringLiteral("wordmere://home/en/games/flashcards/flashcards.aspx"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return !complete.isEmpty(); }, std::chrono::seconds(30)));
    const auto script = [&view](const QString& code) {
        std::optional<QVariant> result;
        view.RunScript(code, [&](const QVariant& v) { result = v; });
        EXPECT_TRUE(wmtest::WaitFor([&] { return result.has_value(); }));
        return result.value_or(QVariant());
    };
    const auto spoken = [&] { return script(QStringLiteral("document.getElementById('spoken').textContent")).toString(); };
    // The card "peace" comes from the look-up above.
    ASSERT_TRUE(wmtest::WaitFor([&] {
        return script(QStringLiteral("document.getElementById('card').textContent")).toString() == QLatin1String("peace");
    }));

    // A click of the user's own (pages play sound only after one).
    const QVariantList box =
        script(QStringLiteral("(function(){var r=document.getElementById('btnListen')"
                              ".getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()"))
            .toList();
    ASSERT_EQ(box.size(), 2);
    QWidget* target = view.focusProxy() ? view.focusProxy() : &view;
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(box[0].toInt(), box[1].toInt()));
    ASSERT_TRUE(wmtest::WaitFor([&] { return asked == 1; }));
    EXPECT_TRUE(wmtest::WaitFor([&] { return spoken() == QLatin1String("Speaking: peace"); })) << qPrintable(spoken());
    // The tone lasts 0.4 s; after it the line is empty.
    EXPECT_TRUE(wmtest::WaitFor([&] { return spoken().isEmpty(); }, std::chrono::seconds(10)))
        << "left behind: " << qPrintable(spoken());

    wm::InstallSiteResponder(wm::site::MakeSiteResponder());
}
