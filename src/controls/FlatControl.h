#pragma once

#include "controls/PropertyBag.h"
#include "ui/Colour.h"

#include <QImage>
#include <QWidget>

namespace wm {

class FlatControl;

// One edge of the flat frame: a plain rectangle in the border colour.
class FlatEdge : public QWidget {
    Q_OBJECT
public:
    explicit FlatEdge(QWidget* parent);
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

// The frame's own flat drop-down button: a surface that keeps its drawing,
// with a white outline (`Shape1`) over the whole button.
class FlatDropButton : public QWidget {
    Q_OBJECT
public:
    FlatDropButton(FlatControl* frame, QWidget* parent);
    // Draws the arrow; `clearFirst` clears the surface to the frame's back colour.
    void DrawArrow(bool clearFirst);
    const QImage& Surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FlatControl* frame_;
    QImage surface_;
};

// A container that gives its one child a flat one-colour border in place of
// the child's own edge. The child is laid out by its type so that its edge
// lies under the four edges; a drop-down list also gets a flat arrow button.
class FlatControl : public QWidget {
    Q_OBJECT
public:
    explicit FlatControl(QWidget* parent = nullptr);

    OleColor BorderColor() const { return borderColor_; }
    void setBorderColor(OleColor colour);
    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor colour);

    // Lays the child and the edges out (run on every resize and at show).
    void UpdateLayout();

    // The child's type name in lower case ("combobox", "hscrollbar",
    // "treeview", "checkbox", or the class name for anything else).
    static QString ChildTypeName(const QWidget* child);
    QList<QWidget*> ContentChildren() const;

    FlatEdge* T() const { return top_; }
    FlatEdge* B() const { return bottom_; }
    FlatEdge* L() const { return left_; }
    FlatEdge* R() const { return right_; }
    FlatDropButton* Picture1() const { return button_; }

    QVariantMap SaveProperties() const;
    void LoadProperties(const QVariantMap& values);
    const ChangedProperties& Changes() const { return changes_; }

signals:
    void MouseMove();
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void Click();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend class FlatDropButton;
    void placeEdges();
    void buttonClick();
    void applyBackColour();
    OleColor ambientBackColour() const;

    FlatEdge* top_;
    FlatEdge* bottom_;
    FlatEdge* left_;
    FlatEdge* right_;
    FlatDropButton* button_;
    OleColor borderColor_ = 0;
    OleColor backColor_ = 0;
    bool inLayout_ = false;
    ChangedProperties changes_;
};

}  // namespace wm
