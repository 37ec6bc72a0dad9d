/*
 * A skinned push button widget. Property setters store a value, mark it in changes_ and usually
 * repaint at once. A repaint builds a ButtonLook from the current state and paints it into the
 * back_ image, and paintEvent only copies that image to the screen. Mouse presses, Space, Enter
 * and the Alt access key drive the pressed and hovered flags and emit Click and the mouse and key
 * signals; leaving is detected by a 10 ms timer that polls which widget is under the cursor.
 * SaveProperties and LoadProperties move the properties through a PropertyBag with defaults, and
 * while loading, redraws and tooltip rebuilds are held back until the end.
 */
#include "controls/CommandButton.h"

#include "controls/AccessKey.h"
#include "controls/MouseCodes.h"
#include "controls/MousePointer.h"
#include "controls/clsToolTip.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QShortcutEvent>

namespace wm {

namespace {

// Interval of the hover watch; the cursor leaving is noticed within about this many milliseconds.
constexpr int kHoverWatchMs = 10;
// resizeEvent grows any side smaller than this back to it.
constexpr int kMinimumSide = 10;  // 150 twips

// Key codes as the key events report them: letters and digits by their
// upper-case character, the common keys by their usual virtual-key numbers.
int keyCode(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Delete:
        return 46;
    default:
        // Qt key values for letters and digits equal their upper-case character code, e.g. Key_A
        // is 65, so they pass unchanged; other keys keep only their low 16 bits.
        return key < 0x80 ? key : key & 0xFFFF;
    }
}

// Packs a picture for saving as a map of its image and whether it is an icon; a null picture gives
// an invalid QVariant, the same value SaveProperties passes as the default.
QVariant imageVariant(const Picture& picture)
{
    if (picture.isNull())
        return QVariant();
    QVariantMap map;
    map.insert(QStringLiteral("image"), picture.image);
    map.insert(QStringLiteral("icon"), picture.kind == Picture::Kind::Icon);
    return map;
}

// Inverse of imageVariant: a missing or empty map gives a null image of kind Bitmap, because the
// absent "icon" entry reads as false.
Picture pictureFromVariant(const QVariant& value)
{
    Picture picture;
    const QVariantMap map = value.toMap();
    picture.image = map.value(QStringLiteral("image")).value<QImage>();
    picture.kind = map.value(QStringLiteral("icon")).toBool() ? Picture::Kind::Icon : Picture::Kind::Bitmap;
    return picture;
}

}  // namespace

// The caption starts as the name. Mouse tracking lets moves arrive without a held button, which
// mouseMoveEvent needs in order to notice the cursor entering. probe_ returns the widget under the
// global cursor, and watchHover compares it with this.
CommandButton::CommandButton(QWidget* parent, const QString& name) : QWidget(parent), caption_(name)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    hoverWatch_.setInterval(kHoverWatchMs);
    connect(&hoverWatch_, &QTimer::timeout, this, &CommandButton::watchHover);
    probe_ = [] { return QApplication::widgetAt(QCursor::pos()); };
    updateAccessKey();
    resize(75, 25);
}

CommandButton::~CommandButton() = default;

// Records a property as changed and repaints only when redrawNow is set; setters that pass false
// just record, and their effect shows at the next redraw.
void CommandButton::changed(const QString& name, bool redrawNow)
{
    changes_.Mark(name);
    if (redrawNow)
        redraw();
}

