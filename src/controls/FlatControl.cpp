/*
 * A container draws a flat one-colour border over its child: four `FlatEdge` strips sit on top,
 * and the child is stretched past them so the strips cover its own edge. `UpdateLayout` runs on
 * each resize, twice at show, and once more after a child is added; it picks the geometry from
 * `ChildTypeName`. Drop-down lists get a `FlatDropButton` inside a widened right edge. That button
 * draws an arrow on an image that keeps its drawing, passes its mouse presses and releases on as
 * the frame's signals, and opens the list. The colour setters repaint the edges, redraw the arrow
 * and mark the change.
 */
#include "controls/FlatControl.h"

#include "controls/ColourShift.h"
#include "controls/MouseCodes.h"
#include "controls/PixelLines.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

namespace wm {

namespace {

// Of these names, `ChildTypeName` returns "combobox" from its explicit `QComboBox` check; the
// others can only come from a lower-cased class name.
bool isDropDownList(const QString& type)
{
    return type == u"combobox" || type == u"imagecombo" || type == u"drivelistbox" || type == u"unicombobox";
}

}  // namespace

FlatEdge::FlatEdge(QWidget* parent) : QWidget(parent), colour_(Qt::black)
{
    // With tracking on, moves with no button held also reach the frame's event filter.
    setMouseTracking(true);
}

void FlatEdge::setColour(const QColor& colour)
{
    colour_ = colour;
    // Paints at once rather than queuing an update.
    repaint();
}

void FlatEdge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
}

FlatDropButton::FlatDropButton(FlatControl* frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    setCursor(Qt::ArrowCursor);
}

void FlatDropButton::resizeEvent(QResizeEvent*)
{
    // The surface keeps its drawing; new parts take the back colour.
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(ResolveColour(frame_->BackColor()));
    if (!surface_.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, surface_);
    }
    surface_ = grown;
}

void FlatDropButton::DrawArrow(bool clearFirst)
{
    // Covers being called before any resize event has sized the surface; the event argument is
    // unused, so null is accepted.
    if (surface_.size() != size().expandedTo(QSize(1, 1)))
        resizeEvent(nullptr);
    if (clearFirst)
        surface_.fill(ResolveColour(frame_->BackColor()));
    const QColor colour = ResolveColour(frame_->BorderColor());
    // For example, 18 wide gives cx 9, so the three rows span 6–11, 7–10 and 8–9, a triangle
    // pointing down.
    const int cx = RoundHalfEven(width() / 2.0);
    const int cy = RoundHalfEven(height() / 2.0);
    {
        QPainter painter(&surface_);
        HorizontalLine(painter, cx - 3, cx + 2, cy, colour);
        HorizontalLine(painter, cx - 2, cx + 1, cy + 1, colour);
        HorizontalLine(painter, cx - 1, cx, cy + 2, colour);
    }
    repaint();
}

void FlatDropButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
    // Shape1: a white outline stretched over the whole button.
    OutlineRect(painter, 0, 0, width(), height(), ResolveColour(kWhite));
}

void FlatDropButton::mousePressEvent(QMouseEvent* event)
{
    DrawArrow(false);
    const QPoint pos = event->position().toPoint();
    // X and Y are in the button's own coordinates, not the frame's.
    emit frame_->MouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), pos.x(), pos.y());
}

void FlatDropButton::mouseReleaseEvent(QMouseEvent* event)
{
    DrawArrow(false);
    const QPoint pos = event->position().toPoint();
    emit frame_->MouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()), pos.x(), pos.y());
    // Counts as a click only for the left button released inside the button.
    if (event->button() == Qt::LeftButton && rect().contains(pos))
        frame_->buttonClick();
}

