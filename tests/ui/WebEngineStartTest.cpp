// Holding the web engine back while the first window is drawn: the steps
// that wait for it, and the views that keep what they are asked meanwhile.
#include "ui/WebEngineStart.h"
#include "TestSupport.h"
#include "ui/SiteScheme.h"
#include "ui/WebProfile.h"
#include "ui/WebView.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers every request with a page whose 'txt' input holds the request path, and counts the
// requests. A count of zero before the release shows that a held view sent nothing to the site.
class Pages : public wm::SiteResponder {
public:
    wm::SiteReply respond(const QUrl& url) override
    {
        ++requests;
        wm::SiteReply reply;
        reply.body = "<html><body><input id='txt' value='" + url.path().toUtf8() + "'></body></html>";
        return reply;
    }
    int requests = 0;
};

// Records, on the objects it watches, the events it is told to (by name).
class EventLog : public QObject {
public:
    explicit EventLog(QStringList& log) : log_(log) {}
    // Filters events on the object without taking them. Watching the same object again replaces
    // its name and event type.
    void watch(QObject* object, const QString& name, QEvent::Type type)
    {
        names_[object] = name;
        types_[object] = type;
        object->installEventFilter(this);
    }

protected:
    // Logs the watched object's name each time its chosen event type arrives. ChildAdded is the
    // exception: it is logged only once per object, so later children of a view add no entries.
    // Returning false passes every event on to the object.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A view's first child after it was made is its page.
        if (event->type() == types_.value(watched) && (event->type() != QEvent::ChildAdded || !seen_.contains(watched))) {
            seen_.insert(watched);
            log_ << names_.value(watched);
        }
        return false;
    }

private:
    // A reference to the caller's list, so that list must outlive this log.
    QStringList& log_;
    QHash<QObject*, QString> names_;
    QHash<QObject*, QEvent::Type> types_;
    QSet<QObject*> seen_;
};

// Each test installs a fresh responder and releases the engine when it ends, so a test that fails
// while the engine is held cannot leave it held for the next one.
class WebEngineStartTest : public testing::Test {
protected:
    void SetUp() override
    {
        site = std::make_shared<Pages>();
        wm::InstallSiteResponder(site);
    }
    void TearDown() override { wm::ReleaseWebEngine(); }

    std::shared_ptr<Pages> site;
};

// While the engine is held, steps wait in the order they were asked for, and processing events
// runs none of them. At the release they run in that order. A step whose context object was
// destroyed before the release is dropped.
TEST_F(WebEngineStartTest, StepsWaitForTheReleaseAndRunInOrderThoseOfObjectsGoneAreDropped)
{
    QObject keep;
    QStringList ran;
    wm::WhenWebEngineFree(&keep, [&] { ran << "free"; });
    EXPECT_EQ(ran, QStringList{"free"}) << "nothing holds the engine: at once";

    wm::HoldWebEngine();
    auto gone = std::make_unique<QObject>();
    wm::WhenWebEngineFree(&keep, [&] { ran << "1"; });
    wm::WhenWebEngineFree(gone.get(), [&] { ran << "gone"; });
    wm::WhenWebEngineFree(&keep, [&] {
        ran << "2";
        wm::WhenWebEngineFree(&keep, [&] { ran << "3"; });  // asked during the release: at once
    });
    // Destroying the context before the release drops its step, so 'gone' never appears in the
    // list.
    gone.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(wm::WebEngineHeld());
    EXPECT_EQ(ran, QStringList{"free"});

    wm::ReleaseWebEngine();
    EXPECT_FALSE(wm::WebEngineHeld());
    EXPECT_EQ(ran, (QStringList{"free", "1", "2", "3"}));
}

// The release is awaited through the event loop, and the log must show 'paint' before 'released'.
// So the engine is let go once the window has been drawn, not when the call is made.
TEST_F(WebEngineStartTest, ReleasedRightAfterTheWindowsFirstPaint)
{
    QStringList log;
    EventLog events(log);
    wm::HoldWebEngine();
    QObject context;
    wm::WhenWebEngineFree(&context, [&] { log << "released"; });
    QWidget window;
    window.resize(120, 80);
    events.watch(&window, "paint", QEvent::Paint);
    window.show();
    wm::ReleaseWebEngineAfterFirstPaint(&window, 600000);
    EXPECT_TRUE(wm::WebEngineHeld()) << "not drawn yet";
    ASSERT_TRUE(wmtest::WaitFor([] { return !wm::WebEngineHeld(); }));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), "paint");
    EXPECT_TRUE(log.contains("released"));
}

