/*
 * Checks that every visible text in a window can be read: it is neither cut off, nor hidden under
 * or overlapping another control, nor too close in colour to its ground. Checker walks the widget
 * tree once and records each control's text ink and painted area in window coordinates. Measuring
 * already reports captions too big for their room; then every text is checked against its
 * ancestors and the window's shape, and every pair of controls for overlaps in stacking order.
 * Faults are collected as lines prefixed with the window's name and returned together.
 */
#include "TextFit.h"

#include "controls/ButtonPainter.h"
#include "controls/CommandButton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocument>

#include <cmath>
#include <optional>

namespace wmtest {

namespace {

// One visible control of the window, in window coordinates.
struct Control {
    QWidget* widget = nullptr;
    QString caption;  // empty: no text
    // Empty when the control has no text.
    QRect textRect;   // where its text's ink lies
    // Empty for a control that draws nothing, so such a control never counts as covering a text.
    QRect paintRect;  // what it covers of the controls below it
    bool HasText() const { return !caption.isEmpty(); }
};

// Lets a multi-line caption fit in a one-line fault message: "a\nb" becomes "a / b".
QString oneLine(QString text)
{
    text.replace(u'\n', QStringLiteral(" / "));
    return text;
}

// Produces a line such as `QLabel title "Hello"`, or `QPushButton (no name)` when the widget has
// neither a name nor a caption.
QString describe(const QWidget* w, const QString& caption)
{
    QString name = w->objectName().isEmpty() ? QStringLiteral("(no name)") : w->objectName();
    QString line = QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), name);
    if (!caption.isEmpty())
        line += QStringLiteral(" \"%1\"").arg(oneLine(caption));
    return line;
}

bool matches(const QWidget* w, const QString& caption, const QString& name)
{
    // An allowance entry may name a control by its object name or by its caption; an empty name or
    // caption never matches.
    return (!w->objectName().isEmpty() && w->objectName() == name) || (!caption.isEmpty() && caption == name);
}

// Widgets whose children are their own parts, not controls of the window.
bool isCompound(const QWidget* w)
{
    // Web views are matched by class name, so this file needs no web engine header.
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || w->inherits("QWebEngineView");
}

// A plain container or hit area draws nothing of its own.
bool drawsNothing(const QWidget* w)
{
    // Only a widget of exactly class QWidget qualifies; any subclass is assumed to paint.
    return w->metaObject() == &QWidget::staticMetaObject && !w->autoFillBackground() &&
           !w->testAttribute(Qt::WA_StyledBackground);
}

// The ink of `text` laid out in `box` by boundingRect: the box's height less
// the unused space above the tallest and below the deepest glyph.
QRect inkOf(const QFontMetrics& metrics, const QRect& box, const QString& text)
{
    // Newlines are flattened so that one tight box covers the glyphs of every line. Example: box
    // top 10, height 16, ascent 12, descent 4, tight top −9 and bottom 2 gives ink from y 13 to 25
    // (exclusive), 12 px high.
    QString flat = text;
    flat.replace(u'\n', u' ');
    const QRect tight = metrics.tightBoundingRect(flat);
    const int top = box.top() + metrics.ascent() + tight.top();
    const int bottom = box.top() + box.height() - metrics.descent() + tight.bottom() + 1;  // exclusive
    return QRect(box.left(), top, box.width(), std::max(0, bottom - top));
}

class Checker {
public:
    // `allowed` is kept by reference, so the list must outlive the checker, as it does within
    // TextFitFaults.
    Checker(QWidget* window, const QList<AllowedOverlap>& allowed, QString name)
        : window_(window), allowed_(allowed), name_(std::move(name))
    {}

    QStringList Run()
    {
        // Collecting also measures each control and reports captions that do not fit their room;
        // clipping and overlap checks then use the complete list of controls.
        collect(window_);
        for (const Control& c : controls_) {
            if (c.HasText())
                checkClipping(c);
        }
        checkOverlaps();
        return faults_;
    }

private:
    void fault(const QWidget* w, const QString& caption, const QString& what)
    {
        // The format is "window: Class name "caption": what".
        faults_ << QStringLiteral("%1: %2: %3").arg(name_, describe(w, caption), what);
    }

