#include "ui/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace wm {

namespace {

// Where a window `length` long goes along one side of an area: as near as
// may be to `at`, inside the area; at its start when it does not fit.
int placeAlong(int at, int length, int start, int room)
{
    if (length >= room)
        return start;
    return std::clamp(at, start, start + room - length);
}

// What the desktop's frame adds around the window (nothing before it is framed).
QMargins frameMargins(const QWidget* window)
{
    const QRect client = window->geometry();
    const QRect frame = window->frameGeometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

}  // namespace

QSize FitSize(QSize wanted, QSize smallest, QSize available)
{
    smallest = smallest.isEmpty() ? wanted : smallest.boundedTo(wanted);
    if (available.isEmpty())
        return wanted;
    return wanted.boundedTo(available).expandedTo(smallest);
}

QRect FitOnScreen(const QRect& wanted, const QRect& available, QSize smallest)
{
    if (available.isEmpty())
        return wanted;
    const QSize size = FitSize(wanted.size(), smallest, available.size());
    return {QPoint(placeAlong(wanted.x(), size.width(), available.x(), available.width()),
                   placeAlong(wanted.y(), size.height(), available.y(), available.height())),
            size};
}

int ScreenFor(const QRect& wanted, const QList<QRect>& screens)
{
    int best = -1;
    qint64 bestArea = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect common = screens[i].intersected(wanted);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

ScreenFit::ScreenFit(QWidget* window, QSize smallest) : QObject(window), window_(window), smallest_(smallest)
{
    window_->installEventFilter(this);
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        fitLater();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenFit::fitLater);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenFit::fitLater);
}

void ScreenFit::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenFit::fitLater);
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFit::fitLater);
}

void ScreenFit::fitLater()
{
    // After the event at hand: the desktop may still be moving the window
    // to another screen, or finishing its frame.
    if (fitPending_ || !window_->isVisible())
        return;
    fitPending_ = true;
    QTimer::singleShot(0, this, [this] {
        fitPending_ = false;
        if (window_->isVisible())
            Fit();
    });
}

QScreen* ScreenFit::ScreenOf(const QRect& frame)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRect> areas;
    for (const QScreen* screen : screens)
        areas << screen->geometry();
    const int index = ScreenFor(frame, areas);
    return index >= 0 ? screens[index] : QGuiApplication::primaryScreen();
}

void ScreenFit::Fit()
{
    if (!window_->isWindow() ||
        (window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QMargins margins = frameMargins(window_);
    const QRect frame = window_->frameGeometry();
    QSize wanted = window_->size();
    if (unshrunk_.isValid() && wanted == fitted_)
        wanted = unshrunk_;
    const QRect wantedFrame(frame.topLeft(), wanted.grownBy(margins));
    const QScreen* screen = ScreenOf(wantedFrame);
    if (!screen)
        return;
    const QSize smallest = (smallest_.isEmpty() ? wanted : smallest_.boundedTo(wanted)).expandedTo(window_->minimumSize());
    const QRect placed = FitOnScreen(wantedFrame, screen->availableGeometry(), smallest.grownBy(margins));
    const QSize size = placed.size().shrunkBy(margins);
    unshrunk_ = size != wanted ? wanted : QSize();
    fitted_ = size;
    if (size != window_->size())
        window_->resize(size);
    if (placed.topLeft() != frame.topLeft())
        window_->move(placed.topLeft());
}

QSize ScreenFit::MinimumOnScreen(QSize minimum) const
{
    const QScreen* screen = ScreenOf(window_->frameGeometry());
    if (!screen)
        return minimum;
    const QSize room = screen->availableGeometry().size().shrunkBy(frameMargins(window_));
    return FitSize(minimum, smallest_.isEmpty() ? minimum : smallest_, room);
}

void ScreenFit::refitOnceFramed()
{
    // The desktop's frame is known only once it has taken the window: the
    // frame too goes on the screen.
    if (!framed_ && window_->isVisible() && window_->frameGeometry() != window_->geometry()) {
        framed_ = true;
        fitLater();
    }
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_) {
        // The window's first picture: a desktop that frames windows has
        // framed it by then, whether or not that moved it.
        if (event->type() == QEvent::Expose && watched == window_->windowHandle())
            refitOnceFramed();
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Show:
        if (!shownOnce_) {
            shownOnce_ = true;
            if (centre_) {
                if (const QScreen* screen = QGuiApplication::primaryScreen())
                    window_->move(screen->geometry().center() - window_->rect().center());
            }
        }
        framed_ = window_->frameGeometry() != window_->geometry();
        Fit();
        if (QWindow* handle = window_->windowHandle())
            handle->installEventFilter(this);
        // The frame's size may reach the program only after the window has
        // been moved and drawn (a busy desktop): look again for a while.
        for (int ms : {100, 250, 500, 1000, 2000})
            QTimer::singleShot(ms, this, &ScreenFit::refitOnceFramed);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        refitOnceFramed();
        break;
    case QEvent::WindowStateChange:
        fitLater();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace wm
