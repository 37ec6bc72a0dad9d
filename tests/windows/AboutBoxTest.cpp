// The about dialog on the test bed's desktop (icewm): centred on the screen
// although its owner, the main window, is hidden.
#include "TestSupport.h"
#include "core/BuildConfig.h"
#include "windows/frmAbout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(AboutBox, ShowsTheBuildsVersion)
{
    wm::frmAbout about;
    EXPECT_EQ(about.lblVersion()->text(), QStringLiteral("Version ") + QStringLiteral(WORDMERE_VERSION));
    EXPECT_EQ(wm::frmAbout::VersionText(), QStringLiteral("Version 1.6.0"));
}

TEST(AboutBox, NamesTheProjectsIssueTrackerAndNoPlaceholderAddress)
{
    wm::frmAbout about;
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Issues:    https://github.com/wordmere/wordmere/issues")))
        << texts.join(u'|').toStdString();
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains(QStringLiteral("example.org")) || text.contains(QStringLiteral("example.com")))
            << text.toStdString();
        EXPECT_FALSE(text.startsWith(QStringLiteral("E-Mail:"))) << text.toStdString();
    }
}

TEST(AboutBox, CentredOnTheScreen)
{
    EXPECT_EQ(wm::frmAbout::CentredOn(QRect(0, 0, 1280, 1024), QSize(480, 300)), QPoint(400, 362));
    EXPECT_EQ(wm::frmAbout::CentredOn(QRect(1280, 0, 1920, 1080), QSize(481, 301)), QPoint(1999, 389));
}

TEST(AboutBox, IsCentredOnTheDesktopWhileItsOwnerIsHidden)
{
    // The owner as the main window is: created, placed off centre, hidden.
    QWidget owner;
    owner.setGeometry(20, 30, 610, 500);
    owner.winId();
    wm::frmAbout about(&owner);
    about.setAttribute(Qt::WA_DeleteOnClose, false);
    about.setModal(true);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window manager adds its frame; the frame is what is centred.
    QRect frame;
    const bool centred = wmtest::WaitFor(
        [&] {
            frame = about.frameGeometry();
            return std::abs(frame.center().x() - screen.center().x()) <= 1 &&
                   std::abs(frame.center().y() - screen.center().y()) <= 1;
        },
        3s);
    EXPECT_TRUE(centred) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_FALSE(owner.isVisible());
}

}  // namespace