    // Only the top-left corner is mapped; the size is kept, which is correct because mapping
    // between widgets only translates.
    QRect toWindow(const QWidget* w, const QRect& r) const { return QRect(w->mapTo(window_, r.topLeft()), r.size()); }

    // The part of the widget its parents let show, in window coordinates.
    QRect shownPart(const QWidget* w) const
    {
        // Intersects with each ancestor's rect up to the window, then with the window, so a widget
        // scrolled or pushed partly out of its parent counts only for what shows.
        QRect shown = toWindow(w, w->rect());
        for (const QWidget* p = w->parentWidget(); p && p != window_; p = p->parentWidget())
            shown &= toWindow(p, p->rect());
        return shown & window_->rect();
    }

    void collect(QWidget* parent)
    {
        for (QObject* child : parent->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            // Child windows such as dialogs are checked on their own, not as part of this one;
            // widgets hidden relative to the window are skipped along with their whole subtree.
            if (!w || w->isWindow() || !w->isVisibleTo(window_))
                continue;
            // Parked wholly outside the window: nothing of it shows.
            if (!toWindow(w, w->rect()).intersects(window_->rect()))
                continue;
            measure(w);
            // A compound widget's inner parts are not visited, so the widget alone stands for its
            // inner scroll bars or editors.
            if (!isCompound(w))
                collect(w);
        }
    }

    void measure(QWidget* w)
    {
        Control c;
        c.widget = w;
        c.paintRect = drawsNothing(w) ? QRect() : shownPart(w);
        // CommandButton is tried before the general button types, so it gets its own measure even
        // if it is also one of them. A combo box gets no caption and enters the list only with its
        // painted area.
        if (auto* button = qobject_cast<wm::CommandButton*>(w)) {
            measureCommandButton(button, c);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            measureLabel(label, c);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            measureButton(button, c);
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            measureList(list);
        }
        controls_ << c;
    }

    // Checks the text box `box` (widget coordinates) of a plain caption laid
    // out in `room` with `flags`; returns the text's rect.
    QRect fitPlain(QWidget* w, const QString& caption, const QRect& room, int flags, const QRect& inkRoom)
    {
        // Checks width against `room` and glyph height against `inkRoom`, which may be larger than
        // `room` (a whole button, a content box), so glyphs may reach into padding.
        const QFontMetrics metrics(w->font());
        const QRect box = metrics.boundingRect(room, flags, caption);
        // boundingRect can only be wider than the room when a word or unwrapped line does not fit;
        // wrapped text grows in height instead.
        if (box.width() > room.width()) {
            fault(w, caption,
                  QStringLiteral("caption cut: needs %1 px wide, has %2 px%3")
                      .arg(box.width())
                      .arg(room.width())
                      .arg((flags & Qt::TextWordWrap) ? QStringLiteral(" (a word is wider than the line)") : QString()));
        }
        const QRect ink = inkOf(metrics, box, caption);
        // A pixel of antialiased edge may go.
        if (ink.top() < inkRoom.top() - 1 || ink.bottom() > inkRoom.bottom() + 1) {
            fault(w, caption,
                  QStringLiteral("caption cut at the %1: its glyphs need %2 px high (y %3..%4), has %5 px (y %6..%7)")
                      .arg(ink.top() < inkRoom.top() ? QStringLiteral("top") : QStringLiteral("bottom"))
                      .arg(ink.height())
                      .arg(ink.top())
                      .arg(ink.bottom())
                      .arg(inkRoom.height())
                      .arg(inkRoom.top())
                      .arg(inkRoom.bottom()));
        }
        // What the text covers: its ink (across: the advance box of a text
        // of several lines).
        int left = box.left();
        int right = box.right();
        if (!caption.contains(u'\n') && box.height() < 2 * metrics.lineSpacing()) {
            const QRect tight = metrics.tightBoundingRect(caption);
            left = box.left() + std::max(0, tight.left());
            right = std::min(box.right(), box.left() + tight.right());
        }
        // Clamped to the room, so a cut caption, already reported, does not also count as running
        // out of its parent.
        return QRect(QPoint(std::max(left, room.left()), ink.top()), QPoint(std::min(right, room.right()), ink.bottom()));
    }