void CommandButton::setCaption(const QString& caption)
{
    caption_ = caption;
    // The access key is taken from the new caption before the redraw. Assistive tools are then
    // told that the name changed, because AccessibleName is derived from the caption.
    updateAccessKey();
    changed(QStringLiteral("Caption"), true);
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// Builds the name read by assistive tools: each "&" is dropped and the character after it kept,
// then the lines are joined. Example: "&Save\r\nFile" becomes "Save\r\nFile", then "Save, File". A
// single "&" at the very end is kept as it is. An empty result falls back to the tooltip text.
QString CommandButton::AccessibleName() const
{
    QString name;
    for (qsizetype i = 0; i < caption_.size(); ++i) {
        if (caption_[i] == u'&' && i + 1 < caption_.size()) {
            ++i;  // "&&" is a plain ampersand; "&x" marks the access key
            name += caption_[i];
            continue;
        }
        name += caption_[i];
    }
    // The lines read as one: a comma between them unless one ends the line.
    QString joined;
    // SkipEmptyParts drops empty splits and the trimmed check drops lines holding only spaces.
    // After a line that ends in a comma, only a space is added, so "Yes,\nNo" reads "Yes, No".
    for (const QString& part : name.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts)) {
        const QString line = part.trimmed();
        if (line.isEmpty())
            continue;
        if (!joined.isEmpty())
            joined += joined.endsWith(u',') ? QStringLiteral(" ") : QStringLiteral(", ");
        joined += line;
    }
    name = joined;
    return name.isEmpty() ? toolTipText_ : name;
}

// Emits Click only when enabled; Enter uses this, while the Alt shortcut in event() makes the same
// check itself.
void CommandButton::Activate()
{
    if (isEnabled())
        emit Click();
}

void CommandButton::setButtonStyle(int style)
{
    // Style 3 turns Transparent off. The window region is set or cleared for the new style before
    // the redraw.
    style_ = style;
    if (style_ == 3)
        transparent_ = false;
    applyRegion();
    changed(QStringLiteral("ButtonStyle"), true);
}

void CommandButton::setIcon(const Picture& picture)
{
    icon_ = picture;
    // A picture made for a scaled screen holds more pixels than its size.
    const QSize own = picture.image.deviceIndependentSize().toSize();
    // Without a picture the own size is 32 x 32. With IconSize 2 the icon size follows the
    // picture's own size at once.
    originalW_ = picture.isNull() ? 32 : own.width();
    originalH_ = picture.isNull() ? 32 : own.height();
    if (iconSize_ == 2) {
        iconWidth_ = originalW_;
        iconHeight_ = originalH_;
    }
    changed(QStringLiteral("Icon"), true);
}

void CommandButton::setIconHover(const Picture& picture)
{
    iconHover_ = picture;
    // No redraw here: the hover picture shows only while hovered_, and the next hover redraw picks
    // it up.
    changed(QStringLiteral("IconHover"), false);
}

void CommandButton::setIconPosition(int position)
{
    iconPosition_ = position;
    changed(QStringLiteral("IconPosition"), true);
}

// Sizes 0 and 1 fix 16 or 32 pixels and size 2 uses the picture's own size. Any other value keeps
// IconWidth and IconHeight as last set. A later setIconSize with 0, 1 or 2 overwrites widths that
// were set directly.
void CommandButton::applyIconSize()
{
    switch (iconSize_) {
    case 0:
        iconWidth_ = iconHeight_ = 16;
        break;
    case 1:
        iconWidth_ = iconHeight_ = 32;
        break;
    case 2:
        iconWidth_ = originalW_;
        iconHeight_ = originalH_;
        break;
    default:
        break;  // IconWidth and IconHeight as set
    }
}

void CommandButton::setIconSize(int size)
{
    iconSize_ = size;
    applyIconSize();
    changed(QStringLiteral("IconSize"), true);
}

void CommandButton::setIconWidth(int width)
{
    iconWidth_ = width;
    changed(QStringLiteral("IconWidth"), true);
}

void CommandButton::setIconHeight(int height)
{
    iconHeight_ = height;
    changed(QStringLiteral("IconHeight"), true);
}

void CommandButton::setMaskColor(OleColor colour)
{
    maskColor_ = colour;
    changed(QStringLiteral("MaskColor"), true);
}

void CommandButton::setBackColor(OleColor colour)
{
    backColor_ = colour;
    changed(QStringLiteral("BackColor"), true);
}

void CommandButton::setForeColor(OleColor colour)
{
    foreColor_ = colour;
    changed(QStringLiteral("ForeColor"), true);
}

void CommandButton::setColorHover(OleColor colour)
{
    // This setter and the next few record the value without a redraw; it shows from the next one.
    colorHover_ = colour;
    changed(QStringLiteral("ColorHover"), false);
}

