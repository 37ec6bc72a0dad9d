#include "windows/howtouse.h"

#include "assets/Artwork.h"
#include "core/SettingsKeys.h"
#include "core/Sites.h"
#include "ui/AppShell.h"
#include "ui/Browser.h"
#include "ui/Fonts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>

namespace wm {

QString howtouse::OnlineHelpAddress()
{
    return HomeSite() + QStringLiteral("/en/products/wordmere/wordmere.aspx");
}

howtouse::howtouse(AppShell& shell, QWidget* parent)
    : BorderlessWindow(QStringLiteral("How to use?"), QSize(650, 480), QStringLiteral("bg-howtouse"), parent), shell_(shell)
{
    setCentreOnFirstShow(true);
    setAttribute(Qt::WA_DeleteOnClose);
    TitleBarDesign bar;
    bar.text = QStringLiteral("How to use? / Nasil Kullanilir?");
    bar.icon = QRect(150, 60, 330, 330);
    bar.minimise.reset();
    bar.close = QRect(9420, 90, 210, 210);
    bar.closeAction = TitleBarDesign::CloseAction::Close;
    AddTitleBar(bar);

    check_ = new QCheckBox(QStringLiteral("Don't show on start up / Baslangicta gosterme"), this);
    check_->setObjectName(QStringLiteral("Check1"));
    // Designed 3675 twips wide: in the dialog font's stand-in the caption
    // fills the box beside the tick to the last pixel. 90 twips more, into
    // the free space before "Continue / Devam", give the text its margin.
    PlaceTwips(check_, 210, 6630, 3765, 225);
    check_->setCursor(HandCursor());
    check_->setChecked(SettingsKeys::kDoNotShowStartup.Get() == CheckBoxState::Ticked);
    QPalette checkColours = check_->palette();
    checkColours.setColor(QPalette::WindowText, ResolveColour(RGBColour(255, 0, 0)));
    checkColours.setColor(QPalette::Window, ResolveColour(kWhite));
    check_->setAutoFillBackground(true);
    check_->setPalette(checkColours);
    connect(check_, &QCheckBox::toggled, this,
            [](bool on) { SettingsKeys::kDoNotShowStartup.Set(on ? CheckBoxState::Ticked : CheckBoxState::Unticked); });

    continue_ = new QPushButton(QStringLiteral("Continue / Devam"), this);
    continue_->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    PlaceTwips(continue_, 4050, 6540, 2145, 375);
    connect(continue_, &QPushButton::clicked, this, &howtouse::Continue);

    auto* link = AddLabel(QStringLiteral("Online Help / online yardim"), 6630, 6630, -1, -1,
                          DesignFont(QStringLiteral("Verdana"), 9), RGBColour(0, 0, 255));
    link->setToolTip(QStringLiteral("Click to open online help / online yardim icin tiklayiniz."));
    link->setCursor(HandCursor());
    connect(link, &ClickLabel::clicked, this, [] { OpenInBrowser(OnlineHelpAddress()); });

    // The instructions are the background picture; a screen reader reads
    // its text, the keyboard's way to the search bar among it.
    setAccessibleDescription(QStringLiteral(
        "Look up any word on your desktop. 1. Select a word in any program. 2. Hold the left Ctrl key and press C "
        "twice. 3. Choose: look up, translate or speak. 4. Press left Ctrl twice to open the search bar. Wordmere "
        "keeps running in the tray: click its icon for the dictionary, right-click it for the menu."));

    // Topmost from the start; whoever opens the window shows it.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void howtouse::closeEvent(QCloseEvent* event)
{
    // The close picture, Alt+F4 and the desktop's close all unload the
    // window alike.
    BorderlessWindow::closeEvent(event);
    if (event->isAccepted() && !unloaded_) {
        unloaded_ = true;
        emit unloaded();
    }
}

void howtouse::DisableContinue()
{
    continue_->setEnabled(false);
}

void howtouse::Continue()
{
    hide();
    shell_.LoadMainWindows();
}

}  // namespace wm
