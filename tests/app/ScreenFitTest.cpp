// Every window of the program on a small screen: a 1366 x 768 desktop (with
// a window manager and its taskbar) at twice the scale, so 683 x 384 logical
// pixels with the taskbar's band taken off. Each window, shown as the
// program shows it, must lie within the screen's free area with its title
// bar in reach, and its speak bar and other buttons on the screen too
// (maximised windows: the window within the free area); the one window of
// fixed artwork taller than the screen (how to use) keeps its title bar
// there. Writes a picture of the screen with each window to
// screenshots/scale2-1366x768/ in the build folder.
#include "ProgramDriver.h"
#include "ScreenFixture.h"
#include "TestSupport.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "controls/CommandButton.h"
#include "core/Settings.h"
#include "core/Sites.h"
#include "ui/Browser.h"
#include "ui/LoadingIndicator.h"
#include "ui/WebView.h"
#include "windows/frmAbout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace std::chrono_literals;

// The height of the title band drawn at the top of every borderless window.
constexpr int kTitleBand = 28;

std::string text(const QRect& r)
{
    std::ostringstream out;
    out << r.width() << 'x' << r.height() << (r.x() < 0 ? "" : "+") << r.x() << (r.y() < 0 ? "" : "+") << r.y();
    return out.str();
}

QString folder()
{
    return QStringLiteral(WM_SCREENSHOT_DIR);
}

class ScreenFitTest : public ScreenFixture {
protected:
    ScreenFitTest() : ScreenFixture(folder()) {}

    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_DOUBLE_EQ(screen->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
        ASSERT_EQ(screen->geometry().size(), QSize(683, 384)) << "run on a 1366x768 screen";
    }

    // The window's title bar: the desktop's frame above it where it has one,
    // else the window's own title band.
    static QRect titleBar(const QWidget* window)
    {
        const QRect frame = window->frameGeometry();
        const int framed = window->geometry().top() - frame.top();
        return {frame.left(), frame.top(), frame.width(), framed > 0 ? framed : kTitleBand};
    }

    // What is wrong with where the window is (empty when nothing).
    QString misplaced(const QWidget* window, bool fixedArtwork) const
    {
        const QRect area = screen->availableGeometry();
        const QRect frame = window->frameGeometry();
        QStringList wrong;
        if (window->isMaximized()) {
            // The desktop's maximised frame may put its borders past the
            // edges; the window itself and its title fill the free area.
            if (!area.contains(window->geometry()) || titleBar(window).bottom() <= area.top())
                wrong << QStringLiteral("maximised at %1, not within the free area %2")
                             .arg(QString::fromStdString(text(window->geometry())), QString::fromStdString(text(area)));
            return wrong.join(QStringLiteral("; "));
        }
        if (!area.contains(titleBar(window)))
            wrong << QStringLiteral("its title bar %1 is not within the free area %2")
                         .arg(QString::fromStdString(text(titleBar(window))), QString::fromStdString(text(area)));
        if (!fixedArtwork && !area.contains(frame))
            wrong << QStringLiteral("its frame %1 is not within the free area %2")
                         .arg(QString::fromStdString(text(frame)), QString::fromStdString(text(area)));
        if (fixedArtwork && frame.height() > area.height() && frame.top() != area.top())
            wrong << QStringLiteral("taller than the free area, it does not start at its top");
        if (!fixedArtwork) {
            // The skinned buttons (speak bar, start menu) whole on the screen.
            for (const wm::CommandButton* button : window->findChildren<wm::CommandButton*>()) {
                if (!button->isVisibleTo(window))
                    continue;
                const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
                if (!area.contains(at) || !frame.contains(at))
                    wrong << QStringLiteral("its button \"%1\" at %2 is off the screen or the window")
                                 .arg(button->Caption(), QString::fromStdString(text(at)));
            }
        }
        return wrong.join(QStringLiteral("; "));
    }

    // Shows the window, waits until the desktop has placed it (and its pages
    // have loaded, for the picture), saves a picture of the screen and checks
    // where it is.
    void check(QWidget* window, const QString& name, bool fixedArtwork = false)
    {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(ShowExposed(window, name));
        // Placed: where it is now, unchanged for 300 ms (the window manager
        // frames and moves it after the first show).
        QRect last;
        QElapsedTimer still;
        wmtest::WaitFor(
            [&] {
                const QRect now = window->frameGeometry();
                if (now != last || !still.isValid()) {
                    last = now;
                    still.start();
                }
                return misplaced(window, fixedArtwork).isEmpty() && still.elapsed() >= 300;
            },
            5s);
        // For the picture: its pages loaded.
        wmtest::WaitFor(
            [&] {
                for (wm::WebView* view : window->findChildren<wm::WebView*>()) {
                    const QString at = view->LocationURL();
                    if (view->isVisibleTo(window) &&
                        (view->page()->isLoading() || at.isEmpty() || at == QLatin1String("about:blank")))
                        return false;
                }
                for (wm::LoadingIndicator* box : window->findChildren<wm::LoadingIndicator*>())
                    if (box->isVisible())
                        return false;
                return true;
            },
            15s);
        wmtest::Pump(200ms);
        screen->grabWindow(0).save(folder() + u'/' + name + QStringLiteral(".png"));
        const QString wrong = misplaced(window, fixedArtwork);
        EXPECT_TRUE(wrong.isEmpty()) << name.toStdString() << ": " << wrong.toStdString();
    }
};

TEST_F(ScreenFitTest, EveryWindowIsOnTheScreenAtTwiceTheScale)
{
    // A position saved on a larger screen, far off this one.
    wm::WriteIni("ayarlar", "lookup_left", "30000");
    wm::WriteIni("ayarlar", "lookup_top", "-4000");
    wm::Program program{wm::SpeechEngineFactory()};
    wm::Main(program.windows(), false);

    const QStringList names{"frmmain",       "lookup",     "Form1",      "Translator", "tts",
                            "wordsoftheday", "flashcards", "NewsReader", "wordgame"};
    for (const QString& name : names) {
        QWidget* window = program.Window(name);
        ASSERT_NE(window, nullptr) << "no window " << name.toStdString();
        check(window, name);
        window->hide();
    }
    // Its artwork holds the instructions: it cannot be made lower.
    QWidget* help = program.Window(QStringLiteral("howtouse"));
    ASSERT_NE(help, nullptr);
    check(help, QStringLiteral("howtouse"), true);
    help->hide();

    wm::frmAbout about;
    check(&about, QStringLiteral("frmAbout"));
    about.hide();

    QPointer<wm::PageWindow> page = wm::OpenInPageWindow(wm::HomeSite() + QStringLiteral("/en/dictionary/mywords.aspx"));
    ASSERT_TRUE(page);
    check(page, QStringLiteral("PageWindow"));
    if (page)
        page->close();
}

}  // namespace
