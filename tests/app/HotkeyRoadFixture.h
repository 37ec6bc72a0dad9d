#pragma once

// The running program in this process with the real pick menu program, for
// the hotkey road tests: text copied in another X client, left Ctrl + C + C
// typed with xdotool, the pick menu found on the display.
#include "DesktopDriver.h"
#include "ProgramDriver.h"
#include "TestSupport.h"
#include "WindowTitles.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "core/CloseProgram.h"
#include "core/Settings.h"
#include "platform/espeak/EspeakEngine.h"
#include "platform/x11/X11Windows.h"
#include "ui/WebView.h"
#include "windows/Form1.h"
#include "windows/lookup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPoint>
#include <gtest/gtest.h>

#include <memory>

using wmtest::titles::kPickMenu;

class HotkeyRoadFixture : public testing::Test {
protected:
    // The pointer is moved to `pointerAtStart`, out of the pick menu's way.
    explicit HotkeyRoadFixture(QPoint pointerAtStart) : pointerAtStart_(pointerAtStart) {}

    void SetUp() override
    {
        using namespace std::chrono_literals;
        wmtest::StartQuietProgram();
        wm::WriteIni("ayarlar", "donotshowstartup", "1");
        wm::WriteIni("ayarlar", "fromlng", "0");
        wm::WriteIni("ayarlar", "tolng", "1");
        wmtest::Xdotool({"mousemove", QString::number(pointerAtStart_.x()), QString::number(pointerAtStart_.y())});
        program = std::make_unique<wm::Program>(wm::EspeakEngineFactory());
        wm::Main(program->windows(), false);
        form1 = program->form1();
        popup = static_cast<wm::lookup*>(program->Window(wm::WindowName::lookup));
        // The pop-up dictionary's page must be there before a look-up.
        wm::WebView* view = popup->WebBrowser1();
        ASSERT_TRUE(wmtest::WaitFor(
            [&] { return view->LocationURL().contains(QLatin1String("searchbox.aspx")) && !view->page()->isLoading(); },
            20s))
            << view->LocationURL().toStdString();
        // The main window's first page (two seconds after the start) must not
        // replace a look-up's answer.
        wm::WebView* result = form1->WebBrowser1();
        ASSERT_TRUE(wmtest::WaitFor(
            [&] { return result->LocationURL() == wm::Form1::FirstResultAddress() && !result->page()->isLoading(); }, 20s));
        pump(std::chrono::milliseconds(300));
    }
    void TearDown() override
    {
        clipboard.stop();
        wmtest::Xdotool({"keyup", "Control_L"});
        wm::x11::X11DesktopWindows desktop;
        wm::CloseProgram(desktop, kPickMenu);
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wmtest::EndQuietProgram();
    }

    void pump(std::chrono::milliseconds time) { wmtest::Pump(time); }

    // Another X client owns the clipboard with `text`.
    void copyToClipboard(const QString& text) { clipboard.own(text); }

    // Left Ctrl + the key that types `letter`, twice (wmtest::CtrlTwice).
    void ctrlTwice(const QString& letter = QStringLiteral("c"), bool releaseBetween = false)
    {
        wmtest::CtrlTwice(letter, releaseBetween);
    }

    // Waits for the pick menu to show (15 s) or, when `expectShown` is false,
    // checks that it does not show within 2 s; its place on the screen.
    QRect waitForPickMenu(bool expectShown = true)
    {
        using namespace std::chrono_literals;
        QRect at;
        const bool shown = wmtest::WaitFor([&] { return wmtest::Viewable(kPickMenu, &at); }, expectShown ? 15s : 2s);
        EXPECT_EQ(shown, expectShown);
        return at;
    }
    bool pickMenuGone()
    {
        using namespace std::chrono_literals;
        return wmtest::WaitFor([] { return wm::x11::FindWindowsByTitle(kPickMenu).isEmpty(); }, 5s);
    }
    void click(const QRect& menu, int x, int y)
    {
        wmtest::Xdotool({"mousemove", QString::number(menu.x() + x), QString::number(menu.y() + y), "click", "1"});
    }
    QString resultBody() { return wmtest::BodyText(form1->WebBrowser1()); }

    wmtest::ClipboardOwner clipboard;
    std::unique_ptr<wm::Program> program;
    wm::Form1* form1 = nullptr;
    wm::lookup* popup = nullptr;

private:
    QPoint pointerAtStart_;
};
