#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace wm {

// The size a window takes on a screen's available area: the size it wants,
// made smaller where the area is smaller, but never below `smallest` (the
// least its design allows; an empty size means the wanted size: fixed
// artwork does not shrink).
QSize FitSize(QSize wanted, QSize smallest, QSize available);

// Where a window goes on a screen: `wanted` (its frame, where the desktop
// draws one) made smaller down to `smallest` and moved the least distance
// that puts it inside `available`. A window still larger than the area keeps
// its top-left corner there, so its title bar (menu, title, close) stays in
// reach. An empty area leaves the window where it wanted to be.
QRect FitOnScreen(const QRect& wanted, const QRect& available, QSize smallest = QSize());

// The screen a window at `wanted` is on: the index of the screen holding the
// most of it, or -1 when it lies on none (its screen was removed, the
// resolution went down).
int ScreenFor(const QRect& wanted, const QList<QRect>& screens);

// Keeps a top-level window on the screen: fits it (FitOnScreen on the
// available area of the screen it is on, or of the primary screen when it is
// on none) each time it is shown, again once the desktop has framed it or
// returned it from maximised, and whenever screens come, go or change their
// available area while it is shown. A window it made smaller goes back to
// the size it wanted when the screen has room again. Minimised, maximised
// and full-screen windows are left to the desktop.
class ScreenFit : public QObject {
    Q_OBJECT
public:
    explicit ScreenFit(QWidget* window, QSize smallest = QSize());

    // The least size (without the frame) the window may be made: empty for
    // the size it wants.
    void setSmallest(QSize smallest) { smallest_ = smallest; }
    QSize smallest() const { return smallest_; }
    // Centres the window on its screen (the whole screen, as before any fit)
    // when it is first shown.
    void setCentreOnFirstShow(bool on) { centre_ = on; }

    void Fit();

    // `minimum` as far as the window's screen has room for it (never below
    // the smallest size): what the window is grown back to when made smaller.
    QSize MinimumOnScreen(QSize minimum) const;

    // The screen a window's frame is on (the primary screen when none).
    static QScreen* ScreenOf(const QRect& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchScreen(QScreen* screen);
    void fitLater();
    void refitOnceFramed();

    QWidget* window_;
    QSize smallest_;
    bool centre_ = false;
    bool shownOnce_ = false;
    bool framed_ = false;
    bool fitPending_ = false;
    // The size the window wanted before a fit made it smaller, and the size
    // that fit gave it (while the window keeps that size, it still wants
    // the other).
    QSize unshrunk_;
    QSize fitted_;
};

}  // namespace wm