FlatControl::FlatControl(QWidget* parent) : QWidget(parent)
{
    // Taken from the parent's window colour at construction.
    backColor_ = ambientBackColour();
    top_ = new FlatEdge(this);
    bottom_ = new FlatEdge(this);
    left_ = new FlatEdge(this);
    right_ = new FlatEdge(this);
    // The button is a child of the right edge, so it moves with that edge and is raised with it.
    button_ = new FlatDropButton(this, right_);
    button_->hide();
    for (FlatEdge* edge : {top_, bottom_, left_, right_}) {
        edge->setColour(ResolveColour(borderColor_));
        // Lets `eventFilter` turn pointer moves over the edges into the frame's `MouseMove`.
        edge->installEventFilter(this);
    }
    setMouseTracking(true);
    setAutoFillBackground(true);
    applyBackColour();
}

OleColor FlatControl::ambientBackColour() const
{
    const QWidget* container = parentWidget();
    return FromQColor(container ? container->palette().color(QPalette::Window) : palette().color(QPalette::Window));
}

void FlatControl::setBorderColor(OleColor colour)
{
    borderColor_ = colour;
    const QColor resolved = ResolveColour(colour);
    for (FlatEdge* edge : {top_, bottom_, left_, right_})
        edge->setColour(resolved);
    // Cleared first because the surface is filled with the back colour and only then given the
    // arrow in the border colour.
    button_->DrawArrow(true);
    changes_.Mark(QStringLiteral("BorderColor"));
}

void FlatControl::setBackColor(OleColor colour)
{
    backColor_ = colour;
    applyBackColour();
    button_->DrawArrow(true);
    changes_.Mark(QStringLiteral("BackColor"));
}

void FlatControl::applyBackColour()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ResolveColour(backColor_));
    setPalette(pal);
}

// The `qobject_cast` checks also match subclasses. Any other widget yields its class name in lower
// case with the namespace removed: "wm::FlatControl" gives "flatcontrol".
QString FlatControl::ChildTypeName(const QWidget* child)
{
    if (qobject_cast<const QComboBox*>(child))
        return QStringLiteral("combobox");
    if (auto* bar = qobject_cast<const QScrollBar*>(child))
        return bar->orientation() == Qt::Horizontal ? QStringLiteral("hscrollbar") : QStringLiteral("vscrollbar");
    if (qobject_cast<const QTreeView*>(child))
        return QStringLiteral("treeview");
    if (qobject_cast<const QCheckBox*>(child))
        return QStringLiteral("checkbox");
    QString name = QString::fromLatin1(child->metaObject()->className()).toLower();
    const qsizetype colons = name.lastIndexOf(u':');
    return colons >= 0 ? name.mid(colons + 1) : name;
}

QList<QWidget*> FlatControl::ContentChildren() const
{
    // The edges and top-level windows are left out; the drop button is a child of `right_`, not of
    // the frame, so it never appears here.
    QList<QWidget*> children;
    for (QObject* object : this->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && widget != top_ && widget != bottom_ && widget != left_ && widget != right_ && !widget->isWindow())
            children.append(widget);
    }
    return children;
}

void FlatControl::placeEdges()
{
    const int w = width();
    const int h = height();
    // Each edge keeps its thickness and runs the full length of its side, so edges overlap at the
    // corners.
    top_->setGeometry(0, 0, w, top_->height());
    left_->setGeometry(0, 0, left_->width(), h);
    right_->setGeometry(w - right_->width(), 0, right_->width(), h);
    bottom_->setGeometry(0, h - bottom_->height(), w, bottom_->height());
}