void CommandButton::setColorPressed(OleColor colour)
{
    colorPressed_ = colour;
    changed(QStringLiteral("ColorPressed"), false);
}

void CommandButton::setDefaultColors(bool on)
{
    defaultColors_ = on;
    changed(QStringLiteral("DefaultColors"), false);
}

void CommandButton::setShowBorder(bool on)
{
    showBorder_ = on;
    changed(QStringLiteral("ShowBorder"), false);
}

void CommandButton::setTransparent(bool on)
{
    transparent_ = on;
    changed(QStringLiteral("Transparent"), true);
}

void CommandButton::setBEVEL(int rings)
{
    bevel_ = rings;
    changed(QStringLiteral("BEVEL"), true);
}

void CommandButton::setBEVELDEPTH(int step)
{
    bevelDepth_ = step;
    changed(QStringLiteral("BEVELDEPTH"), true);
}

void CommandButton::setFocusRect(bool on)
{
    focusRect_ = on;
    changed(QStringLiteral("Focus"), true);
}

void CommandButton::setButtonEnabled(bool on)
{
    setEnabled(on);  // the change event redraws
    // Marked directly instead of through changed(), since changeEvent already redraws on
    // EnabledChange.
    changes_.Mark(QStringLiteral("Enabled"));
}

void CommandButton::setMousePointer(int pointer)
{
    mousePointer_ = pointer;
    // The pointer is applied from both MousePointer and MouseIcon, so setting either one reapplies
    // the pair.
    ApplyMousePointer(this, mousePointer_, mouseIcon_);
    changed(QStringLiteral("MousePointer"), false);
}

void CommandButton::setMouseIcon(const QImage& icon)
{
    mouseIcon_ = icon;
    ApplyMousePointer(this, mousePointer_, mouseIcon_);
    changed(QStringLiteral("MouseIcon"), false);
}

void CommandButton::setToolTipT(const QString& text)
{
    toolTipText_ = text;
    changes_.Mark(QStringLiteral("ToolTipT"));
    // No tip window is built while loading_ is set.
    if (!loading_)
        rebuildToolTip();
    // An icon-only button is named by its tooltip; the tip describes any.
    QAccessibleEvent named(this, caption_.isEmpty() ? QAccessible::NameChanged : QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&named);
}

void CommandButton::setToolTipTitle(const QString& title)
{
    toolTipTitle_ = title;
    changes_.Mark(QStringLiteral("ToolTipTitle"));
    if (!loading_)
        rebuildToolTip();
}

void CommandButton::setToolTip_BackColor(OleColor colour)
{
    toolTipBack_ = colour;
    changed(QStringLiteral("ToolTip_BackColor"), false);
}

void CommandButton::setToolTip_ForeColor(OleColor colour)
{
    toolTipFore_ = colour;
    changed(QStringLiteral("ToolTip_ForeColor"), false);
}

void CommandButton::setDefCurHand(bool on)
{
    defCurHand_ = on;
    changed(QStringLiteral("DefCurHand"), false);
}

void CommandButton::setDefaultButton(bool on)
{
    // Not recorded in changes_ and not among the saved properties; it redraws at once to show or
    // drop the default-button look.
    isDefault_ = on;
    redraw();
}

void CommandButton::Refresh()
{
    redraw();
}

void CommandButton::rebuildToolTip()
{
    // Each change of text or title replaces the whole tip: the old one is destroyed before the new
    // one is created, coloured and registered on this widget.
    toolTip_.reset();  // destroys the previous tip window
    toolTip_ = std::make_unique<clsToolTip>();
    toolTip_->Create(this);
    toolTip_->setForeColor(toolTipFore_);
    toolTip_->setBackColor(toolTipBack_);
    toolTip_->AddTool(this, this, toolTipText_, toolTipTitle_, 1);
}

void CommandButton::updateAccessKey()
{
    // The previous Alt shortcut is released first, so a caption change never leaves the old key
    // bound. A caption without an access key grabs nothing and leaves shortcutId_ at 0, which
    // event() treats as having no shortcut.
    if (shortcutId_ != 0) {
        releaseShortcut(shortcutId_);
        shortcutId_ = 0;
    }
    accessKey_ = AccessKeyOf(caption_);
    if (!accessKey_.isNull()) {
        const QKeySequence sequence(QStringLiteral("Alt+") + accessKey_.toUpper());
        shortcutId_ = grabShortcut(sequence);
    }
}

