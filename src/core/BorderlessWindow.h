#pragma once

#include "ClickLabel.h"
#include "Colour.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace wm {

// The borderless window every main window of the program is: no caption
// bar, its design size in pixels, cyan under a background picture, the
// rounded shape one pixel larger than the window, never maximised, and grown
// back to its minimum size when made smaller.
class BorderlessWindow : public QWidget {
    Q_OBJECT
public:
    BorderlessWindow(const QString& caption, QSize designSize, const QString& background,
                     QWidget* parent = nullptr);

    QSize designSize() const { return designSize_; }
    void setMinimumDesignSize(QSize size) { minimum_ = size; }
    // Windows that are centred on the screen when first shown.
    void setCentreOnFirstShow(bool on) { centreOnFirstShow_ = on; }

    // Places a child at a position (and size) given in twips.
    static void PlaceTwips(QWidget* child, int left, int top, int width = -1, int height = -1);

    // A label at a twips position; colours are stored colours (red in the low byte).
    ClickLabel* AddLabel(const QString& text, int left, int top, int width, int height, const QFont& font,
                         OleColor foreground, std::optional<OleColor> background = std::nullopt);
    // A clickable picture of the artwork with a tooltip and the hand cursor.
    ClickLabel* AddPicture(const QString& art, const QString& tooltip, int left, int top, int width, int height);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize designSize_;
    QSize minimum_;
    QString background_;
    QPixmap backgroundPixmap_;
    bool centreOnFirstShow_ = false;
    bool shownOnce_ = false;
};

}  // namespace wm
