// The web engine as the program sets it up: the views of the built-in site
// share one renderer process.
#include "ui/WebProfile.h"
#include "ui/SiteScheme.h"
#include "ui/WebView.h"

#include "TestSupport.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers every request with a paragraph of its host and path, which is enough for each view to
// complete a load.
class Pages : public wm::SiteResponder {
public:
    wm::SiteReply respond(const QUrl& url) override
    {
        wm::SiteReply reply;
        reply.body = "<html><body><p>" + url.host().toUtf8() + url.path().toUtf8() + "</p></body></html>";
        return reply;
    }
};

// Four views are shown and navigated, and all must finish loading their built-in scheme addresses
// before the process ids are compared. Completions of other schemes are not counted. Every view
// must then report the same positive renderer id as the first.
TEST(WebProfileTest, ViewsOfTheBuiltInSitesShareOneRendererProcess)
{
    wm::InstallSiteResponder(std::make_shared<Pages>());
    // As the program's windows do: several views, pages of more than one site.
    const QStringList addresses{"wordmere://home/en/a.html", "wordmere://home/en/b.html", "wordmere://babylon/cgi-bin/c",
                                "wordmere://catalog/d.html"};
    std::vector<std::unique_ptr<wm::WebView>> views;
    int loaded = 0;
    for (const QString& address : addresses) {
        auto view = std::make_unique<wm::WebView>();
        QObject::connect(view.get(), &wm::WebView::DocumentComplete, [&](const QString& url) {
            if (url.startsWith(QLatin1String("wordmere:")))
                ++loaded;
        });
        view->resize(200, 100);
        view->show();
        view->Navigate(address);
        views.push_back(std::move(view));
    }
    ASSERT_TRUE(wmtest::WaitFor([&] { return loaded == int(addresses.size()); }));
    const qint64 renderer = views.front()->page()->renderProcessPid();
    EXPECT_GT(renderer, 0);
    for (const auto& view : views)
        EXPECT_EQ(view->page()->renderProcessPid(), renderer) << view->LocationURL().toStdString();
}

// One input set for PagesDrawnInSoftware: whether the program runs as root, the render node names
// found, the value passed as libglAlwaysSoftware, and the answer expected.
struct SoftwareCase {
    bool root;
    QStringList renderNodes;
    const char* libglAlwaysSoftware;
    bool software;
};

class SoftwareTable : public testing::TestWithParam<SoftwareCase> {};

TEST_P(SoftwareTable, PagesAreDrawnInSoftwareWithoutAGpuToDrawWith)
{
    const SoftwareCase& c = GetParam();
    EXPECT_EQ(wm::PagesDrawnInSoftware(c.root, c.renderNodes, c.libglAlwaysSoftware), c.software);
}

// Software drawing is chosen when no render node exists, when running as root, or when the value
// is "1". With a node, not root, and "" or "0", pages use the GPU.
INSTANTIATE_TEST_SUITE_P(Cases, SoftwareTable,
                         testing::Values(SoftwareCase{false, {"renderD128"}, "", false},
                                         SoftwareCase{false, {"renderD128", "renderD129"}, "0", false},
                                         SoftwareCase{false, {}, "", true},  // no GPU (a virtual display, a server)
                                         SoftwareCase{true, {"renderD128"}, "", true},  // the GPU goes off as root
                                         SoftwareCase{false, {"renderD128"}, "1", true}));

}  // namespace