void CommandButton::applyRegion()
{
    // Called on style change, resize and load, since the rounded region depends on both the style
    // and the size.
    if (style_ == 3)
        setMask(RoundedButtonRegion(width(), height()));
    else
        clearMask();
}

ButtonLook CommandButton::look() const
{
    // Everything PaintButton needs, with stored colours and system colours resolved to QColor at
    // this moment, so a change of system colours shows at the next redraw.
    ButtonLook look;
    look.style = style_;
    look.width = width();
    look.height = height();
    look.pressed = pressed_;
    look.hovered = hovered_;
    look.focused = focused_;
    look.enabled = isEnabled();
    look.isDefault = isDefault_;
    look.focusRect = focusRect_;
    look.transparent = transparent_;
    look.showBorder = showBorder_;
    look.defaultColors = defaultColors_;
    look.back = ResolveColour(backColor_);
    look.fore = ResolveColour(foreColor_);
    look.colorHover = ResolveColour(colorHover_);
    look.colorPressed = ResolveColour(colorPressed_);
    look.highlight = ResolveColour(SystemColourValue(ColourHighlight));
    look.buttonShadow = ResolveColour(SystemColourValue(ColourButtonShadow));
    look.highlight3D = ResolveColour(SystemColourValue(Colour3DHighlight));
    look.darkShadow3D = ResolveColour(SystemColourValue(Colour3DDarkShadow));
    look.bevel = bevel_;
    look.bevelDepth = bevelDepth_;
    look.caption = caption_;
    look.font = font();
    // The hover picture replaces the icon only while hovered, and only when one is set.
    look.picture = (hovered_ && !iconHover_.isNull()) ? iconHover_ : icon_;
    look.pictureOwnSize = QSize(originalW_, originalH_);
    const QSize own = look.picture.image.deviceIndependentSize().toSize();
    // The stored own size is kept unless the chosen picture's actual size differs, e.g. a hover
    // picture of a different size than the icon.
    if (!look.picture.isNull() && own != look.pictureOwnSize)
        look.pictureOwnSize = own;
    look.iconSize = QSize(iconWidth_, iconHeight_);
    look.iconPosition = iconPosition_;
    look.maskColor = ResolveColour(maskColor_);
    look.devicePixelRatio = devicePixelRatioF();
    if (transparent_ && parentWidget()) {
        // The window's own background behind the button, without its children.
        QImage behind((QSizeF(size()) * look.devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
        behind.setDevicePixelRatio(look.devicePixelRatio);
        behind.fill(Qt::transparent);
        parentWidget()->render(&behind, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
        look.windowBackground = behind;
    }
    return look;
}

void CommandButton::redraw(bool drawUnpressed)
{
    // Nothing is drawn while loading_ is set, and LoadProperties calls this once at its end.
    // drawUnpressed draws the released look without clearing pressed_.
    if (loading_)
        return;
    ButtonLook current = look();
    if (drawUnpressed)
        current.pressed = false;
    PaintButton(back_, current);
    update();
}

void CommandButton::paintEvent(QPaintEvent*)
{
    // Drawn afresh when the size or the screen's scale changed.
    if (back_.deviceIndependentSize().toSize() != size() || back_.devicePixelRatio() != devicePixelRatioF())
        redraw();
    // Only copies the prepared image; all drawing happens in redraw.
    QPainter painter(this);
    painter.drawImage(0, 0, back_);
}

void CommandButton::resizeEvent(QResizeEvent*)
{
    // A side below 10 is grown back to 10 and the method returns; the new size triggers another
    // resizeEvent, which sets the region and redraws. Example: 75 x 6 becomes 75 x 10.
    if (width() < kMinimumSide || height() < kMinimumSide) {
        resize(width() < kMinimumSide ? kMinimumSide : width(), height() < kMinimumSide ? kMinimumSide : height());
        return;
    }
    applyRegion();
    redraw();
}

void CommandButton::press(int button, int shift, const QPoint& pos)
{
    // Button, shift and position are kept so that mouseDoubleClickEvent can replay them. Any
    // button except code 2 draws the pressed look; code 2 only emits MouseDown.
    lastButton_ = button;
    lastShift_ = shift;
    lastPos_ = pos;
    if (button != 2) {
        pressed_ = true;
        redraw();
        notifyPressed();
    }
    emit MouseDown(button, shift, pos.x(), pos.y());
}

void CommandButton::release(int button, int shift, const QPoint& pos)
{
    // pressed_ is cleared for every button. Click needs the release inside the widget and the
    // focus on this widget. Example: a release at (80, 10) on a 75 x 25 button is outside, so it
    // gives no click.
    pressed_ = false;
    notifyPressed();
    if (button != 2) {
        redraw();
        const bool inside = pos.x() >= 0 && pos.y() >= 0 && pos.x() < width() && pos.y() < height();
        if (inside && hasFocus())
            emit Click();
    }
    emit MouseUp(button, shift, pos.x(), pos.y());
}

void CommandButton::mousePressEvent(QMouseEvent* event)
{
    press(ButtonCode(event->button()), ShiftCode(event->modifiers()), event->position().toPoint());
}

void CommandButton::mouseReleaseEvent(QMouseEvent* event)
{
    release(ButtonCode(event->button()), ShiftCode(event->modifiers()), event->position().toPoint());
}

void CommandButton::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click arrives as this event, so it is turned into a press that
    // uses the last recorded button, shift and position.
    grabMouse();
    press(lastButton_, lastShift_, lastPos_);
    releaseMouse();  // the implicit grab of the held button keeps the moves coming
}

void CommandButton::mouseMoveEvent(QMouseEvent* event)
{
    // Entering is detected here on the first move inside. Leaving is left to the hover watch,
    // because moves stop arriving once the cursor is over something else.
    const QPoint pos = event->position().toPoint();
    const int shift = ShiftCode(event->modifiers());
    lastShift_ = shift;
    if (rect().contains(pos) && !hovered_) {
        hovered_ = true;
        hoverWatch_.start();
        emit MouseIn(shift);
        redraw();
    }
    emit MouseMove(ButtonsCode(event->buttons()), shift, pos.x(), pos.y());
}

void CommandButton::watchHover()
{
    // While the widget under the cursor is this one, hovering goes on. A child widget or an
    // overlapping window under the cursor counts as leaving.
    if (probe_ && probe_() == this)
        return;
    hoverWatch_.stop();
    hovered_ = false;
    emit MouseOut(lastShift_);
    // A button still held is drawn unpressed but stays pressed, so moving
    // back in shows the press again and a release outside does not click.
    redraw(true);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    const int shift = ShiftCode(event->modifiers());
    // Space presses only once: auto-repeats, and any press while spaceHeld_ is set, are ignored.
    // hovered_ is set so the look matches a mouse press.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && !spaceHeld_) {
        spaceHeld_ = true;
        pressed_ = true;
        hovered_ = true;
        redraw();
        notifyPressed();
    }
    emit KeyDown(keyCode(event->key()), shift);
    // Enter clicks at once, as a push button of the desktop does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Any modifier other than the keypad one stops Enter, so Ctrl+Enter does not click.
    if (enter && !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        Activate();
    // KeyPress carries the first UTF-16 unit of the text; keys that produce no text send none.
    if (!event->text().isEmpty())
        emit KeyPress(event->text().at(0).unicode());
}

void CommandButton::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeated releases are dropped, so a held Space is not released early.
    if (event->isAutoRepeat())
        return;
    const int shift = ShiftCode(event->modifiers());
    if (event->key() == Qt::Key_Space && spaceHeld_) {
        spaceHeld_ = false;
        pressed_ = false;
        hovered_ = false;
        redraw();
        // Released as button 1 at (0, 0), which is inside the widget, so this clicks while the
        // widget has focus.
        release(1, shift, QPoint(0, 0));
    }
    emit KeyUp(keyCode(event->key()), shift);
}

void CommandButton::focusInEvent(QFocusEvent*)
{
    focused_ = true;
    redraw();
}

void CommandButton::focusOutEvent(QFocusEvent*)
{
    // Losing focus cancels a press: pressed_ and spaceHeld_ clear, so a later Space release does
    // nothing and a mouse release finds no focus and does not click.
    focused_ = false;
    pressed_ = false;
    spaceHeld_ = false;
    redraw();
    notifyPressed();
}

void CommandButton::notifyPressed()
{
    // The event names only which state changed, not its new value; assistive tools read the
    // current state themselves.
    QAccessible::State state;
    state.pressed = true;
    QAccessibleStateChangeEvent event(this, state);
    QAccessible::updateAccessibility(&event);
}

void CommandButton::changeEvent(QEvent* event)
{
    // Enabled and font changes both alter the drawing, so they redraw; the base class still
    // handles the event.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        redraw();
    QWidget::changeEvent(event);
}

bool CommandButton::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        // Only the shortcut grabbed by updateAccessKey is taken. It is consumed even when the
        // button is disabled, but it clicks only when enabled.
        if (shortcut->shortcutId() == shortcutId_ && shortcutId_ != 0) {
            if (isEnabled())
                emit Click();
            return true;
        }
    }
    return QWidget::event(event);
}

