#include "ui/WindowHelpers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace wm {

namespace {

constexpr char kLayeredProperty[] = "wmLayered";
constexpr char kColorKeyProperty[] = "wmColorKey";
constexpr char kColorKeyBusyProperty[] = "wmColorKeyBusy";

// Changes window flags without the hide that QWidget::setWindowFlags causes
// on a window that already exists.
void changeFlags(QWidget* window, Qt::WindowFlags flags)
{
    if (window->windowHandle()) {
        window->overrideWindowFlags(flags);
        window->windowHandle()->setFlags(flags);
    } else {
        window->setWindowFlags(flags);
    }
}

class ColorKeyWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            ReapplyColorKey(static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

void HideCaption(QWidget* window)
{
    if (!window)
        return;
    const bool visible = window->isVisible();
    changeFlags(window, window->windowFlags() | Qt::FramelessWindowHint);
    if (visible && !window->isVisible())
        window->show();
}

void FormOnTop(QWidget* window, OnTop flag)
{
    if (!window)
        return;
    if (flag != OnTop::Raise) {
        Qt::WindowFlags flags = window->windowFlags();
        flags.setFlag(Qt::WindowStaysOnTopHint, flag == OnTop::Yes);
        if (flags != window->windowFlags())
            changeFlags(window, flags);
    }
    if (!window->isVisible()) {
        const bool had = window->testAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, had);
    }
    window->raise();
}

void ActivateMyApp(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

void SetLayered(QWidget* window, bool on)
{
    if (!window)
        return;
    window->setProperty(kLayeredProperty, on);
    if (!on) {
        window->setProperty(kColorKeyProperty, QVariant());
        window->clearMask();
    }
}

bool IsLayered(const QWidget* window)
{
    return window && window->property(kLayeredProperty).toBool();
}

void SetColorKey(QWidget* window, OleColor colour)
{
    if (!IsLayered(window))
        return;
    const bool first = !window->property(kColorKeyProperty).isValid();
    window->setProperty(kColorKeyProperty, colour);
    if (first)
        window->installEventFilter(new ColorKeyWatcher(window));
    ReapplyColorKey(window);
}

void ReapplyColorKey(QWidget* window)
{
    if (!IsLayered(window))
        return;
    const QVariant key = window->property(kColorKeyProperty);
    if (!key.isValid() || window->width() <= 0 || window->height() <= 0)
        return;
    // Rendering sends pending resize events, which lead back here.
    if (window->property(kColorKeyBusyProperty).toBool())
        return;
    window->setProperty(kColorKeyBusyProperty, true);
    QImage image(window->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    window->clearMask();  // rendering is clipped to the mask in force
    window->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    const QRgb keyColour = ResolveColour(key.value<OleColor>()).rgb();
    // The mask is every run of pixels, row by row, that is not the key colour.
    QRegion visible;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && row[x] == keyColour)
                ++x;
            const int start = x;
            while (x < image.width() && row[x] != keyColour)
                ++x;
            if (x > start)
                visible += QRect(start, y, x - start, 1);
        }
    }
    window->setMask(visible);
    window->setProperty(kColorKeyBusyProperty, false);
}

QRegion RoundRectRegion(int width, int height, int ellipseWidth, int ellipseHeight)
{
    if (width <= 0 || height <= 0)
        return {};
    const double rx = std::min(ellipseWidth, width) / 2.0;
    const double ry = std::min(ellipseHeight, height) / 2.0;
    QRegion region;
    for (int y = 0; y < height; ++y) {
        // Distance of this row's centre from the corner ellipse's centre row.
        double dy = 0;
        if (y + 0.5 < ry)
            dy = ry - (y + 0.5);
        else if (y + 0.5 > height - ry)
            dy = (y + 0.5) - (height - ry);
        int inset = 0;
        if (dy > 0 && ry > 0) {
            const double t = std::max(0.0, 1.0 - (dy * dy) / (ry * ry));
            inset = int(std::lround(rx - rx * std::sqrt(t)));
        }
        region += QRect(inset, y, width - 2 * inset, 1);
    }
    return region;
}

void ApplyRoundedShape(QWidget* window, int width, int height)
{
    if (!window)
        return;
    window->setMask(RoundRectRegion(width + 1, height + 1, 6, 6));
}

int ReservedEdgeHeight(const QRect& screen, const QRect& available)
{
    if (!screen.isValid() || !available.isValid() || available == screen)
        return 0;
    const int reservedHeight = screen.height() - available.height();
    if (reservedHeight > 0)
        return reservedHeight;
    return available.width() < screen.width() ? screen.height() : 0;
}

int TaskbarHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    return ReservedEdgeHeight(screen->geometry(), screen->availableGeometry());
}

}  // namespace wm
