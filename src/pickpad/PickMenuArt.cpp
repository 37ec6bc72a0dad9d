#include "pickpad/PickMenuArt.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace wm::PickMenuArt {

namespace {

const char* const kRowTexts[3] = {"Look-Up Definition", "Translate to >>", "Speak Text (TTS)"};

}  // namespace

QString RowText(int row)
{
    return QString::fromLatin1(kRowTexts[row]);
}

QFont MenuFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QString AddWordsText()
{
    return QStringLiteral("Add to my words");
}

namespace {

// Two small icons in front of each row's text.
void drawIcons(QPainter& p, int row, const QRect& band, bool highlighted)
{
    const QColor ink = highlighted ? QColor(Qt::white) : QColor(0, 102, 153);
    const QColor accent = highlighted ? QColor(255, 204, 0) : QColor(255, 51, 0);
    const QRect first(band.left() + 4, band.top() + 3, 14, 14);
    const QRect second = first.translated(17, 0);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (row) {
    case 0:  // an open book and a magnifier
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(first.adjusted(0, 2, -7, -1));
        p.drawRect(first.adjusted(7, 2, 0, -1));
        p.setPen(QPen(accent, 2));
        p.drawEllipse(second.adjusted(0, 0, -5, -5));
        p.drawLine(second.center() + QPoint(2, 2), second.bottomRight());
        break;
    case 1:  // two language boxes
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(first.adjusted(0, 2, 0, -2), 2, 2);
        p.setBrush(accent);
        p.drawRoundedRect(second.adjusted(0, 2, 0, -2), 2, 2);
        p.setPen(QPen(highlighted ? kBand : kPanel, 1.5));
        p.drawLine(first.left() + 3, first.center().y(), first.right() - 3, first.center().y());
        p.drawLine(second.left() + 3, second.center().y(), second.right() - 3, second.center().y());
        break;
    default: {  // a speaker and its sound waves
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        QPolygon speaker;
        speaker << QPoint(first.left(), first.top() + 5) << QPoint(first.left() + 4, first.top() + 5)
                << QPoint(first.left() + 10, first.top()) << QPoint(first.left() + 10, first.bottom())
                << QPoint(first.left() + 4, first.bottom() - 5) << QPoint(first.left(), first.bottom() - 5);
        p.drawPolygon(speaker);
        p.setPen(QPen(accent, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawArc(second.adjusted(-8, 2, -4, -2), -60 * 16, 120 * 16);
        p.drawArc(second.adjusted(-8, -1, 0, 1), -60 * 16, 120 * 16);
        break;
    }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

qreal ratioOrScreens(qreal devicePixelRatio)
{
    if (devicePixelRatio > 0)
        return devicePixelRatio;
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

// The white panel with its grey frame on cyan, one image pixel to a window
// pixel: the window's colour key cuts the cyan out pixel by pixel, so on a
// scaled screen the outline is enlarged whole, never smoothed into cyan.
QImage panel(int height = kHeight)
{
    QImage image(kWidth, height, QImage::Format_RGB32);
    image.fill(kCyan);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, kWidth - 1, height - 1), 7, 7);
    p.setPen(kFrame);
    p.setBrush(kPanel);
    p.drawPath(outline);
    return image;
}

}  // namespace

QRect RowRect(int row)
{
    // The hit areas sit at 90, 480 + 330 * row twips, 3135 x 300 twips.
    return QRect(6, 32 + 22 * row, 209, 20);
}

QPixmap Picture(int highlightedRow, qreal devicePixelRatio)
{
    const qreal ratio = ratioOrScreens(devicePixelRatio);
    QPixmap picture((QSizeF(kWidth, kHeight) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    QPainter p(&picture);

    // The panel with rounded corners; what lies outside them stays cyan.
    p.drawImage(QRectF(0, 0, kWidth, kHeight), panel());

    // The title, to the right of the countdown.
    p.setPen(kTitle);
    p.setFont(MenuFont(13, true));
    p.drawText(QRect(34, 6, 160, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Look-Up Definition"));
    p.fillRect(8, 28, kWidth - 16, 1, kFrame);

    p.setFont(MenuFont(12, false));
    for (int row = 0; row < 3; ++row) {
        const QRect band = RowRect(row);
        const bool highlighted = row == highlightedRow;
        if (highlighted)
            p.fillRect(band, kBand);
        drawIcons(p, row, band, highlighted);
        p.setPen(highlighted ? QColor(Qt::white) : QColor(32, 32, 32));
        p.drawText(band.adjusted(44, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kRowTexts[row]));
    }

    // The line at the bottom right that the link label covers.
    p.fillRect(92, 99, kWidth - 8 - 92 + 1, 1, kFrame);
    return picture;
}

QPixmap WordsPanel(int height, qreal devicePixelRatio)
{
    const qreal ratio = ratioOrScreens(devicePixelRatio);
    QPixmap picture((QSizeF(kWidth, height) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    QPainter p(&picture);
    p.drawImage(QRectF(0, 0, kWidth, height), panel(height));

    // A plus sign, then the title, in the rows' places and colours.
    p.setPen(QPen(kTitle, 2));
    p.drawLine(QPointF(14, 6.5), QPointF(14, 17.5));
    p.drawLine(QPointF(8.5, 12), QPointF(19.5, 12));
    p.setPen(QColor(32, 32, 32));
    p.setFont(MenuFont(12, false));
    p.drawText(QRect(28, 3, kWidth - 36, 18), Qt::AlignLeft | Qt::AlignVCenter, AddWordsText());
    return picture;
}

QPixmap ClosePicture(int size, qreal devicePixelRatio)
{
    const qreal ratio = ratioOrScreens(devicePixelRatio);
    QPixmap picture((QSizeF(size, size) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 60, 40));
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    p.setPen(QPen(Qt::white, 1.6));
    const double m = size * 0.3;
    p.drawLine(QPointF(m, m), QPointF(size - m, size - m));
    p.drawLine(QPointF(size - m, m), QPointF(m, size - m));
    return picture;
}

}  // namespace wm::PickMenuArt
