// Writes a screenshot of every window of the program into the build folder
// (screenshots/), so a person can look at them; checks that each window
// really drew something.
#include "Form1.h"
#include "Program.h"
#include "ProgramDriver.h"
#include "Settings.h"
#include "SiteScheme.h"
#include "SpeechMessage.h"
#include "Startup.h"
#include "TestSupport.h"
#include "WebView.h"
#include "frmAbout.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <gtest/gtest.h>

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

QImage shoot(QWidget* window)
{
    window->show();
    window->raise();
    wmtest::WaitFor([] { return false; }, 1500ms);
    const QRect r = window->frameGeometry();
    return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

TEST(Screenshots, EveryWindow)
{
    wmtest::StartQuietProgram();
    wm::WriteIni("ayarlar", "donotshowstartup", "1");
    const QString folder = QStringLiteral(WM_SCREENSHOT_DIR);
    QDir().mkpath(folder);

    wm::Program program{wm::SpeechEngineFactory()};
    wm::Main(program.windows(), false);
    // Pages need their first loads.
    wm::WebView* result = program.form1()->WebBrowser1();
    wmtest::WaitFor([&] { return result->LocationURL().contains(QLatin1String("peace")) && !result->page()->isLoading(); },
                    20s);

    const QStringList names{"frmmain", "lookup", "Form1", "howtouse", "Translator", "tts", "wordsoftheday",
                            "flashcards", "NewsReader", "wordgame"};
    for (const QString& name : names) {
        QWidget* window = program.Window(name);
        if (!window)
            continue;
        const QImage image = shoot(window);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_GT(colours(image), 20) << name.toStdString() << " looks blank";
        EXPECT_TRUE(image.save(folder + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
        window->hide();
    }
    wm::frmAbout about;
    const QImage aboutImage = shoot(&about);
    EXPECT_GT(colours(aboutImage), 20);
    aboutImage.save(folder + QStringLiteral("/frmAbout.png"));

    wmtest::EndQuietProgram();
}

}  // namespace
