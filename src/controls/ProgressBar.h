#pragma once

#include "controls/PropertyBag.h"
#include "ui/Colour.h"

#include <QImage>
#include <QWidget>

namespace wm {

// A progress bar that prints its percentage in the middle; the digits over
// the filled part show in the back colour, so they stay readable.
class ProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    int Max() const { return max_; }
    void setMax(int max);
    int Value() const { return value_; }
    void setValue(int value);
    bool Horizontal() const { return horizontal_; }
    void setHorizontal(bool on);
    bool ShowBorder() const { return showBorder_; }
    void setShowBorder(bool on);
    OleColor BorderColor() const { return borderColor_; }
    void setBorderColor(OleColor colour);
    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor colour);
    OleColor ProgressColor() const { return progressColor_; }
    void setProgressColor(OleColor colour);
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    OleColor CaptionColor() const { return captionColor_; }
    void setCaptionColor(OleColor colour);

    // Redoes the layout (not the bar drawing).
    void Refresh();

    // Percentage shown for a value: rounded half to even, 0 when it cannot be
    // computed, at most 100.
    static int PercentOf(int value, int max);

    // The drawing surface (kept between repaints) and where it sits.
    const QImage& Surface() const { return surface_; }
    QRect SurfaceRect() const;
    QRect CaptionRect() const;

    QVariantMap SaveProperties() const;
    void LoadProperties(const QVariantMap& values);
    const ChangedProperties& Changes() const { return changes_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void drawBar();
    void clearSurface();
    void printPercent(const QString& text);

    int max_ = 100;
    int value_ = 0;
    bool horizontal_ = true;
    bool showBorder_ = true;
    OleColor borderColor_ = 0;
    OleColor backColor_ = kWhite;
    OleColor progressColor_ = RGBColour(0, 0, 255);
    QString caption_;
    OleColor captionColor_ = 0;
    QImage surface_;
    ChangedProperties changes_;
};

}  // namespace wm
