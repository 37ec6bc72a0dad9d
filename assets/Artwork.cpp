#include "Artwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

// The artwork lives in a static library: its resources must be registered
// by hand before the first use.
static void registerArtwork()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    (void)done;
}

namespace wm {

namespace {

QString pathOf(const QString& name)
{
    registerArtwork();
    return QStringLiteral(":/art/") + name + QStringLiteral(".svg");
}

}  // namespace

QImage ArtImage(const QString& name, QSize size)
{
    QSvgRenderer renderer(pathOf(name));
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QPixmap Art(const QString& name, QSize size, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 0)
        devicePixelRatio = qApp ? qApp->devicePixelRatio() : 1.0;
    QImage image = ArtImage(name, (QSizeF(size) * devicePixelRatio).toSize());
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QPixmap Art(const QString& name)
{
    QSvgRenderer renderer(pathOf(name));
    if (!renderer.isValid())
        return {};
    return Art(name, renderer.defaultSize());
}

QIcon AppIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(Art(QStringLiteral("wordmere"), QSize(size, size), 1.0));
    return icon;
}

QCursor HandCursor()
{
    static const QCursor cursor(Art(QStringLiteral("hand"), QSize(24, 24)), 9, 1);
    return cursor;
}

}  // namespace wm
