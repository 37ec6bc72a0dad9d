#pragma once

#include <QLabel>

namespace wm {

// A label or picture that acts on a left click and reports the pointer
// entering and leaving it. Right and middle buttons do nothing here.
//
// Once something listens to `pressed` or `clicked` the label acts: Tab
// reaches it (a mouse click does not give it the focus), a dotted frame
// shows the focus it got from the keyboard (not the focus a window hands
// its first control when it comes to the front), and Space or Enter acts as
// a click does.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Something listens to `pressed` or `clicked`.
    bool Acts() const;
    // A picture (or text) with no action of its own, left out of what a
    // screen reader is shown.
    bool IsDecorative() const { return decorative_; }
    void setDecorative(bool on);

    // Acts as a left click on it: `pressed`, then `clicked`.
    void Activate();
    // Where a menu opened by the last action goes: the pointer's place after
    // a click, below the label after a key.
    QPoint PopupPoint() const;

signals:
    // The left button went down over it (the menu pictures open on this).
    void pressed();
    // The left button went down and came up again over it.
    void clicked();
    void entered();
    void left();

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool leftDown_ = false;
    bool byKey_ = false;
    bool decorative_ = false;
    bool showFocus_ = false;
};

}  // namespace wm
