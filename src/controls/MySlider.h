#pragma once

#include "controls/PropertyBag.h"
#include "ui/Colour.h"

#include <QImage>
#include <QWidget>

namespace wm {

// A bar that shows a main value, a secondary value and, as a slider, a thumb
// the user drags. Values run from `Min` at the left (or bottom) to `Max` at
// the right (or top).
class MySlider : public QWidget {
    Q_OBJECT
public:
    explicit MySlider(QWidget* parent = nullptr);

    float Value() const { return value_; }
    void setValue(float value);
    float Value1() const { return value1_; }
    void setValue1(float value);
    float Min() const { return min_; }
    void setMin(float value);
    float Max() const { return max_; }
    void setMax(float value);
    OleColor ProgressColor() const { return progressColor_; }
    void setProgressColor(OleColor colour);
    OleColor ProgressColor1() const { return progressColor1_; }
    void setProgressColor1(OleColor colour);
    OleColor ProgressColor2() const { return progressColor2_; }
    void setProgressColor2(OleColor colour);
    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor colour);
    OleColor BorderColor() const { return borderColor_; }
    void setBorderColor(OleColor colour);
    bool Horizontal() const { return horizontal_; }
    void setHorizontal(bool on);
    bool WorkAsSlider() const { return workAsSlider_; }
    void setWorkAsSlider(bool on);
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);
    QImage MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QImage& icon);

    bool IsDragging() const { return dragging_; }
    // The drawing surface: 30 twips inside the border on every side.
    QRect SurfaceRect() const;
    // The value at a point of the control, along the bar.
    float ValueAt(const QPoint& point) const;
    // How far an arrow key moves the value: a twentieth of the range, at
    // least 1; Page Up and Page Down move four steps.
    float KeyStep() const;

    QVariantMap SaveProperties() const;
    void LoadProperties(const QVariantMap& values);
    const ChangedProperties& Changes() const { return changes_; }

signals:
    void Change();
    void ChangedManual();
    void Scroll();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    void redraw(float value);
    // The surface's scale: value at its left/top and right/bottom edges.
    void scale(double* first, double* last) const;
    void changed(const QString& name) { changes_.Mark(name); }

    float value_ = 0;
    float value1_ = 0;
    float min_ = 0;
    float max_ = 100;
    OleColor progressColor_ = RGBColour(255, 0, 0);
    OleColor progressColor1_ = RGBColour(255, 255, 0);
    OleColor progressColor2_ = RGBColour(0, 0, 255);
    OleColor backColor_ = kWhite;
    OleColor borderColor_ = 0;
    bool horizontal_ = true;
    bool workAsSlider_ = false;  // a new slider; a loaded one defaults to true
    int mousePointer_ = 0;
    QImage mouseIcon_;
    bool dragging_ = false;
    bool showFocus_ = false;  // the focus came from the keyboard
    QImage surface_;
    ChangedProperties changes_;
};

}  // namespace wm
