// The program's own scheme in a real web view: a page whose making is slow
// (held at the site workers' gate) does not stop another view's page from
// loading, comes whole once let go, and a view closed while its page is
// being made costs nothing.
#include "TestSupport.h"
#include "WorkGate.h"

#include "lexicon/DictionaryLibrary.h"
#include "site/SiteRouter.h"
#include "ui/SiteScheme.h"
#include "ui/WebProfile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;
using wmtest::Gate;

class HeavyWorkSchemeTest : public testing::Test {
protected:
    void SetUp() override
    {
        router =
            std::make_shared<wm::site::SiteRouter>(std::make_shared<wm::site::DictionaryLibrary>(QStringList{empty.path()}));
        router->work().setGate([this] { gate.pass(); });
        wm::InstallSiteResponder(router);
    }
    void TearDown() override
    {
        gate.open();
        wm::InstallSiteResponder(nullptr);
        router.reset();
    }

    // Starts loading `url`; `finished` is set when the load ends.
    static void start(QWebEnginePage& page, const QString& url, std::optional<bool>& finished)
    {
        QObject::connect(&page, &QWebEnginePage::loadFinished, [&finished](bool ok) { finished = ok; });
        page.load(QUrl(url));
    }
    static QString text(QWebEnginePage& page)
    {
        std::optional<QString> out;
        page.toPlainText([&out](const QString& t) { out = t; });
        EXPECT_TRUE(wmtest::WaitFor([&] { return out.has_value(); }));
        return out.value_or(QString());
    }

    QTemporaryDir empty;
    Gate gate;
    std::shared_ptr<wm::site::SiteRouter> router;
};

TEST_F(HeavyWorkSchemeTest, APageLoadsWhileAnotherIsBeingMade)
{
    QWebEnginePage slow(wm::WebProfile()), quick(wm::WebProfile());
    std::optional<bool> slowDone, quickDone;
    start(slow, QStringLiteral("wordmere://home/en/dictionary/gloss.aspx?from=en&to=de&text=house"), slowDone);
    ASSERT_TRUE(wmtest::WaitFor([&] { return gate.waiting() == 1; }));
    start(quick, QStringLiteral("wordmere://home/en/dictionary/searchbox.aspx"), quickDone);
    ASSERT_TRUE(wmtest::WaitFor([&] { return quickDone.has_value(); }, 30s));
    EXPECT_TRUE(*quickDone);
    EXPECT_FALSE(slowDone.has_value()) << "the gloss is still held";

    gate.open();
    ASSERT_TRUE(wmtest::WaitFor([&] { return slowDone.has_value(); }, 30s));
    EXPECT_TRUE(*slowDone);
    const QJsonObject json = QJsonDocument::fromJson(text(slow).toUtf8()).object();
    EXPECT_EQ(json.value(QStringLiteral("gloss")).toString(),
              QStringLiteral("No dictionary for English → German is installed."));
}

TEST_F(HeavyWorkSchemeTest, AViewClosedWhileItsPageIsBeingMadeCostsNothing)
{
    auto gone = std::make_unique<QWebEnginePage>(wm::WebProfile());
    gone->load(QUrl(QStringLiteral("wordmere://home/en/dictionary/gloss.aspx?from=en&to=de&text=house")));
    ASSERT_TRUE(wmtest::WaitFor([&] { return gate.waiting() == 1; }));
    gone.reset();
    wmtest::Pump(300ms);  // the job goes with the view
    gate.open();
    ASSERT_TRUE(wmtest::WaitFor([&] { return router->work().load() == 0; }));
    wmtest::Pump(200ms);

    // The site goes on serving, slow pages included.
    QWebEnginePage next(wm::WebProfile());
    std::optional<bool> done;
    start(next, QStringLiteral("wordmere://home/en/dictionary/gloss.aspx?from=en&to=de&text=peace"), done);
    ASSERT_TRUE(wmtest::WaitFor([&] { return done.has_value(); }, 30s));
    EXPECT_TRUE(*done);
}

}  // namespace
