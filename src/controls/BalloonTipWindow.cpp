/*
 * Shows the tip of a set of registered tool widgets. AddTool puts an event filter on each tool,
 * and the filter turns a tool's tooltip event into ShowFor. ShowFor sizes the window from text and
 * title, places it by the pointer and starts a five-second timer that hides it. Leaving, clicking,
 * hiding or deactivating a tool hides the tip. The paint step draws the outline from shapePath,
 * then the optional badge and bold title, then the wrapped text.
 */
#include "controls/BalloonTipWindow.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>

namespace wm {

namespace {

constexpr int kMargin = 8;
constexpr int kStem = 12;  // height of the balloon's stem
constexpr int kRadius = 8;
constexpr int kIconSize = 16;
// Text wider than this wraps onto further lines.
constexpr int kMaxTextWidth = 320;
constexpr int kAutoPopMs = 5000;

}  // namespace

// Parented to the owner's top-level window, so it is deleted with that window; the flags keep it
// frameless, above other windows and out of focus.
BalloonTipWindow::BalloonTipWindow(QWidget* owner, bool balloon)
    : QWidget(owner ? owner->window() : nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      balloon_(balloon), textColour_(ResolveColour(SystemColourValue(ColourInfoText))),
      backColour_(ResolveColour(SystemColourValue(ColourInfoBack)))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Whatever shapePath leaves unpainted, such as the rounded corners and the sides of the stem,
    // shows what is beneath.
    setAttribute(Qt::WA_TranslucentBackground);
    autoPop_.setSingleShot(true);
    autoPop_.setInterval(kAutoPopMs);
    connect(&autoPop_, &QTimer::timeout, this, &BalloonTipWindow::HideTip);
}

BalloonTipWindow::~BalloonTipWindow()
{
    for (const Tool& tool : tools_)
        if (tool.tool)
            tool.tool->removeEventFilter(this);
}

bool BalloonTipWindow::AddTool(const Tool& tool)
{
    // A null tool or a duplicate is refused, so each widget is filtered once.
    if (!tool.tool || HasTool(tool.tool))
        return false;
    tools_.push_back(tool);
    tool.tool->installEventFilter(this);
    return true;
}

bool BalloonTipWindow::HasTool(const QWidget* window) const
{
    return findTool(window) != nullptr;
}

QString BalloonTipWindow::ToolText(const QWidget* window) const
{
    const Tool* tool = findTool(window);
    return tool ? tool->text : QString();
}

const BalloonTipWindow::Tool* BalloonTipWindow::findTool(const QObject* window) const
{
    // A deleted tool's pointer reads null and never matches, not even when a null window is asked
    // about.
    auto it =
        std::find_if(tools_.begin(), tools_.end(), [window](const Tool& tool) { return tool.tool && tool.tool == window; });
    return it == tools_.end() ? nullptr : &*it;
}

void BalloonTipWindow::SetTitle(int icon, const QString& title)
{
    icon_ = icon;
    title_ = title;
    update();
}

void BalloonTipWindow::SetTextColour(const QColor& colour)
{
    textColour_ = colour;
    update();
}

void BalloonTipWindow::SetBackColour(const QColor& colour)
{
    backColour_ = colour;
    update();
}

QSize BalloonTipWindow::TipSizeFor(const QString& text) const
{
    const QFontMetrics metrics(font());
    // Wrapped at kMaxTextWidth; the 10000-pixel height leaves the height to the text.
    QRect textRect = metrics.boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::TextWordWrap, text);
    int width = textRect.width();
    int height = textRect.height();
    // The title line sits above the text, as wide as badge, 6-pixel gap and bold title, as tall as
    // the badge or the bold font, whichever is more, plus a 4-pixel gap.
    if (icon_ != 0 || !title_.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics titleMetrics(bold);
        const int titleWidth = (icon_ != 0 ? kIconSize + 6 : 0) + titleMetrics.horizontalAdvance(title_);
        width = std::max(width, titleWidth);
        height += std::max(kIconSize, titleMetrics.height()) + 4;
    }
    // E.g. text 200 by 30 with no title gives 216 by 58 as a balloon and 216 by 46 as a box.
    return QSize(width + 2 * kMargin, height + 2 * kMargin + (balloon_ ? kStem : 0));
}

