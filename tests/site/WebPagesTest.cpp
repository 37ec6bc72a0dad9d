// The site's pages inside the program's web view, through its own scheme:
// the search box's lookup(), a result page and the translator's gloss.
#include "TestSupport.h"
#include "core/SiteScheme.h"
#include "core/WebView.h"
#include "site/MakeSiteResponder.h"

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