QVariantMap CommandButton::SaveProperties() const
{
    // Each property is written with the same default that LoadProperties reads it with, so the two
    // lists must stay in step. The caption's default is the object name.
    PropertyBag bag;
    bag.Write(QStringLiteral("Caption"), caption_, objectName());
    bag.Write(QStringLiteral("ButtonStyle"), style_, 1);
    bag.Write(QStringLiteral("Icon"), imageVariant(icon_), QVariant());
    bag.Write(QStringLiteral("IconHover"), imageVariant(iconHover_), QVariant());
    bag.Write(QStringLiteral("IconPosition"), iconPosition_, 1);
    bag.Write(QStringLiteral("IconSize"), iconSize_, 1);
    bag.Write(QStringLiteral("IconWidth"), iconWidth_, 32);
    bag.Write(QStringLiteral("IconHeight"), iconHeight_, 32);
    bag.Write(QStringLiteral("OriginalPicSizeW"), originalW_, 32);
    bag.Write(QStringLiteral("OriginalPicSizeH"), originalH_, 32);
    bag.Write(QStringLiteral("MaskColor"), maskColor_, OleColor(0));
    bag.Write(QStringLiteral("BackColor"), backColor_, SystemColourValue(ColourButtonFace));
    bag.Write(QStringLiteral("ForeColor"), foreColor_, SystemColourValue(ColourButtonText));
    bag.Write(QStringLiteral("ColorHover"), colorHover_, SystemColourValue(Colour3DLight));
    bag.Write(QStringLiteral("ColorPressed"), colorPressed_, SystemColourValue(Colour3DHighlight));
    bag.Write(QStringLiteral("DefaultColors"), defaultColors_, true);
    bag.Write(QStringLiteral("ShowBorder"), showBorder_, false);
    bag.Write(QStringLiteral("Transparent"), transparent_, false);
    bag.Write(QStringLiteral("BEVEL"), bevel_, 2);
    bag.Write(QStringLiteral("BEVELDEPTH"), bevelDepth_, 8);
    bag.Write(QStringLiteral("Focus"), focusRect_, false);
    // The font is written only when it was set on this widget and not inherited.
    if (testAttribute(Qt::WA_SetFont))
        bag.Write(QStringLiteral("Font"), font().toString(), QString());
    bag.Write(QStringLiteral("Enabled"), isEnabled(), true);
    bag.Write(QStringLiteral("MousePointer"), mousePointer_, 0);
    bag.Write(QStringLiteral("MouseIcon"), mouseIcon_.isNull() ? QVariant() : QVariant(mouseIcon_), QVariant());
    bag.Write(QStringLiteral("ToolTipT"), toolTipText_, QString());
    bag.Write(QStringLiteral("ToolTipTitle"), toolTipTitle_, QString());
    bag.Write(QStringLiteral("ToolTip_BackColor"), toolTipBack_, kWhite);
    bag.Write(QStringLiteral("ToolTip_ForeColor"), toolTipFore_, RGBColour(255, 0, 128));
    bag.Write(QStringLiteral("DefCurHand"), defCurHand_, false);
    return bag.values();
}