// Deleting a window that was never drawn releases the engine inside the delete, as the check
// straight after it shows. With no window at all, the release waits for the event loop, so the
// engine is still held right after the call.
TEST_F(WebEngineStartTest, ReleasedWhenTheWindowGoesUndrawnOrThereIsNone)
{
    wm::HoldWebEngine();
    auto* window = new QWidget;
    window->show();
    wm::ReleaseWebEngineAfterFirstPaint(window, 600000);
    delete window;
    EXPECT_FALSE(wm::WebEngineHeld());

    wm::HoldWebEngine();
    wm::ReleaseWebEngineAfterFirstPaint(nullptr);
    EXPECT_TRUE(wm::WebEngineHeld()) << "released from the event loop, not inside the call";
    EXPECT_TRUE(wmtest::WaitFor([] { return !wm::WebEngineHeld(); }));
}

// While the engine is held, a view records the latest address as its location and keeps settings
// such as silent, but makes no page and sends no request. At the release it makes its page with
// the program's profile and shows second.html, whose 'txt' field then holds that path.
TEST_F(WebEngineStartTest, AHeldViewMakesItsPageAtTheReleaseAndDoesWhatItWasAskedInOrder)
{
    wm::HoldWebEngine();
    wm::WebView view;
    QStringList complete;
    QObject::connect(&view, &wm::WebView::DocumentComplete, [&](const QString& address) { complete << address; });
    view.setRegisterAsBrowser(true);
    view.Navigate(QStringLiteral("about:blank"));
    view.setSilent(true);
    view.Navigate(QStringLiteral("wordmere://test/first.html"));
    view.Navigate(QStringLiteral("wordmere://test/second.html"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.HasPage());
    EXPECT_EQ(view.LocationURL(), QStringLiteral("wordmere://test/second.html")) << "where the view is going";
    EXPECT_EQ(site->requests, 0);

    wm::ReleaseWebEngine();
    ASSERT_TRUE(view.HasPage());
    EXPECT_TRUE(view.page()->silent) << "set before the page existed";
    EXPECT_EQ(view.page()->profile(), wm::WebProfile());
    ASSERT_TRUE(wmtest::WaitFor([&] { return complete.contains(QStringLiteral("wordmere://test/second.html")); }));
    EXPECT_EQ(complete.last(), QStringLiteral("wordmere://test/second.html")) << "the last asked is the page shown";
    // value_or turns a missing element into '-', so the wait ends and the comparison fails instead
    // of timing out.
    std::optional<QString> value;
    view.ElementValue(QStringLiteral("txt"),
                      [&](const std::optional<QString>& v) { value = v.value_or(QStringLiteral("-")); });
    ASSERT_TRUE(wmtest::WaitFor([&] { return value.has_value(); }));
    EXPECT_EQ(*value, QStringLiteral("/second.html"));
}

// Pages are made in the order in which the views first asked for one, not the order they were
// built in, because second navigated before first. A view's first ChildAdded marks its page being
// made. Refresh on a view that never loaded anything asks for no page.
TEST_F(WebEngineStartTest, HeldViewsMakeTheirPagesInTheOrderTheyFirstAsked)
{
    QStringList made;
    EventLog events(made);
    wm::HoldWebEngine();
    wm::WebView first, second, unused;
    events.watch(&first, "first", QEvent::ChildAdded);
    events.watch(&second, "second", QEvent::ChildAdded);
    events.watch(&unused, "unused", QEvent::ChildAdded);
    second.Navigate(QStringLiteral("wordmere://test/a.html"));
    first.Navigate(QStringLiteral("wordmere://test/b.html"));
    second.RunScript(QStringLiteral("1"));
    unused.Refresh();  // nothing to load again: no page for it
    EXPECT_TRUE(made.isEmpty());
    wm::ReleaseWebEngine();
    EXPECT_EQ(made, (QStringList{"second", "first"}));
    EXPECT_FALSE(unused.HasPage());
}

// A view in a window that was never shown makes no page, even though the engine is free. Showing
// the window while the engine is held releases it within show(), which is why the checks follow
// directly with no event processing.
TEST_F(WebEngineStartTest, AHiddenViewHasNoPageUntilShownAndThenShowsItsOwn)
{
    QWidget window;
    auto* view = new wm::WebView(&window);
    window.resize(200, 100);
    view->resize(200, 100);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->HasPage());

    // Shown while the engine is held: the engine goes, and steps asked for
    // before go first.
    wm::HoldWebEngine();
    wm::WebView earlier;
    earlier.Navigate(QStringLiteral("wordmere://test/earlier.html"));
    window.show();
    EXPECT_FALSE(wm::WebEngineHeld());
    EXPECT_TRUE(earlier.HasPage());
    ASSERT_TRUE(view->HasPage());
    // Reading page() through the QWebEngineView base class checks that the view set its page on
    // the base class itself.
    QWebEngineView* base = view;
    EXPECT_EQ(base->page(), view->page()) << "the view's own page, not one of the default profile";
    EXPECT_EQ(view->page()->profile(), wm::WebProfile());
}

}  // namespace
