/*
 * A white, fixed-width about dialog that deletes itself when closed. Its grid holds an icon, the
 * name, the version built from the build's numbers, a description and three clickable links that
 * open in the desktop's browser. Below them come a disclaimer and the OK and System Info buttons.
 * Placement takes two steps. On the first show the dialog is sized and centred on its owner's
 * screen, or on the primary screen. On the first move after the window manager adds a frame, it is
 * centred again with the frame counted. System Info starts the first system monitor program it can
 * find and start, or else reports that none is available.
 */
#include "windows/frmAbout.h"

#include "assets/Artwork.h"
#include "core/BuildConfig.h"
#include "core/Sites.h"
#include "ui/Browser.h"
#include "ui/ClickLabel.h"
#include "ui/Colour.h"
#include "ui/Fonts.h"
#include "ui/MessageBoxes.h"
#include "ui/ScreenFit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace wm {

namespace {

// The project has no mailbox: its issue tracker is where its developers are
// reached (the build names it, beside the package's home page).
const QString kIssues = QStringLiteral(WORDMERE_ISSUES_ADDRESS);

// A blue label with a hand cursor, reading the caption, four spaces and the shown text. A click
// opens `address`, which may differ from the shown text; the site links add a trailing slash.
ClickLabel* linkLabel(const QString& caption, const QString& shown, const QString& address, QWidget* parent)
{
    auto* label = new ClickLabel(caption + QStringLiteral("    ") + shown, parent);
    label->setFont(DesignFont(QStringLiteral("Verdana"), 9));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ResolveColour(RGBColour(0, 0, 255)));
    label->setPalette(p);
    label->setCursor(HandCursor());
    // The lambda captures `address` by value, so the label keeps its own copy after the caller's
    // strings are gone.
    QObject::connect(label, &ClickLabel::clicked, label, [address] { OpenInBrowser(address); });
    return label;
}

}  // namespace

QString frmAbout::VersionText()
{
    // Each arg fills the lowest remaining place marker, so the order of the calls gives major,
    // minor, patch.
    return QStringLiteral("Version %1.%2.%3")
        .arg(WORDMERE_VERSION_MAJOR)
        .arg(WORDMERE_VERSION_MINOR)
        .arg(WORDMERE_VERSION_PATCH);
}

QString frmAbout::DisclaimerText()
{
    return QStringLiteral("This free software is provided by the Wordmere developers, may be freely distributed "
                          "and is provided as is without any guarantees or warranty, ") +
           QStringLiteral("the author is not responsible for any damage or losses of any kind caused by the use or "
                          "misuse of the program.") +
           QStringLiteral("\n\nWordmere is free software made by its developers for learners of English and Turkish.");
}

QStringList frmAbout::SystemInfoPrograms()
{
    return {QStringLiteral("hardinfo"),           QStringLiteral("gnome-system-monitor"),
            QStringLiteral("ksysguard"),          QStringLiteral("plasma-systemmonitor"),
            QStringLiteral("xfce4-taskmanager"),  QStringLiteral("lxtask"),
            QStringLiteral("mate-system-monitor")};
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Wordmere"));
    // Turns off the context help button Qt can add to a dialog's title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Without auto-fill, the palette's white window colour would not be painted behind the
    // children.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, ResolveColour(kWhite));
    setPalette(white);

    auto* icon = new QLabel(this);
    icon->setPixmap(Art(QStringLiteral("wordmere"), QSize(48, 48)));
    auto* title = new QLabel(QStringLiteral("Wordmere"), this);
    title->setFont(DesignFont(QStringLiteral("Arial"), 14, true));
    version_ = new QLabel(VersionText(), this);
    auto* description = new QLabel(QStringLiteral("Wordmere, Multilingual Translator, Dictionary, Text to speech"), this);
    description->setWordWrap(true);
    auto* disclaimer = new QLabel(DisclaimerText(), this);
    disclaimer->setWordWrap(true);
    disclaimer->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8));

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    // Being the default button, OK is pressed by Enter anywhere in the dialog.
    ok->setDefault(true);
    auto* sysInfo = buttons->addButton(QStringLiteral("&System Info..."), QDialogButtonBox::ActionRole);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo, &QPushButton::clicked, this, &frmAbout::SystemInfo);

    auto* layout = new QGridLayout(this);
    // The icon spans the title, version and description rows in column 0, top-aligned. The
    // disclaimer and the button row span both columns.
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(title, 0, 1);
    layout->addWidget(version_, 1, 1);
    layout->addWidget(description, 2, 1);
    layout->addWidget(linkLabel(QStringLiteral("Web:"), HomeSite(), HomeSite() + QStringLiteral("/"), this), 3, 1);
    layout->addWidget(linkLabel(QStringLiteral("Web:"), CatalogSite(), CatalogSite() + QStringLiteral("/"), this), 4, 1);
    layout->addWidget(linkLabel(QStringLiteral("Issues:"), kIssues, kIssues, this), 5, 1);
    layout->addWidget(disclaimer, 6, 0, 1, 2);
    layout->addWidget(buttons, 7, 0, 1, 2);
    // Only the width is fixed. The height follows the layout and is set by adjustSize on the first
    // show.
    setFixedWidth(480);
}

QPoint frmAbout::CentredOn(const QRect& screen, QSize window)
{
    // Example: a 1920 x 1080 screen at (0, 0) and a 480 x 300 window give (720, 390). Odd
    // leftovers round toward zero, and a window larger than the screen gets a negative offset.
    return screen.topLeft() + QPoint((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
}

void frmAbout::showEvent(QShowEvent* event)
{
    // Centred on the screen, not on its owner: the main window that owns it
    // is usually hidden.
    if (!placed_) {
        // Set first, so this runs on the first show only, not again after a hide and show.
        placed_ = true;
        // Sized before centring, so the size centred is the laid-out one.
        adjustSize();
        centre();
    }
    QDialog::showEvent(event);
}

void frmAbout::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // The window manager's frame is known only once it has taken the window:
    // centre the framed window once more then.
    if (placed_ && !framed_ && isVisible() && frameGeometry().size() != size()) {
        // Set before centre, because its move raises another moveEvent, which must not centre
        // again.
        framed_ = true;
        centre();
    }
}

void frmAbout::centre()
{
    // With no owner the primary screen is used. With no screen at all, the dialog stays where it
    // is.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centred on the whole screen, then kept within its free area (clear of
    // the desktop's panels).
    const QSize size = frameGeometry().size();
    // The frame size is used. Before a frame exists it equals the client size, which is why
    // moveEvent centres once more.
    const QPoint at = FitOnScreen(QRect(CentredOn(screen->geometry(), size), size), screen->availableGeometry()).topLeft();
    // No move when the dialog is already in place.
    if (frameGeometry().topLeft() != at)
        move(at);
}

void frmAbout::SystemInfo()
{
    // Tried in the listed order; the first one that is found and starts ends the search.
    for (const QString& name : SystemInfoPrograms()) {
        const QString path = QStandardPaths::findExecutable(name);
        // A program that is found but fails to start lets the next one be tried.
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return;
    }
    // Reached only when no listed program could be started.
    ShowMessageBox(this, QMessageBox::Information, QStringLiteral("System Information Is Unavailable At This Time"));
}

}  // namespace wm
