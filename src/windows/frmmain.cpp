/*
 * Builds the program's start window: a borderless window with a menu picture, a title and two hide
 * controls. It also holds six large buttons, a help link and two exit controls. Each large button
 * asks the app shell to show the window named in its table entry, then hides this window. Hide Me
 * and the hide picture only hide the window; only the close picture and the exit link call the
 * shell's Exit. A press on the menu picture pops up the main menu unless the shell reports Ctrl
 * held.
 */
#include "windows/frmmain.h"

#include "assets/Artwork.h"
#include "controls/CommandButton.h"
#include "controls/Picture.h"
#include "ui/AppShell.h"
#include "ui/Fonts.h"

#include <QCursor>

namespace wm {

namespace {

// One start button: its place in twips, its caption lines, its icon's art name and the window name
// handed to the shell when it is clicked.
struct ButtonDesign {
    int left, top;
    const char* line1;
    const char* line2;  // nullptr: one line
    const char* icon;
    const char* opens;
};

// Two columns and three rows. An entry's index here is also its button's index in buttons_,
// TargetOf and ClickButton.
constexpr ButtonDesign kButtons[6] = {
    {150, 570, "News Reader, Podcast Player", " Video Lessons, VOA Special English", "start-newsreader", "NewsReader"},
    {4530, 570, "Multilingual Translator", "(57 Languages)", "start-translator", "Translator"},
    {150, 1710, "Multilingual Dictionary", nullptr, "start-dictionary", "lookup"},
    {4560, 1710, "TTS (Text to Speech)", "(Pronunciation)", "start-tts", "tts"},
    {150, 2850, "Multilingual Word Game (TOEFL, GRE,", "GMAT, ESL, SAT, UDS, KPDS)", "start-wordgame", "wordgame"},
    {4530, 2850, "FlashCards (Match, Listen, Write)", "(TOEFL, GRE, GMAT, ESL, SAT, UDS, KPDS)", "start-flashcards",
     "flashcards"},
};

}  // namespace

QString frmmain::TargetOf(int index)
{
    // An index outside 0 to 5 gives an empty name instead of reading past the table.
    return index >= 0 && index < 6 ? QString::fromLatin1(kButtons[index].opens) : QString();
}

frmmain::frmmain(AppShell& shell, QWidget* parent)
    : BorderlessWindow(QStringLiteral("Wordmere"), QSize(600, 335), QStringLiteral("bg-frmmain"), parent), shell_(shell)
{
    setCentreOnFirstShow(true);
    const QFont arial = DesignFont(QStringLiteral("Arial"), 9.75, true);
    // The menu reacts to a press, not a click, and opens at the point the picture reports.
    auto* menu = AddPicture(QStringLiteral("menu"), QString(), 90, 60, 480, 390);
    menu->setCursor(HandCursor());
    connect(menu, &ClickLabel::pressed, this, [this, menu] { OpenMenu(menu->PopupPoint()); });

    auto* title = AddLabel(QStringLiteral("Wordmere"), 720, 90, 7125, 300, arial, RGBColour(0, 128, 128), kWhite);
    title->setAlignment(Qt::AlignCenter);

    auto* hideText =
        AddLabel(QStringLiteral("Hide Me"), 7950, 90, -1, -1, DesignFont(QStringLiteral("MS Sans Serif"), 8), kWhite);
    hideText->setCursor(HandCursor());
    connect(hideText, &ClickLabel::clicked, this, &QWidget::hide);
    auto* hidePicture = AddPicture(QStringLiteral("hide"), QStringLiteral("Minimize to tray"), 8640, 90, 255, 180);
    connect(hidePicture, &ClickLabel::clicked, this, &QWidget::hide);
    // No Escape action: this window's close picture and exit link end the
    // program, which a stray Escape must never do.

    // The buttons: captions first, then every button styled in index order.
    for (int i = 0; i < 6; ++i) {
        auto* button = new CommandButton(this);
        QString caption = QString::fromLatin1(kButtons[i].line1);
        if (kButtons[i].line2)
            caption += QStringLiteral("\r\n") + QString::fromLatin1(kButtons[i].line2);
        button->setCaption(caption);
        buttons_ << button;
        connect(button, &CommandButton::Click, this, [this, i] { ClickButton(i); });
    }
    for (int i = 0; i < 6; ++i) {
        CommandButton* button = buttons_[i];
        button->setButtonStyle(2);
        button->setIconSize(2);
        button->setIconPosition(1);
        // Example: "TTS (Text to Speech)" CR LF "(Pronunciation)" becomes the tooltip "TTS (Text
        // to Speech), (Pronunciation)".
        button->setToolTipT(QString(button->Caption()).replace(QStringLiteral("\r\n"), QStringLiteral(", ")));
        button->setMaskColor(kCyan);
        // Every button is 4335 x 1095 twips, at its table position.
        PlaceTwips(button, kButtons[i].left, kButtons[i].top, 4335, 1095);
        QFont font = button->font();
        // Only the point size changes; the rest of the button's current font is kept.
        font.setPointSizeF(10);
        button->setFont(font);
        button->setBackColor(RGBColour(247, 247, 247));
        // Each icon is drawn at 32 x 32 from the art name in the table.
        button->setIcon(Picture{ArtImage(QString::fromLatin1(kButtons[i].icon), QSize(32, 32)), Picture::Kind::Bitmap});
        button->setMousePointer(99);
        button->setMouseIcon(HandCursor().pixmap().toImage());
        button->setFocusRect(true);  // the focus stays visible for the keyboard
    }

    auto* help = AddLabel(QStringLiteral("How to use / Help"), 270, 4560, -1, -1, DialogFont(), RGBColour(0, 0, 255));
    help->setCursor(HandCursor());
    connect(help, &ClickLabel::clicked, this, &frmmain::OpenHelp);
    auto* close = AddPicture(QStringLiteral("close"), QStringLiteral("Close"), 7350, 4620, 210, 210);
    // Close and the exit link both end the program through the shell, unlike Hide Me and the hide
    // picture.
    connect(close, &ClickLabel::clicked, this, [this] { shell_.Exit(); });
    auto* exit = AddLabel(QStringLiteral(" Exit to Windows"), 7560, 4620, -1, -1, DialogFont(), RGBColour(255, 0, 0));
    exit->setCursor(HandCursor());
    connect(exit, &ClickLabel::clicked, this, [this] { shell_.Exit(); });
}

void frmmain::ClickButton(int index)
{
    // The target window is shown first, then this one hides.
    shell_.ShowWindow(TargetOf(index));
    hide();
}

void frmmain::OpenHelp()
{
    shell_.ShowHelp(AppShell::HelpOrder::DisableThenShow);
}

void frmmain::OpenMenu(const QPoint& at)
{
    // With Ctrl held, the press opens nothing.
    if (!shell_.IsCTRLPressed())
        shell_.PopupMainMenu(at);
}

}  // namespace wm
