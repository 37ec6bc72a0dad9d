// The road of a hotkey look-up on a desktop with a window manager: another
// program's window that takes clicks (and so the pointer grab), keyboard
// layouts where the key labelled C is not the US C key, the real pick menu
// program and the answer in the main window.
#include "HotkeyRoadFixture.h"
#include "dictionary/LookupAddress.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QString kForeignTitle = QStringLiteral("wordmere foreign window");

class DesktopHotkeyRoad : public HotkeyRoadFixture {
protected:
    DesktopHotkeyRoad() : HotkeyRoadFixture(QPoint(5, 900)) {}

    void TearDown() override
    {
        foreign.kill();
        foreign.waitForFinished(5000);
        HotkeyRoadFixture::TearDown();
        QProcess::execute(QStringLiteral("setxkbmap"), {"us"});
    }

    void setLayout(const QStringList& args)
    {
        ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), args), 0) << args.join(u' ').toStdString();
        pump(300ms);
    }

    // Another program's window, which takes button presses.
    QString startForeignWindow()
    {
        foreign.setProgram(wmtest::ProgramPath(QStringLiteral("wordmere-test-foreign-window")));
        foreign.setArguments({"--title", kForeignTitle});
        foreign.start();
        QString id;
        wmtest::WaitFor(
            [&] {
                while (foreign.canReadLine()) {
                    const QByteArray line = foreign.readLine();
                    if (line.startsWith("ready "))
                        id = QString::fromUtf8(line.mid(6)).trimmed();
                }
                return !id.isEmpty() || foreign.state() == QProcess::NotRunning;
            },
            10s);
        return id;
    }

    QProcess foreign;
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
        wmtest::Xdotool({"key", "Escape"});
        EXPECT_TRUE(pickMenuGone());

        ctrlTwice(QStringLiteral("v"));
        waitForPickMenu(false);
        wmtest::Xdotool({"key", "Escape"});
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
    ASSERT_TRUE(wmtest::RunTool(QStringLiteral("xdotool"), {"mousemove", "--window", window, "40", "40", "click", "1"}));
    EXPECT_TRUE(pickMenuGone());
    EXPECT_FALSE(form1->isVisible());

    // A choice made after that click reaches the main window.
    ctrlTwice(QStringLiteral("c"));
    const QRect menu = waitForPickMenu();
    ASSERT_TRUE(menu.isValid());
    click(menu, 60, 42);
    const QString expected = wm::BuildLookupAddress(QStringLiteral("peace"), QStringLiteral("en"), QStringLiteral("tr"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return form1->isVisible() && form1->WebBrowser1()->LocationURL() == expected; }, 15s))
        << form1->WebBrowser1()->LocationURL().toStdString();
    EXPECT_TRUE(wmtest::WaitFor([&] { return resultBody().contains(QStringLiteral("barış")); }, 10s));
    EXPECT_TRUE(pickMenuGone());
}

// The search bar comes up with its last word selected: what the user types
// replaces it.
TEST_F(DesktopHotkeyRoad, TheSearchBarSelectsItsWordSoTypingReplacesIt)
{
    wm::WebView* search = popup->WebBrowser1();
    search->SetElementValue(QStringLiteral("txtSearch"), QStringLiteral("children"));
    wmtest::Xdotool({"key", "--delay", "80", "Control_L", "Control_L"});
    ASSERT_TRUE(wmtest::WaitFor([&] { return popup->isVisible() && popup->isActiveWindow(); }, 10s));
    // Once shown, a second double tap finds the word selected all the same.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        pump(300ms);
        wmtest::Xdotool({"type", "--delay", "40", "house"});
        std::optional<QString> value;
        EXPECT_TRUE(wmtest::WaitFor(
            [&] {
                search->ElementValue(QStringLiteral("txtSearch"), [&](const std::optional<QString>& v) { value = v; });
                pump(50ms);
                return value == QStringLiteral("house");
            },
            5s))
            << (value ? value->toStdString() : std::string("(none)"));
        form1->show();
        form1->activateWindow();
        ASSERT_TRUE(wmtest::WaitFor([&] { return !popup->isActiveWindow(); }, 5s));
        wmtest::Xdotool({"key", "--delay", "80", "Control_L", "Control_L"});
        ASSERT_TRUE(wmtest::WaitFor([&] { return popup->isActiveWindow(); }, 10s));
    }
}

}  // namespace
