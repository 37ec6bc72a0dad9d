/*
 * Builds the small pop-up dictionary bar and keeps its place, its stay-on-top choice and its
 * language lists in the settings. Placement turns the saved left and top, stored in twips, into a
 * pixel position kept on the screen and above the taskbar; SavePosition writes them back after a
 * drag. The bar's page is a web search box: beforeNavigate hands each address to
 * InterceptSearchSubmit, which reads the chosen languages and sends results to the shell through
 * host_. The constructor creates every control before its "load steps", and host_ is filled before
 * the page is opened, so an early submit already finds its callbacks.
 */
#include "windows/lookup.h"

#include "assets/Artwork.h"
#include "controls/FlatControl.h"
#include "core/SettingsKeys.h"
#include "core/Sites.h"
#include "dictionary/LanguageSelection.h"
#include "ui/AppShell.h"
#include "ui/DragByLabel.h"
#include "ui/Fonts.h"
#include "ui/LoadingIndicator.h"
#include "ui/Twips.h"
#include "ui/WebView.h"
#include "ui/WindowHelpers.h"
#include "windows/PageStart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>

namespace wm {

namespace {

// One colour serves as the text of both language lists and the border of both their frames.
constexpr OleColor kListColour = RGBColour(0, 158, 198);

// Setting all three text roles colours the text whether the widget paints it as a label, as edit
// text or as button text, as a combo box does.
void colourText(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    widget->setPalette(p);
}

}  // namespace

QString lookup::SearchBoxAddress()
{
    return HomeSite() + QStringLiteral("/en/dictionary/searchbox.aspx");
}

QPoint lookup::Placement(const std::optional<QString>& savedLeft, const std::optional<QString>& savedTop, QSize screen,
                         QSize window, int taskbarHeight)
{
    // An absent text stays absent, so the numeric Placement uses its default for that side.
    const auto number = [](const auto& setting, const std::optional<QString>& text) -> std::optional<long long> {
        if (!text)
            return std::nullopt;
        return setting.Parse(*text);
    };
    return Placement(number(SettingsKeys::kLookupLeft, savedLeft), number(SettingsKeys::kLookupTop, savedTop), screen,
                     window, taskbarHeight);
}

QPoint lookup::Placement(std::optional<long long> savedLeft, std::optional<long long> savedTop, QSize screen, QSize window,
                         int taskbarHeight)
{
    const long long sw = PixelsToTwips(screen.width());
    const long long sh = PixelsToTwips(screen.height());
    const long long ww = PixelsToTwips(window.width());
    const long long wh = PixelsToTwips(window.height());
    const long long defaultLeft = sw - PixelsToTwips(4) - ww;
    const long long defaultTop = sh - PixelsToTwips(taskbarHeight + 4) - wh;
    long long left = savedLeft.value_or(defaultLeft);
    long long top = savedTop.value_or(defaultTop);
    // Clamps keep at least 60 twips on the left and top. With a screen 28800 twips wide and a
    // window 5145 wide, a saved left of 30 becomes 60 and one of 25000 becomes 23595. The upper
    // bound is applied last, so it wins when the two bounds conflict.
    if (left < 60)
        left = 60;
    if (left > sw - ww - 60)
        left = sw - ww - 60;
    if (top < 60)
        top = 60;
    // The bottom limit leaves the taskbar plus 4 pixels free, the same gap the default top uses.
    if (top > sh - wh - PixelsToTwips(taskbarHeight + 4))
        top = sh - wh - PixelsToTwips(taskbarHeight + 4);
    return {TwipsToPixels(double(left)), TwipsToPixels(double(top))};
}

lookup::lookup(AppShell& shell, QWidget* parent)
    : BorderlessWindow(QStringLiteral("Dictionary / Sozluk"), QSize(343, 130), QStringLiteral("bg-lookup"), parent),
      shell_(shell)
{
    setWindowFlag(Qt::Tool, true);  // no taskbar button

    auto* menuPicture = AddPicture(QStringLiteral("menu"), QStringLiteral("Main Menu / Ana Menu "), 90, 90, 450, 300);
    // Red does not read on the dark title band: the label has a white ground.
    auto* menuLabel = AddLabel(QStringLiteral("Menu"), 570, 120, 555, 240, DesignFont(QStringLiteral("Arial"), 9.75, true),
                               RGBColour(255, 0, 0), kWhite);
    menuLabel->setObjectName(QStringLiteral("Label4"));
    menuLabel->setAlignment(Qt::AlignCenter);
    menuLabel->setToolTip(QStringLiteral("Main Menu / Ana Menu "));
    menuLabel->setCursor(HandCursor());
    // Both the picture and the label open the menu on press rather than on click, at the point
    // that opener gives.
    for (ClickLabel* opener : {menuPicture, menuLabel})
        connect(opener, &ClickLabel::pressed, this, [this, opener] { OpenMenu(opener->PopupPoint()); });

    // The title only: the pictures at its right end are the tray window's own.
    TitleBarDesign bar;
    bar.text = QStringLiteral("Dictionary");
    bar.left = 1170;
    bar.width = 3285;
    bar.objectName = QStringLiteral("Label2");
    bar.minimise.reset();
    bar.close.reset();
    // Only a finished drag saves the place, not every step of it.
    drag_ = AddTitleBar(bar).drag;
    connect(drag_, &DragByLabel::settled, this, &lookup::SavePosition);

    // "Hide Me" starts inside the title's white box: it is drawn above the
    // title, dark on a white ground of its own, so the whole text reads.
    auto* hideText = AddLabel(QStringLiteral("Hide Me"), 4110, 90, -1, -1, DesignFont(QStringLiteral("MS Sans Serif"), 8),
                              RGBColour(0, 128, 128), kWhite);
    hideText->setObjectName(QStringLiteral("Label6"));
    hideText->setAlignment(Qt::AlignCenter);
    hideText->setContentsMargins(2, 0, 2, 0);
    hideText->adjustSize();
    hideText->setFixedHeight(TwipsToPixels(300));  // the title's height, the text centred in it
    hideText->raise();
    auto* hidePicture = AddPicture(QStringLiteral("hide"), QStringLiteral("Minimize to tray"), 4800, 90, 255, 180);
    auto* closePicture = AddPicture(QStringLiteral("close"), QStringLiteral("Close"), 5220, 60, 210, 210);
    // Both pictures only hide the bar; the window and its page stay loaded for the next show.
    for (ClickLabel* hider : {hidePicture, closePicture})
        connect(hider, &ClickLabel::clicked, this, &QWidget::hide);
    // Escape acts as the close picture does and hides the bar.
    setEscapeAction(closePicture);

    frame_ = new FlatControl(this);
    frame_->setBorderColor(kWhite);
    PlaceTwips(frame_, 150, 450, 4875, 645);
    view_ = new WebView(frame_);
    frame_->UpdateLayout();

    loading_ = new LoadingIndicator(this, 250);
    // The indicator sits at the page frame's top-left corner and covers part of it until the page
    // has loaded.
    PlaceTwips(loading_, 150, 450, 1515, 315);

    auto* sourceFrame = new FlatControl(this);
    source_ = new QComboBox(sourceFrame);
    PlaceTwips(sourceFrame, 240, 1200, 1965, 285);
    auto* swap = AddLabel(QStringLiteral("<<  >>"), 2340, 1230, -1, -1, DesignFont(QStringLiteral("MS Sans Serif"), 10),
                          RGBColour(0, 0, 255));
    swap->setToolTip(QStringLiteral("Swap languages"));
    swap->setAccessibleName(QStringLiteral("Swap languages"));
    swap->setCursor(HandCursor());
    auto* targetFrame = new FlatControl(this);
    target_ = new QComboBox(targetFrame);
    PlaceTwips(targetFrame, 2970, 1200, 1995, 285);
    // What a screen reader calls the two lists (each stands as its frame's combo box).
    source_->setAccessibleName(QStringLiteral("Source language"));
    target_->setAccessibleName(QStringLiteral("Target language"));

    wordsLink_ = AddLabel(QStringLiteral("Words of the Day"), 150, 1680, -1, -1,
                          DesignFont(QStringLiteral("MS Sans Serif"), 8), RGBColour(0, 0, 0));
    helpLink_ = AddLabel(QStringLiteral("Help"), 1620, 1680, -1, -1, DesignFont(QStringLiteral("MS Sans Serif"), 8),
                         RGBColour(0, 0, 0));
    for (ClickLabel* link : {wordsLink_, helpLink_}) {
        link->setCursor(HandCursor());
        connect(link, &ClickLabel::entered, this, [this, link] { setHover(link); });
    }
    connect(wordsLink_, &ClickLabel::clicked, this, [this] { shell_.ShowWindow(WindowName::wordsoftheday); });
    connect(helpLink_, &ClickLabel::clicked, this, [this] { shell_.ShowHelp(AppShell::HelpOrder::ShowThenDisable); });

    auto* reload = AddPicture(QStringLiteral("reload"), QStringLiteral("Refresh / Yeniden yukle"), 3540, 1650, 240, 240);
    connect(reload, &ClickLabel::clicked, this, [this] {
        view_->Refresh();
        view_->Refresh2();
    });

    stayOnTop_ = new QCheckBox(QStringLiteral("Stay on top"), this);
    stayOnTop_->setObjectName(QStringLiteral("Check1"));
    stayOnTop_->setToolTip(QStringLiteral("Stay on top"));
    PlaceTwips(stayOnTop_, 3870, 1680, 1185, 195);

    // Load steps, in order.
    loading_->show();
    loading_->raise();
    const bool onTop = SettingsKeys::kLookupAlwaysOnTop.Get();
    stayOnTop_->setChecked(onTop);
    // The flag is set before the window is first shown; once it is visible, the stay-on-top toggle
    // handler below changes it instead.
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    resize(343, 130);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the bar is not moved and keeps the position it already has.
    if (screen) {
        // An absent key gives the computed default.
        move(Placement(SettingsKeys::kLookupLeft.Find(), SettingsKeys::kLookupTop.Find(), screen->geometry().size(), size(),
                       TaskbarHeight()));
    }
    // The lists are styled before LanguageSelection loads them.
    for (QComboBox* list : {source_, target_}) {
        QFont font = list->font();
        font.setPointSizeF(10);
        list->setFont(font);
        list->setCursor(HandCursor());
        colourText(list, ResolveColour(kListColour));
    }
    sourceFrame->setBorderColor(kListColour);
    targetFrame->setBorderColor(kListColour);
    languages_ = new LanguageSelection(source_, target_, this);
    languages_->Load();
    sourceFrame->UpdateLayout();
    targetFrame->UpdateLayout();
    connect(swap, &ClickLabel::clicked, languages_, &LanguageSelection::SwapLanguages);

    // The callbacks read the languages when a search is intercepted, so a swap or a new choice
    // counts at once.
    host_.sourceCode = [this] { return languages_->SourceCode(); };
    host_.targetCode = [this] { return languages_->TargetCode(); };
    host_.showResult = [this](const QString& address) { shell_.ShowResult(address); };
    connect(view_, &WebView::BeforeNavigate2, this, &lookup::beforeNavigate);
    connect(view_, &WebView::DocumentComplete, this, &lookup::documentComplete);
    // documentComplete ignores about:blank, so the loading indicator stays up until the search
    // page itself has loaded.
    OpenPageAfterBlank(view_, timer1_, &lookup::SearchBoxAddress);
    colourText(stayOnTop_, ResolveColour(RGBColour(255, 0, 0)));
    QPalette white = stayOnTop_->palette();
    white.setColor(QPalette::Window, ResolveColour(kWhite));
    stayOnTop_->setPalette(white);
    stayOnTop_->setAutoFillBackground(true);
    connect(stayOnTop_, &QCheckBox::toggled, this, [this](bool on) {
        SettingsKeys::kLookupAlwaysOnTop.Set(on);
        // Changing window flags on a visible Qt widget hides it, so a visible bar goes through
        // FormOnTop; a hidden one only gets its flag for the next show.
        if (isVisible())
            FormOnTop(this, on);
        else
            setWindowFlag(Qt::WindowStaysOnTopHint, on);
    });
    // Without tracking, moves with no button held would not arrive, and leaving a link for the
    // window's ground would not clear its hover colour.
    setMouseTracking(true);
}

void lookup::beforeNavigate(const QString& address, bool* cancel)
{
    // The indicator shows for every navigation. When InterceptSearchSubmit reports that it took
    // the address, the navigation is cancelled and the indicator is hidden again at once.
    loading_->show();
    if (InterceptSearchSubmit(address, view_, host_)) {
        loading_->hide();
        *cancel = true;
    }
}

void lookup::documentComplete(const QString& address)
{
    // The compare ignores case, so "ABOUT:BLANK" is skipped too.
    if (address.toLower() == QLatin1String("about:blank"))
        return;
    loading_->hide();
    // Runs on each completed page load, after the indicator is hidden.
    RestoreDictionaryType(view_);
}

void lookup::OpenMenu(const QPoint& at)
{
    // While the shell reports Ctrl held down, pressing the menu opener shows nothing.
    if (!shell_.IsCTRLPressed())
        shell_.PopupMainMenu(at);
}

void lookup::SavePosition()
{
    // Stored in twips, the unit Placement reads back at the next start.
    SettingsKeys::kLookupLeft.Set(PixelsToTwips(x()));
    SettingsKeys::kLookupTop.Set(PixelsToTwips(y()));
}

void lookup::changeEvent(QEvent* event)
{
    BorderlessWindow::changeEvent(event);
    // Only gaining activation acts; losing it and every other change pass through to the base
    // class alone.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // The keys go to the page's search box, whichever control had them.
    WebBrowser1()->setFocus(Qt::ActiveWindowFocusReason);
    WebBrowser1()->RunScript(
        QStringLiteral("(function(){var t=document.getElementById('txtSearch');if(t){t.focus();t.select();}})();"));
}

void lookup::mouseMoveEvent(QMouseEvent* event)
{
    // Moving over the window's own ground paints both links black again; a link's entered signal
    // then turns only that link blue.
    setHover(nullptr);
    BorderlessWindow::mouseMoveEvent(event);
}

void lookup::setHover(ClickLabel* over)
{
    for (ClickLabel* link : {wordsLink_, helpLink_}) {
        QPalette p = link->palette();
        // Exactly one link is blue when `over` is one of them, and none is when it is null.
        p.setColor(QPalette::WindowText, ResolveColour(link == over ? RGBColour(0, 0, 255) : RGBColour(0, 0, 0)));
        link->setPalette(p);
    }
}

}  // namespace wm
