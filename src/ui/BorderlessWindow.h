#pragma once

#include "ui/ClickLabel.h"
#include "ui/Colour.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <optional>

namespace wm {

class DragByLabel;
class ScreenFit;

// The title bar of a borderless window, in twips: the program's icon at the
// left end (optional), the title label the window is dragged by, and the
// minimise and close pictures at the right end (each optional). A window
// with its own pictures left of the title places them before it adds the bar.
struct TitleBarDesign {
    // What the close picture does: hide the window, or close it (which
    // goes through its close event).
    enum class CloseAction { Hide, Close };

    QString text;
    int left = 630;
    int width = 7755;
    // Empty: MS Sans Serif, 9.75 points, bold.
    std::optional<QFont> font;
    QString objectName;
    // The program's icon, when the window shows one.
    std::optional<QRect> icon;
    std::optional<QRect> minimise = QRect(8520, 180, 255, 180);
    std::optional<QRect> close = QRect(8850, 90, 210, 210);
    CloseAction closeAction = CloseAction::Hide;
};

// The parts of a title bar, for the windows that go on dressing them; the
// pictures a design leaves out are null.
struct TitleBar {
    ClickLabel* icon = nullptr;
    ClickLabel* title = nullptr;
    DragByLabel* drag = nullptr;
    ClickLabel* minimise = nullptr;
    ClickLabel* close = nullptr;
};

// The borderless window every main window of the program is: no caption
// bar, its design size in pixels, cyan under a background picture, the
// rounded shape one pixel larger than the window, never maximised, and grown
// back to its minimum size when made smaller. It is kept on the screen
// (ScreenFit): a window that may be lower than its design (its page or text
// box gives up the height) is made lower on a screen too small for it.
class BorderlessWindow : public QWidget {
    Q_OBJECT
public:
    BorderlessWindow(const QString& caption, QSize designSize, const QString& background, QWidget* parent = nullptr);

    QSize designSize() const { return designSize_; }
    void setMinimumDesignSize(QSize size) { minimum_ = size; }
    // Windows that are centred on the screen when first shown.
    void setCentreOnFirstShow(bool on);
    // Lets the window be lower than its design, down to `smallestHeight`
    // pixels, on a screen that has no room for it: the first widget (a page
    // or text box of the window) gives up the height, the others listed
    // (what fills that box) with it, and the window's controls below the box
    // move up with the window's bottom. Called once the layout is made.
    void setStretching(const QList<QWidget*>& stretching, int smallestHeight);
    ScreenFit* screenFit() const { return fit_; }

    // Places a child at a position (and size) given in twips.
    static void PlaceTwips(QWidget* child, int left, int top, int width = -1, int height = -1);

    // A label at a twips position; colours are stored colours (red in the low byte).
    ClickLabel* AddLabel(const QString& text, int left, int top, int width, int height, const QFont& font,
                         OleColor foreground, std::optional<OleColor> background = std::nullopt);
    // A clickable picture of the artwork with a tooltip and the hand cursor.
    // A screen reader names it by what it does: the menu picture "Menu", the
    // others by their tooltip.
    ClickLabel* AddPicture(const QString& art, const QString& tooltip, int left, int top, int width, int height);
    // The picture or link that Escape acts on: the close picture of the
    // title bar unless the window names another.
    void setEscapeAction(ClickLabel* label) { escape_ = label; }
    ClickLabel* EscapeAction() const { return escape_; }
    // The title bar, made in this order (which is also the stacking order):
    // icon, title, minimise, close. The title is teal on white, centred, and
    // moves the window when dragged.
    TitleBar AddTitleBar(const TitleBarDesign& design);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The rows at the bottom of a background picture kept whole when the
    // window is lower than designed.
    static constexpr int kBackgroundBottom = 24;
    QPixmap backgroundFor(QSize size) const;

    ClickLabel* escape_ = nullptr;
    QSize designSize_;
    QSize minimum_;
    QString background_;
    QPixmap backgroundPixmap_;
    ScreenFit* fit_;
    // The widgets that follow the window's height, with their design
    // heights, and the controls below them, with their design tops.
    QList<QPair<QWidget*, int>> stretching_;
    QList<QPair<QWidget*, int>> below_;
};

}  // namespace wm