void BalloonTipWindow::ShowFor(QWidget* window, const QPoint& at)
{
    const Tool* tool = findTool(window);
    // A tool without text shows nothing and leaves a tip already on screen as it is.
    if (!tool || tool->text.isEmpty())
        return;
    shownText_ = tool->text;
    const QSize size = TipSizeFor(shownText_);
    QPoint topLeft = at;
    if (tool->centerTip && tool->tool)
        topLeft = tool->tool->mapToGlobal(QPoint(tool->tool->width() / 2, tool->tool->height()));
    // The stem is drawn 2*kRadius from the left edge, so this shift puts it at the anchor.
    topLeft.rx() -= 2 * kRadius;
    stemBelow_ = false;
    // Checked only against the screen under the pointer; with no screen there, the tip goes where
    // computed.
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        if (topLeft.y() + size.height() > area.bottom()) {
            stemBelow_ = true;  // no room below the pointer: open upwards
            topLeft.ry() = at.y() - size.height();
        }
        // The inner max keeps the range valid when the tip is wider than the screen, which pins it
        // to the left edge.
        topLeft.rx() = std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - size.width()));
    }
    setGeometry(QRect(topLeft, size));
    show();
    raise();
    update();
    autoPop_.start();
}

void BalloonTipWindow::HideTip()
{
    autoPop_.stop();
    hide();
}

bool BalloonTipWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (findTool(watched)) {
        switch (event->type()) {
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            // Opens 4 pixels below the pointer; returning true consumes the event, so the standard
            // tooltip does not also show.
            ShowFor(static_cast<QWidget*>(watched), help->globalPos() + QPoint(0, 4));
            return true;
        }
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            HideTip();
            // The tool still receives these events after the tip hides.
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPainterPath BalloonTipWindow::shapePath() const
{
    QPainterPath path;
    // Inset half a pixel so the one-pixel pen's line lies on whole pixels inside the window.
    const QRectF full = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!balloon_) {
        path.addRect(full);
        return path;
    }
    QRectF body = full;
    if (stemBelow_)
        body.setBottom(full.bottom() - kStem);
    else
        body.setTop(full.top() + kStem);
    path.addRoundedRect(body, kRadius, kRadius);
    QPainterPath stem;
    // The stem is a triangle kStem wide at its base, starting 2*kRadius in from the left and
    // reaching the window's edge; it starts a pixel inside the body so the two overlap and unite
    // into one outline.
    const qreal x = full.left() + 2 * kRadius;
    if (stemBelow_) {
        stem.moveTo(x, body.bottom() - 1);
        stem.lineTo(x, full.bottom());
        stem.lineTo(x + kStem, body.bottom() - 1);
    } else {
        stem.moveTo(x, body.top() + 1);
        stem.lineTo(x, full.top());
        stem.lineTo(x + kStem, body.top() + 1);
    }
    stem.closeSubpath();
    return path.united(stem);
}

void BalloonTipWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(textColour_, 1));
    painter.setBrush(backColour_);
    painter.drawPath(shapePath());

    // Mirrors the body in shapePath: the margins all round, plus the stem's strip on its side.
    QRect content = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (balloon_) {
        if (stemBelow_)
            content.setBottom(content.bottom() - kStem);
        else
            content.setTop(content.top() + kStem);
    }
    if (icon_ != 0 || !title_.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        const int lineHeight = std::max(kIconSize, QFontMetrics(bold).height());
        int x = content.left();
        if (icon_ != 0) {
            // 1 information, 2 warning, 3 error: a round badge with its sign.
            static const QColor badges[] = {QColor(0, 102, 204), QColor(230, 170, 0), QColor(200, 30, 30)};
            static const char* signs[] = {"i", "!", "x"};
            // Any value outside 1 to 3 is clamped: 7 draws the error badge, a negative value the
            // information badge.
            const int index = std::clamp(icon_, 1, 3) - 1;
            const QRect badge(x, content.top() + (lineHeight - kIconSize) / 2, kIconSize, kIconSize);
            painter.setPen(Qt::NoPen);
            painter.setBrush(badges[index]);
            painter.drawEllipse(badge);
            QFont signFont = bold;
            signFont.setPixelSize(12);
            painter.setFont(signFont);
            painter.setPen(Qt::white);
            painter.drawText(badge, Qt::AlignCenter, QString::fromLatin1(signs[index]));
            x += kIconSize + 6;
        }
        painter.setFont(bold);
        painter.setPen(textColour_);
        painter.drawText(QRect(x, content.top(), content.right() - x, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, title_);
        // The text starts below the title line and its 4-pixel gap, as TipSizeFor measured.
        content.setTop(content.top() + lineHeight + 4);
    }
    painter.setFont(font());
    painter.setPen(textColour_);
    painter.drawText(content, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, shownText_);
}

}  // namespace wm
