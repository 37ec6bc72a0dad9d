// The road of a hotkey look-up on a desktop with a window manager: another
// program's window that takes clicks (and so the pointer grab), keyboard
// layouts where the key labelled C is not the US C key, the real pick menu
// program and the answer in the main window.
#include "CloseProgram.h"
#include "EspeakEngine.h"
#include "Form1.h"
#include "LookupAddress.h"
#include "MakeSiteResponder.h"
#include "MessageBoxes.h"
#include "Program.h"
#include "Settings.h"
#include "SiteScheme.h"
#include "SpeechMessage.h"
#include "Startup.h"
#include "TestSupport.h"
#include "WebView.h"
#include "lookup.h"
#include "platform/x11/X11Windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

const QString kPickMenu = QStringLiteral("HotkeyBalloon");
const QString kForeignTitle = QStringLiteral("wordmere foreign window");

int xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void pump(std::chrono::milliseconds time)
{
    wmtest::WaitFor([] { return false; }, time);
}

bool viewable(const QString& title, QRect* geometry = nullptr)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    bool shown = false;
    for (const auto& w : wm::x11::FindWindowsByTitle(title)) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, w.id, &a) && a.map_state == IsViewable) {
            shown = true;
            if (geometry) {
                Window child = 0;
                int x = 0, y = 0;
                XTranslateCoordinates(d, w.id, a.root, 0, 0, &x, &y, &child);
                *geometry = QRect(x, y, a.width, a.height);
            }
        }
    }
    XCloseDisplay(d);
    return shown;
}

bool pickMenuGone()
{
    return wmtest::WaitFor([] { return wm::x11::FindWindowsByTitle(kPickMenu).isEmpty(); }, 5s);
}

class DesktopHotkeyRoad : public testing::Test {
protected:
    void SetUp() override
    {
        wmtest::ClearProgramSettings();
        wm::InstallSiteResponder(wm::site::MakeSiteResponder());
        wm::SetMessageBoxHandler([](QMessageBox::Icon, const QString&, QMessageBox::StandardButtons) {
            return QMessageBox::Ok;
        });
        wm::SetMessageHandler([](const QString&, wm::MessageIcon) {});
        wm::WriteIni("ayarlar", "donotshowstartup", "1");
        wm::WriteIni("ayarlar", "fromlng", "0");
        wm::WriteIni("ayarlar", "tolng", "1");
        xdotool({"mousemove", "5", "900"});
        program = std::make_unique<wm::Program>(wm::EspeakEngineFactory());
        wm::Main(program->windows(), false);
        form1 = program->form1();
        auto* popup = static_cast<wm::lookup*>(program->Window(wm::WindowName::lookup));
        wm::WebView* view = popup->WebBrowser1();
        ASSERT_TRUE(wmtest::WaitFor([&] {
            return view->LocationURL().contains(QLatin1String("searchbox.aspx")) && !view->page()->isLoading();
        }, 20s)) << view->LocationURL().toStdString();
        wm::WebView* result = form1->WebBrowser1();
        ASSERT_TRUE(wmtest::WaitFor([&] {
            return result->LocationURL() == wm::Form1::FirstResultAddress() && !result->page()->isLoading();
        }, 20s));
        pump(300ms);
    }
    void TearDown() override
    {
        clipboardOwner.kill();
        clipboardOwner.waitForFinished(5000);
        foreign.kill();
        foreign.waitForFinished(5000);
        xdotool({"keyup", "Control_L"});
        wm::CloseProgram(kPickMenu);
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QProcess::execute(QStringLiteral("setxkbmap"), {"us"});
        wm::SetMessageBoxHandler({});
        wm::SetMessageHandler({});
        wmtest::ClearProgramSettings();
    }