void FlatControl::UpdateLayout()
{
    // Guards against re-entry, since moving children or resizing the frame sends resize events
    // that call back here.
    if (inLayout_)
        return;
    inLayout_ = true;
    // Every pass resets the edges to 1 pixel, so the right edge narrows again once no drop-down
    // list is present.
    top_->resize(top_->width(), 1);
    bottom_->resize(bottom_->width(), 1);
    left_->resize(1, left_->height());
    right_->resize(1, right_->height());
    button_->hide();

    for (QWidget* child : ContentChildren()) {
        const QString type = ChildTypeName(child);
        if (isDropDownList(type)) {
            button_->show();
            // A 20-pixel right edge holds the button inset by 1 pixel, 18 wide. Its height is the
            // right edge's height from before `placeEdges`.
            right_->resize(20, right_->height());
            button_->setGeometry(1, 1, std::max(0, right_->width() - 2), std::max(0, right_->height() - 2));
            button_->DrawArrow(true);
            placeEdges();
            child->setGeometry(-1, -1, top_->width(), child->height());
            inLayout_ = false;
            // The guard is lifted so that this resize's event lays out again. A child 22 high
            // makes the frame 20 high. There is no resize event if the height is already right.
            resize(width(), child->height() - 2);  // lays out again at the new height
            inLayout_ = true;
        } else if (type == u"hscrollbar") {
            placeEdges();
            // A twips amount turned into pixels, used for both offsets.
            const int offset = TwipsToPixels(-8);
            child->setGeometry(offset, offset, width() + 2, height() + 2);
        } else if (type == u"treeview") {
            placeEdges();
            child->setGeometry(-2, -2, width() + 4, height() + 4);
        } else if (type == u"checkbox") {
            // The edges form a small box at the left, centred near the middle; 30 high gives top 9
            // and a bottom edge at 20.
            const int top = height() / 2 - 6;
            top_->setGeometry(0, top, 10, 2);
            left_->setGeometry(0, top, 2, 11);
            right_->setGeometry(10, top, 2, 11);
            bottom_->setGeometry(0, left_->y() + 11, 12, 2);
            child->setGeometry(-1, -1, width() + 2, height() + 2);
        } else {
            placeEdges();
            child->setGeometry(-1, -1, width() + 2, height() + 2);
        }
        // The drop button shows the same cursor as the child.
        button_->setCursor(child->cursor());
    }
    // Raised above the child so that the edges cover its border; raising `right_` also lifts the
    // button.
    top_->raise();
    left_->raise();
    bottom_->raise();
    right_->raise();
    inLayout_ = false;
}

void FlatControl::buttonClick()
{
    // `Click` is always emitted. The loop then stops at the first child that is disabled, is not a
    // `QComboBox`, or is empty.
    emit Click();
    for (QWidget* child : ContentChildren()) {
        if (!child->isEnabled())
            return;
        auto* list = qobject_cast<QComboBox*>(child);
        if (!list || list->count() < 1)
            return;
        list->showPopup();
    }
}

void FlatControl::resizeEvent(QResizeEvent*)
{
    UpdateLayout();
}

void FlatControl::showEvent(QShowEvent*)
{
    UpdateLayout();
    // The second pass starts from the geometry the first pass left, such as the right edge's full
    // height.
    UpdateLayout();
}

bool FlatControl::event(QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        // A child added after show is laid out once it is fully made.
        QTimer::singleShot(0, this, [this] { UpdateLayout(); });
    }
    return QWidget::event(event);
}

bool FlatControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove &&
        (watched == top_ || watched == bottom_ || watched == left_ || watched == right_))
        emit MouseMove();
    return QWidget::eventFilter(watched, event);
}

void FlatControl::mouseMoveEvent(QMouseEvent*)
{
    emit MouseMove();
}

QVariantMap FlatControl::SaveProperties() const
{
    PropertyBag bag;
    bag.Write(QStringLiteral("BorderColor"), borderColor_, OleColor(0));
    // Loading uses the same defaults, so a value missing from the bag comes back as this default.
    bag.Write(QStringLiteral("BackColor"), backColor_, ambientBackColour());
    return bag.values();
}

void FlatControl::LoadProperties(const QVariantMap& values)
{
    const PropertyBag bag(values);
    borderColor_ = bag.Read(QStringLiteral("BorderColor"), OleColor(0)).toUInt();
    backColor_ = bag.Read(QStringLiteral("BackColor"), ambientBackColour()).toUInt();
    for (FlatEdge* edge : {top_, bottom_, left_, right_})
        edge->setColour(ResolveColour(borderColor_));
    applyBackColour();
    // Redrawn cleared, because both colours may have changed.
    button_->DrawArrow(true);
}

}  // namespace wm
