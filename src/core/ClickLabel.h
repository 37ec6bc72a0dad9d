#pragma once

#include <QLabel>

namespace wm {

// A label or picture that acts on a left click and reports the pointer
// entering and leaving it. Right and middle buttons do nothing here.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    // The left button went down over it (the menu pictures open on this).
    void pressed();
    // The left button went down and came up again over it.
    void clicked();
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool leftDown_ = false;
};

}  // namespace wm