    void copyToClipboard(const QString& text)
    {
        clipboardOwner.kill();
        clipboardOwner.waitForFinished(5000);
        clipboardOwner.start(QStringLiteral("xclip"), {"-quiet", "-i", "-selection", "clipboard"});
        clipboardOwner.write(text.toUtf8());
        clipboardOwner.closeWriteChannel();
        pump(300ms);
    }
    void setLayout(const QStringList& args)
    {
        ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), args), 0) << args.join(u' ').toStdString();
        pump(300ms);
    }

    // Left Ctrl held and the key that types `letter` in the active layout
    // pressed twice (xdotool finds the key by its symbol).
    void ctrlTwice(const QString& letter)
    {
        xdotool({"keydown", "Control_L"});
        xdotool({"key", letter});
        pump(150ms);
        xdotool({"key", letter});
        pump(150ms);
        xdotool({"keyup", "Control_L"});
    }

    QRect waitForPickMenu(bool expectShown = true)
    {
        QRect at;
        const bool shown = wmtest::WaitFor([&] { return viewable(kPickMenu, &at); }, expectShown ? 15s : 2s);
        EXPECT_EQ(shown, expectShown);
        return at;
    }

    // Another program's window, which takes button presses.
    QString startForeignWindow()
    {
        foreign.setProgram(wmtest::ProgramPath(QStringLiteral("wordmere-test-foreign-window")));
        foreign.setArguments({"--title", kForeignTitle});
        foreign.start();
        QString id;
        wmtest::WaitFor([&] {
            while (foreign.canReadLine()) {
                const QByteArray line = foreign.readLine();
                if (line.startsWith("ready "))
                    id = QString::fromUtf8(line.mid(6)).trimmed();
            }
            return !id.isEmpty() || foreign.state() == QProcess::NotRunning;
        }, 10s);
        return id;
    }

    QString resultBody()
    {
        std::optional<QString> text;
        form1->WebBrowser1()->RunScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                        [&](const QVariant& v) { text = v.toString(); });
        wmtest::WaitFor([&] { return text.has_value(); });
        return text.value_or(QString());
    }

    QProcess clipboardOwner;
    QProcess foreign;
    std::unique_ptr<wm::Program> program;
    wm::Form1* form1 = nullptr;
};

// On Turkish-F and Dvorak keyboards the key labelled C is another US key;
// copying with it twice brings the pick menu, the key labelled V does not.
TEST_F(DesktopHotkeyRoad, TheKeyLabelledCCopiesInEveryLayout)
{
    const QStringList layouts[] = {{"tr", "-variant", "f"}, {"us", "-variant", "dvorak"}};
    copyToClipboard(QStringLiteral("peace"));
    for (const QStringList& layout : layouts) {
        SCOPED_TRACE(layout.join(u' ').toStdString());
        setLayout(layout);
        ctrlTwice(QStringLiteral("c"));
        waitForPickMenu();
        xdotool({"key", "Escape"});
        EXPECT_TRUE(pickMenuGone());

        ctrlTwice(QStringLiteral("v"));
        waitForPickMenu(false);
        xdotool({"key", "Escape"});
        EXPECT_TRUE(pickMenuGone());
    }
}

TEST_F(DesktopHotkeyRoad, ReleaseOverAnotherProgramsWindowClosesThePickMenu)
{
    const QString window = startForeignWindow();
    ASSERT_FALSE(window.isEmpty()) << foreign.readAllStandardError().toStdString();
    copyToClipboard(QStringLiteral("peace"));
    ctrlTwice(QStringLiteral("c"));
    waitForPickMenu();
    ASSERT_EQ(xdotool({"mousemove", "--window", window, "40", "40", "click", "1"}), 0);
    EXPECT_TRUE(pickMenuGone());
    EXPECT_FALSE(form1->isVisible());

    // A choice made after that click reaches the main window.
    ctrlTwice(QStringLiteral("c"));
    const QRect menu = waitForPickMenu();
    ASSERT_TRUE(menu.isValid());
    xdotool({"mousemove", QString::number(menu.x() + 60), QString::number(menu.y() + 42), "click", "1"});
    const QString expected = wm::BuildLookupAddress(QStringLiteral("peace"), QStringLiteral("en"), QStringLiteral("tr"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return form1->isVisible() && form1->WebBrowser1()->LocationURL() == expected; }, 15s))
        << form1->WebBrowser1()->LocationURL().toStdString();
    EXPECT_TRUE(wmtest::WaitFor([&] { return resultBody().contains(QStringLiteral("barış")); }, 10s));
    EXPECT_TRUE(pickMenuGone());
}

}  // namespace