    void measureLabel(QLabel* label, Control& c)
    {
        if (label->text().isEmpty()) {
            // A label with no text, no picture, no fill and no frame paints nothing, so it cannot
            // cover anything.
            if (label->pixmap().isNull() && !label->autoFillBackground() && label->frameWidth() == 0)
                c.paintRect = QRect();  // an empty, see-through label
            return;
        }
        c.caption = label->text();
        // A see-through label covers only its text.
        if (!label->autoFillBackground() && label->frameWidth() == 0)
            c.paintRect = QRect();

        QRect room = label->contentsRect();
        const int margin = label->margin();
        // Mirrors QLabel's own layout: the contents rect less the margin, then the indent on each
        // aligned side.
        room.adjust(margin, margin, -margin, -margin);
        const int align = static_cast<int>(QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = label->fontMetrics().horizontalAdvance(u'x') / 2;
        if (indent > 0) {
            if (align & Qt::AlignLeft)
                room.setLeft(room.left() + indent);
            if (align & Qt::AlignRight)
                room.setRight(room.right() - indent);
            if (align & Qt::AlignTop)
                room.setTop(room.top() + indent);
            if (align & Qt::AlignBottom)
                room.setBottom(room.bottom() - indent);
        }

        // AutoText is treated as rich whenever Qt would guess it to be.
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        QRect text;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(label->text());
            // The caption becomes the document's plain text, so fault messages and allowance
            // matches use the visible words, not the markup.
            c.caption = doc.toPlainText();
            if (label->wordWrap())
                doc.setTextWidth(room.width());
            // idealWidth is the widest line after wrapping; without word wrap the document is
            // unbounded, so this is the full unwrapped width.
            const int needW = int(std::ceil(doc.idealWidth()));
            const int needH = int(std::ceil(doc.size().height()));
            if (needW > room.width())
                fault(label, c.caption,
                      QStringLiteral("text cut: needs %1 px wide, has %2 px").arg(needW).arg(room.width()));
            if (needH > room.height())
                fault(label, c.caption,
                      QStringLiteral("text cut: needs %1 px high, has %2 px").arg(needH).arg(room.height()));
            // The reported text area is clamped to the room and placed by the label's alignment.
            text = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                       QSize(std::min(needW, room.width()), std::min(needH, room.height())), room);
        } else {
            int flags = align | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
            if (label->buddy())
                flags |= Qt::TextShowMnemonic;
            text = fitPlain(label, c.caption, room, flags, room);
        }
        c.textRect = toWindow(label, text);
        if (c.paintRect.isNull())
            c.paintRect = c.textRect & shownPart(label);
    }

    void measureButton(QAbstractButton* button, Control& c)
    {
        if (button->text().isEmpty())
            return;
        c.caption = button->text();
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle* style = button->style();
        QRect room;
        int flags = Qt::TextShowMnemonic;
        if (qobject_cast<QCheckBox*>(button)) {
            // Check boxes and radio buttons lay out text to the left of their indicator's contents
            // area; push buttons centre it.
            room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
            flags |= static_cast<int>(QStyle::visualAlignment(button->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter));
        } else if (qobject_cast<QRadioButton*>(button)) {
            room = style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
            flags |= static_cast<int>(QStyle::visualAlignment(button->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter));
        } else {
            room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            flags |= Qt::AlignCenter;
        }
        if (!button->icon().isNull())
            room.setLeft(room.left() + button->iconSize().width() + 4);
        // The whole button rect is the glyph limit, so a caption may extend into the style's
        // padding vertically.
        const QRect text = fitPlain(button, c.caption, room, flags, button->rect());
        c.textRect = toWindow(button, text);
    }

    // A drop-down list's entries are data (the style elides them across),
    // but its box must be high enough for a line of its font.
    void measureList(QComboBox* list)
    {
        // An editable list's text belongs to its inner line edit, which is not checked.
        if (list->isEditable())
            return;
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.currentText = list->currentText();
        // The field as far as the parents let it show (a flat frame hides the list's edge).
        const QRect shown = shownPart(list).translated(-list->mapTo(window_, QPoint(0, 0)));
        const QRect laidOut =
            list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        const QRect field = laidOut & shown;
        // With no current entry, "Ag" stands in, so the check still covers a tall letter and a
        // descender.
        const QString sample = list->currentText().isEmpty() ? QStringLiteral("Ag") : list->currentText();
        const QFontMetrics metrics(list->font());
        const QRect box = metrics.boundingRect(laidOut, Qt::AlignLeft | Qt::AlignVCenter, sample);
        const QRect ink = inkOf(metrics, box, sample);
        // The top/bottom choice in the message uses the same one-pixel slack as the test, unlike
        // fitPlain.
        if (ink.top() < field.top() - 1 || ink.bottom() > field.bottom() + 1) {
            fault(list, list->currentText(),
                  QStringLiteral("entry text cut at the %1: its glyphs need %2 px high (y %3..%4), the box shows %5 px "
                                 "(y %6..%7)")
                      .arg(ink.top() < field.top() - 1 ? QStringLiteral("top") : QStringLiteral("bottom"))
                      .arg(ink.height())
                      .arg(ink.top())
                      .arg(ink.bottom())
                      .arg(field.height())
                      .arg(field.top())
                      .arg(field.bottom()));
        }
    }

    void measureCommandButton(wm::CommandButton* button, Control& c)
    {
        const wm::ButtonLayout layout = button->Layout();
        // The content box the painter lays out in.
        const QRect content = button->rect().adjusted(4, 4, -4, -4);
        const QString caption = button->Caption();
        // "picture leaves the content box: picture x 1..2 y 3..4, box x ..."
        const auto leaves = [&](const QString& part, const QRect& r) {
            return QStringLiteral("%1 leaves the content box: %1 x %2..%3 y %4..%5, box x %6..%7 y %8..%9")
                .arg(part)
                .arg(r.left())
                .arg(r.right())
                .arg(r.top())
                .arg(r.bottom())
                .arg(content.left())
                .arg(content.right())
                .arg(content.top())
                .arg(content.bottom());
        };
        // The picture is checked even on a button without a caption; an empty caption then returns
        // with no text recorded.
        if (!button->Icon().isNull() && !content.contains(layout.pictureBox))
            fault(button, caption, leaves(QStringLiteral("picture"), layout.pictureBox));
        if (caption.isEmpty())
            return;
        c.caption = caption;
        if (!content.contains(layout.captionBox))
            fault(button, caption, leaves(QStringLiteral("caption"), layout.captionBox));
        if (!button->Icon().isNull() && layout.captionBox.intersects(layout.pictureBox))
            fault(button, caption, QStringLiteral("caption and picture overlap"));
        // The whole caption, as the painter draws it into its box.
        c.textRect = toWindow(button, fitPlain(button, caption, layout.captionBox, wm::CaptionTextFlags(), content));
    }

    // The text must show within every parent, the window and its shape.
    void checkClipping(const Control& c)
    {
        // Every ancestor up to the window is checked; only the first one that cuts the text is
        // reported.
        for (QWidget* parent = c.widget->parentWidget(); parent; parent = parent->parentWidget()) {
            const QRect shown = toWindow(parent, parent->rect());
            if (!shown.contains(c.textRect)) {
                const QRect part = shown & c.textRect;
                fault(c.widget, c.caption,
                      QStringLiteral("text runs out of %1: text x %2..%3 y %4..%5, %1 shows x %6..%7 y %8..%9 "
                                     "(%10 of %11 px wide visible)")
                          .arg(parent == window_ ? QStringLiteral("the window") : describe(parent, QString()))
                          .arg(c.textRect.left())
                          .arg(c.textRect.right())
                          .arg(c.textRect.top())
                          .arg(c.textRect.bottom())
                          .arg(shown.left())
                          .arg(shown.right())
                          .arg(shown.top())
                          .arg(shown.bottom())
                          .arg(std::max(0, part.width()))
                          .arg(c.textRect.width()));
                return;
            }
            if (parent == window_)
                break;
        }
        // An empty mask means the window has no shape; otherwise any part of the text outside the
        // mask leaves at least one rectangle after subtraction.
        const QRegion shape = window_->mask();
        if (!shape.isEmpty() && QRegion(c.textRect).subtracted(shape).rectCount() > 0)
            fault(c.widget, c.caption, QStringLiteral("text runs out of the window's shape"));
    }

    // Whether `a` is drawn above `b`: children above their parents, later
    // siblings above earlier ones.
    bool isAbove(const QWidget* a, const QWidget* b) const
    {
        // Both chains run from the topmost ancestor down to the widget itself.
        QList<const QWidget*> chainA;
        for (const QWidget* w = a; w; w = w->parentWidget())
            chainA.prepend(w);
        QList<const QWidget*> chainB;
        for (const QWidget* w = b; w; w = w->parentWidget())
            chainB.prepend(w);
        int i = 0;
        // `i` becomes the first level where the chains part; both widgets lie in the same window,
        // so they share at least the window.
        while (i < chainA.size() && i < chainB.size() && chainA[i] == chainB[i])
            ++i;
        // Also reached when `a` and `b` are the same widget.
        if (i == chainA.size())
            return false;  // a is an ancestor of b
        // `b` is an ancestor of `a`, and a child is drawn above its parent.
        if (i == chainB.size())
            return true;
        const QObjectList& siblings = chainA[i - 1]->children();
        // The common parent paints its children in list order, so the one later in the list is
        // above.
        return siblings.indexOf(const_cast<QWidget*>(chainA[i])) > siblings.indexOf(const_cast<QWidget*>(chainB[i]));
    }

    std::optional<AllowedOverlap> allowance(const Control& text, const Control& other) const
    {
        for (const AllowedOverlap& entry : allowed_) {
            // Entries are directional: `text` is the text side and `other` is what it lies on;
            // checkOverlaps also tries the reverse.
            if (entry.window == name_ && matches(text.widget, text.caption, entry.text) &&
                matches(other.widget, other.caption, entry.other))
                return entry;
        }
        return std::nullopt;
    }

    // A text lying on a plain coloured box (a label that fills its
    // background) must differ from that colour enough to be read.
    void checkContrast(const Control& t, const Control& o, const QRect& common)
    {
        const auto* box = qobject_cast<const QLabel*>(o.widget);
        // Only a label that fills a solid background with no picture counts as a plain coloured
        // box.
        if (!box || !box->autoFillBackground() || !box->pixmap().isNull())
            return;
        const QBrush back = box->palette().brush(box->backgroundRole());
        if (back.style() != Qt::SolidPattern)
            return;
        const QColor text = t.widget->palette().color(t.widget->foregroundRole());
        const double ratio = contrast(text, back.color());
        if (ratio < kLeastContrast) {
            fault(t.widget, t.caption,
                  QStringLiteral("text in %1 on %2's background %3 (contrast %4:1): %5x%6 px of the text cannot be read")
                      .arg(text.name(), describe(o.widget, o.caption), back.color().name())
                      .arg(ratio, 0, 'f', 2)
                      .arg(common.width())
                      .arg(common.height()));
        }
    }

    // A text control that fills its own ground (a title box, a check box
    // on white) must differ from that ground enough to be read.
    void checkOwnGround(const Control& t)
    {
        if (!t.widget->autoFillBackground())
            return;
        const QBrush back = t.widget->palette().brush(t.widget->backgroundRole());
        if (back.style() != Qt::SolidPattern)
            return;
        // Check boxes and option buttons draw their captions in the window's
        // text colour.
        const bool checkable = qobject_cast<const QCheckBox*>(t.widget) || qobject_cast<const QRadioButton*>(t.widget);
        // Check boxes and radio buttons draw in WindowText; other controls use their foreground
        // role.
        const QColor text = t.widget->palette().color(checkable ? QPalette::WindowText : t.widget->foregroundRole());
        const double ratio = contrast(text, back.color());
        if (ratio < kLeastContrast)
            fault(t.widget, t.caption,
                  QStringLiteral("text in %1 on its own background %2 (contrast %3:1) cannot be read")
                      .arg(text.name(), back.color().name())
                      .arg(ratio, 0, 'f', 2));
    }

    // The contrast ratio of two colours (1 for equal colours, 21 for black on white).
    static double contrast(const QColor& a, const QColor& b)
    {
        auto luminance = [](const QColor& c) {
            // Each channel is linearised, then weighted into luminance. Black on white gives (1 +
            // 0.05) / (0 + 0.05) = 21; equal colours give 1.
            auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        const double la = luminance(a);
        const double lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
    // Below this a text is hard to tell from its background; designed pale
    // texts (a light grey on white) stay above it.
    static constexpr double kLeastContrast = 1.5;

    // Whether `o` is a part of a larger control that overlaps the text too
    // (the list inside a flat frame): the larger one speaks for it.
    bool insideOverlapping(const Control& o, const Control& t) const
    {
        // Walks the other control's ancestors below the window; an ancestor that also holds the
        // text ends the search, since it cannot speak for an overlap with its own part.
        for (const QWidget* a = o.widget->parentWidget(); a && a != window_; a = a->parentWidget()) {
            if (a->isAncestorOf(t.widget))
                return false;
            for (const Control& c : controls_) {
                // A textless ancestor whose painted area reaches the text takes this pair's place
                // in the check.
                if (c.widget == a && c.textRect.isEmpty() && c.paintRect.intersects(t.textRect))
                    return true;
            }
        }
        return false;
    }

    void checkOverlaps()
    {
        QSet<QString> reported;
        for (const Control& t : controls_) {
            if (!t.HasText() || t.textRect.isEmpty())
                continue;
            checkOwnGround(t);
            for (const Control& o : controls_) {
                // Ancestors and descendants are skipped: a text inside a box, or a box inside the
                // text's control, is meant to overlap.
                if (o.widget == t.widget || o.paintRect.isEmpty() || t.widget->isAncestorOf(o.widget) ||
                    o.widget->isAncestorOf(t.widget))
                    continue;
                const QRect common = t.textRect & o.paintRect;
                if (common.isEmpty() || insideOverlapping(o, t))
                    continue;
                const bool tAbove = isAbove(t.widget, o.widget);
                // Contrast is checked only when the text is drawn on top of the other control.
                if (tAbove)
                    checkContrast(t, o, common);
                if (const auto entry = allowance(t, o)) {
                    // An allowed overlap still needs the text to be stacked above the other
                    // control, or it is reported as hidden.
                    if (!tAbove)
                        fault(t.widget, t.caption,
                              QStringLiteral("text is hidden under %1 (allowed to overlap it: %2; the text must be "
                                             "stacked above it): %3x%4 px of the text covered")
                                  .arg(describe(o.widget, o.caption), entry->reason)
                                  .arg(common.width())
                                  .arg(common.height()));
                    continue;
                }
                if (allowance(o, t))
                    continue;  // the other's text lies on this one by design
                // A text may lie over a textless control below it; text over text, or text under
                // anything, is reported.
                if (!o.HasText() && tAbove)
                    continue;  // text over a picture or a box is what the layout means
                const auto a = quintptr(t.widget);
                const auto b = quintptr(o.widget);
                // The key orders the two pointers, so a pair is reported once even when each text
                // overlaps the other.
                const QString key = QStringLiteral("%1-%2").arg(std::min(a, b)).arg(std::max(a, b));
                if (reported.contains(key))
                    continue;
                reported.insert(key);
                fault(t.widget, t.caption,
                      QStringLiteral("text overlaps %1, which is stacked %2 it: %3x%4 px at x %5 y %6")
                          .arg(describe(o.widget, o.caption), tAbove ? QStringLiteral("below") : QStringLiteral("above"))
                          .arg(common.width())
                          .arg(common.height())
                          .arg(common.left())
                          .arg(common.top()));
            }
        }
    }

    QWidget* window_;
    // A reference to the caller's list; it is never copied.
    const QList<AllowedOverlap>& allowed_;
    QString name_;
    QList<Control> controls_;
    QStringList faults_;
};

}  // namespace

QStringList TextFitFaults(QWidget* window, const QList<AllowedOverlap>& allowed, const QString& windowName)
{
    QString name = windowName;
    // The name used in every fault line is the given name, else the window's object name, else its
    // class name.
    if (name.isEmpty())
        name =
            window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : window->objectName();
    return Checker(window, allowed, name).Run();
}

}  // namespace wmtest
