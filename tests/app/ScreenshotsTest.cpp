// Writes a screenshot of every window of the program and of the pick menu
// into the build folder (screenshots/, or the folder WM_SCREENSHOT_DIR names),
// so a person can look at them; checks that each window is there, has
// finished loading its pages, really drew something and shows no colour key
// at the edges of its pictures. Run a second time with QT_SCALE_FACTOR=2, it
// checks that the pictures have twice the pixels; run with
// WORDMERE_COLOR_SCHEME=dark, that the windows are dark (the pick menu keeps
// its designed look).
#include "ProgramDriver.h"
#include "ScreenFixture.h"
#include "TestSupport.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "core/Settings.h"
#include "pickpad/Balloon.h"
#include "pickpad/PickMenuArt.h"
#include "platform/espeak/EspeakEngine.h"
#include "ui/Colour.h"
#include "ui/ColourScheme.h"
#include "ui/LoadingIndicator.h"
#include "ui/MessageBoxes.h"
#include "ui/SiteScheme.h"
#include "ui/WebView.h"
#include "windows/Form1.h"
#include "windows/frmAbout.h"
#include "windows/wordsoftheday.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace std::chrono_literals;

// The number of distinct colours in a picture: a blank window has one or two.
int colours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

// The pixels that have the colour of the windows' and pictures' colour key
// (cyan) or come close to it: a shape or a picture edge blended with the key,
// which should never show.
QStringList keyColoured(const QImage& image)
{
    QStringList found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) < 96 && qGreen(p) >= 200 && qBlue(p) >= 200)
                found << QStringLiteral("(%1, %2)").arg(x).arg(y);
        }
    }
    return found;
}

// The mean lightness (0 to 255) of a picture's pixels.
double meanLightness(const QImage& image)
{
    double sum = 0;
    qint64 count = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            sum += QColor(image.pixel(x, y)).lightness();
            ++count;
        }
    }
    return count ? sum / double(count) : 0.0;
}

// The share of pixels that differ between two pictures of one size.
double changed(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing += la[x] != lb[x];
    }
    return double(differing) / double(std::max<qint64>(1, qint64(a.width()) * a.height()));
}

QString folder()
{
    const QString fromEnvironment = qEnvironmentVariable("WM_SCREENSHOT_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(WM_SCREENSHOT_DIR) : fromEnvironment;
}

// The scale the run was asked for (1 unless QT_SCALE_FACTOR says otherwise).
double requestedScale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}

class ScreenshotsTest : public ScreenFixture {
protected:
    ScreenshotsTest() : ScreenFixture(folder()) {}

    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_DOUBLE_EQ(screen->devicePixelRatio(), requestedScale()) << "the scale factor did not take effect";
    }

    QImage grab(QWidget* window) const
    {
        const QRect r = window->frameGeometry();
        return screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
    }

    // What the window still waits for: pages loading, loading boxes shown,
    // the page it loads after a while when `page` is given (empty when
    // nothing).
    static QString pending(QWidget* window, const QString& page)
    {
        QStringList waiting;
        const auto views = window->findChildren<wm::WebView*>();
        if (!page.isEmpty() &&
            std::none_of(views.begin(), views.end(), [&](wm::WebView* view) { return view->LocationURL() == page; }))
            waiting << QStringLiteral("its page %1").arg(page);
        for (wm::WebView* view : views) {
            if (view->page()->isLoading() || view->LocationURL().isEmpty())
                waiting << QStringLiteral("a page loading (%1)").arg(view->LocationURL());
        }
        for (wm::LoadingIndicator* box : window->findChildren<wm::LoadingIndicator*>()) {
            if (box->isVisible())
                waiting << QStringLiteral("the loading box \"%1\"").arg(box->label()->text());
        }
        return waiting.join(QStringLiteral(", "));
    }

    // Shows the window on the screen, waits until it is mapped and exposed,
    // its pages have loaded (for 300 ms on end: a page may load another) and
    // its picture has stopped changing, then takes the picture and saves it
    // (only `saved`, in the window's logical pixels, when given). A window
    // that loads its page a while after it opens names that `page`.
    QImage shoot(QWidget* window, const QString& name, QRect saved = {}, const QString& page = {})
    {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(ShowExposed(window, name));
        // The whole window on the screen, so that the picture is not cut.
        if (!screen->geometry().contains(window->frameGeometry()))
            window->move(screen->geometry().topLeft());
        EXPECT_TRUE(screen->geometry().contains(window->frameGeometry()))
            << name.toStdString() << " is larger than the screen: " << window->width() << 'x' << window->height();

        QElapsedTimer doneFor;
        const bool loaded = wmtest::WaitFor(
            [&] {
                if (!pending(window, page).isEmpty()) {
                    doneFor.invalidate();
                    return false;
                }
                if (!doneFor.isValid())
                    doneFor.start();
                return doneFor.elapsed() >= 300;
            },
            30s);
        EXPECT_TRUE(loaded) << name.toStdString() << " still shows " << pending(window, page).toStdString();

        // Drawn: the picture is not blank, and two pictures 100 ms apart
        // agree (a blinking caret aside).
        QImage image = grab(window);
        wmtest::WaitFor(
            [&] {
                wmtest::Pump(100ms);
                QImage next = grab(window);
                const bool steady = changed(image, next) < 0.002 && colours(next) > 20;
                image = std::move(next);
                return steady;
            },
            15s);

        EXPECT_FALSE(image.isNull());
        const QSize expected(int(std::lround(window->frameGeometry().width() * requestedScale())),
                             int(std::lround(window->frameGeometry().height() * requestedScale())));
        EXPECT_EQ(image.size(), expected) << "the picture has other than " << requestedScale()
                                          << " pixels per logical pixel";
        EXPECT_GT(colours(image), 20) << name.toStdString() << " looks blank";
        const QStringList keyed = keyColoured(image);
        EXPECT_TRUE(keyed.isEmpty()) << name.toStdString() << ": " << keyed.size()
                                     << " pixels of the colour key (cyan) show at the edge of a picture or shape: "
                                     << keyed.mid(0, 12).join(QStringLiteral(" ")).toStdString();
        const QImage file =
            saved.isEmpty() ? image : image.copy(QRect(saved.topLeft() * requestedScale(), saved.size() * requestedScale()));
        EXPECT_TRUE(file.save(folder() + u'/' + name + QStringLiteral(".png")));
        return image;
    }
};