void CommandButton::LoadProperties(const QVariantMap& values)
{
    // Fields are assigned directly, not through the setters, so there is no per-property redraw,
    // change mark, shortcut grab or accessibility event. loading_ blocks the redraws that setFont
    // and setEnabled would cause. Afterwards the pointer, access key, region and image are updated
    // once.
    const PropertyBag bag(values);
    loading_ = true;
    caption_ = bag.Read(QStringLiteral("Caption"), objectName()).toString();
    style_ = bag.Read(QStringLiteral("ButtonStyle"), 1).toInt();
    icon_ = pictureFromVariant(bag.Read(QStringLiteral("Icon"), QVariant()));
    iconHover_ = pictureFromVariant(bag.Read(QStringLiteral("IconHover"), QVariant()));
    iconPosition_ = bag.Read(QStringLiteral("IconPosition"), 1).toInt();
    iconSize_ = bag.Read(QStringLiteral("IconSize"), 1).toInt();
    iconWidth_ = bag.Read(QStringLiteral("IconWidth"), 32).toInt();
    iconHeight_ = bag.Read(QStringLiteral("IconHeight"), 32).toInt();
    originalW_ = bag.Read(QStringLiteral("OriginalPicSizeW"), 32).toInt();
    originalH_ = bag.Read(QStringLiteral("OriginalPicSizeH"), 32).toInt();
    maskColor_ = bag.Read(QStringLiteral("MaskColor"), 0u).toUInt();
    backColor_ = bag.Read(QStringLiteral("BackColor"), SystemColourValue(ColourButtonFace)).toUInt();
    foreColor_ = bag.Read(QStringLiteral("ForeColor"), SystemColourValue(ColourButtonText)).toUInt();
    colorHover_ = bag.Read(QStringLiteral("ColorHover"), SystemColourValue(Colour3DLight)).toUInt();
    colorPressed_ = bag.Read(QStringLiteral("ColorPressed"), SystemColourValue(Colour3DHighlight)).toUInt();
    defaultColors_ = bag.Read(QStringLiteral("DefaultColors"), true).toBool();
    showBorder_ = bag.Read(QStringLiteral("ShowBorder"), false).toBool();
    transparent_ = bag.Read(QStringLiteral("Transparent"), false).toBool();
    bevel_ = bag.Read(QStringLiteral("BEVEL"), 2).toInt();
    bevelDepth_ = bag.Read(QStringLiteral("BEVELDEPTH"), 8).toInt();
    focusRect_ = bag.Read(QStringLiteral("Focus"), false).toBool();
    if (bag.Contains(QStringLiteral("Font"))) {
        QFont font;
        // A font string that fails to parse leaves the current font.
        if (font.fromString(bag.Read(QStringLiteral("Font"), QString()).toString()))
            setFont(font);
    }
    setEnabled(bag.Read(QStringLiteral("Enabled"), true).toBool());
    mousePointer_ = bag.Read(QStringLiteral("MousePointer"), 0).toInt();
    mouseIcon_ = bag.Read(QStringLiteral("MouseIcon"), QVariant()).value<QImage>();
    toolTipText_ = bag.Read(QStringLiteral("ToolTipT"), QString()).toString();
    toolTipTitle_ = bag.Read(QStringLiteral("ToolTipTitle"), QString()).toString();
    toolTipBack_ = bag.Read(QStringLiteral("ToolTip_BackColor"), kWhite).toUInt();
    toolTipFore_ = bag.Read(QStringLiteral("ToolTip_ForeColor"), RGBColour(255, 0, 128)).toUInt();
    defCurHand_ = bag.Read(QStringLiteral("DefCurHand"), false).toBool();
    loading_ = false;
    ApplyMousePointer(this, mousePointer_, mouseIcon_);
    updateAccessKey();
    applyRegion();
    redraw();
}

}  // namespace wm