TEST_F(ScreenshotsTest, EveryWindow)
{
    // The scheme as the program takes it at start (the run names it).
    const QPalette palette = QApplication::palette();
    const wm::ColourScheme scheme = wm::DesktopColourScheme();
    wm::ApplyColourScheme(scheme);
    const bool dark = scheme == wm::ColourScheme::Dark;
    struct LightAgain {
        QPalette palette;
        ~LightAgain()
        {
            wm::SetDarkColours(false);
            QApplication::setPalette(palette);
        }
    } lightAgain{palette};

    // The real speech engine, as the program has it: the speech panel shows its voices and values.
    wm::Program program{wm::EspeakEngineFactory()};
    wm::Main(program.windows(), false);

    const QStringList names{"frmmain", "lookup",        "Form1",      "howtouse",   "Translator",
                            "tts",     "wordsoftheday", "flashcards", "NewsReader", "wordgame"};
    for (const QString& name : names) {
        QWidget* window = program.Window(name);
        ASSERT_NE(window, nullptr) << "no window " << name.toStdString();
        // Words of the day loads its page half a second after it opens.
        const QImage image =
            shoot(window, name, {}, name == QLatin1String("wordsoftheday") ? wm::wordsoftheday::PageAddress() : QString());
        // The window and its page follow the scheme: mostly dark or light.
        const double lightness = meanLightness(image);
        if (dark)
            EXPECT_LT(lightness, 100) << name.toStdString() << " is not dark";
        else
            EXPECT_GT(lightness, 150) << name.toStdString() << " is not light";
        window->hide();
    }
    wm::frmAbout about;
    const QImage image = shoot(&about, QStringLiteral("frmAbout"));
    EXPECT_EQ(meanLightness(image) < 100, dark) << "the about box is not " << (dark ? "dark" : "light");
}

TEST_F(ScreenshotsTest, PickMenu)
{
    wm::Balloon balloon([](const QString&) { return QStringLiteral("0"); }, [](const QString&, const QString&) {},
                        [](const QString&) {});
    balloon.Load();
    // The file holds the panel; the rest of the window is see-through.
    const QImage image =
        shoot(&balloon, QStringLiteral("pickmenu"), QRect(0, 0, wm::PickMenuArt::kWidth, wm::PickMenuArt::kHeight));
    // The artwork: the title's red and the frame's grey are there.
    ASSERT_FALSE(image.isNull());
    bool title = false;
    for (int y = 0; y < image.height() && !title; ++y)
        for (int x = 0; x < image.width() && !title; ++x)
            title = QColor(image.pixel(x, y)) == wm::PickMenuArt::kTitle;
    EXPECT_TRUE(title) << "the pick menu's title colour is missing";
}

TEST_F(ScreenshotsTest, PickMenuWithTheWordsOfACopiedSentence)
{
    wm::Balloon balloon(
        [](const QString& key) {
            return key == QLatin1String("words")
                       ? QStringLiteral("The ship left harbour at dawn while gulls circled overhead")
                       : QStringLiteral("0");
        },
        [](const QString&, const QString&) {}, [](const QString&) {});
    balloon.Load();
    ASSERT_FALSE(balloon.words().isEmpty());
    // The panel and the words' panel under it.
    const QWidget* last = balloon.wordEntry(int(balloon.words().size()) - 1);
    shoot(&balloon, QStringLiteral("pickmenu-words"), QRect(0, 0, wm::PickMenuArt::kWidth, last->geometry().bottom() + 7));
}

}  // namespace
