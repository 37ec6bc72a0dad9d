/*
 * Declares an owner-drawn push button widget whose look is held in plain fields, each exposed by a
 * getter and setter pair, and whose state while in use (pressed, hovered, focused, space bar held,
 * last mouse button, shift state and position) sits in a separate group of fields. The widget
 * paints from the persistent image `back_`, and `Layout()` works out where the picture and caption
 * go from the current `look()`. A timer, `hoverWatch_`, works with the optional `probe_`, which
 * reports which widget is under the pointer. Property values go out and come back through
 * `SaveProperties` and `LoadProperties`, and `changes_` records which properties changed until
 * `ClearChanges` empties it.
 */
#pragma once

#include "controls/ButtonPainter.h"
#include "controls/Picture.h"
#include "controls/PropertyBag.h"
#include "ui/Colour.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace wm {

// Only declared here; the button owns its tooltip through `toolTip_`, a `std::unique_ptr`.
class clsToolTip;

// The owner-drawn push button: five drawing styles, an optional picture
// beside the caption, hover and press looks, the space bar and the access
// key, and a balloon tooltip.
class CommandButton : public QWidget {
    Q_OBJECT
public:
    // Tells which widget is under the pointer now; the hover watch asks it.
    using PointerProbe = std::function<QWidget*()>;

    explicit CommandButton(QWidget* parent = nullptr, const QString& name = QStringLiteral("CommandButton1"));
    // Declared out of line because `std::unique_ptr<clsToolTip>` needs the complete type where it
    // is destroyed, and this header sees only a forward declaration.
    ~CommandButton() override;

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    int ButtonStyle() const { return style_; }
    void setButtonStyle(int style);
    Picture Icon() const { return icon_; }
    void setIcon(const Picture& picture);
    Picture IconHover() const { return iconHover_; }
    void setIconHover(const Picture& picture);
    int IconPosition() const { return iconPosition_; }
    void setIconPosition(int position);
    int IconSize() const { return iconSize_; }
    void setIconSize(int size);
    int IconWidth() const { return iconWidth_; }
    void setIconWidth(int width);
    int IconHeight() const { return iconHeight_; }
    void setIconHeight(int height);
    // Read-only: no setter is declared for either original picture size, and both start at 32.
    int OriginalPicSizeW() const { return originalW_; }
    int OriginalPicSizeH() const { return originalH_; }
    OleColor MaskColor() const { return maskColor_; }
    void setMaskColor(OleColor colour);
    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor colour);
    OleColor ForeColor() const { return foreColor_; }
    void setForeColor(OleColor colour);
    OleColor ColorHover() const { return colorHover_; }
    void setColorHover(OleColor colour);
    OleColor ColorPressed() const { return colorPressed_; }
    void setColorPressed(OleColor colour);
    bool DefaultColors() const { return defaultColors_; }
    void setDefaultColors(bool on);
    bool ShowBorder() const { return showBorder_; }
    void setShowBorder(bool on);
    bool Transparent() const { return transparent_; }
    void setTransparent(bool on);
    // Default 2; the setter's parameter calls the value a count of rings.
    int BEVEL() const { return bevel_; }
    void setBEVEL(int rings);
    // Default 8; the setter's parameter calls the value a step.
    int BEVELDEPTH() const { return bevelDepth_; }
    void setBEVELDEPTH(int step);
    // The `Focus` property: draw a focus rectangle while focused.
    bool Focus() const { return focusRect_; }
    // The setter is named for the field `focusRect_`, not for the getter `Focus()`.
    void setFocusRect(bool on);
    // Reads the state of `QWidget` itself; the setter has its own name and does not replace
    // `QWidget::setEnabled`.
    bool Enabled() const { return isEnabled(); }
    void setButtonEnabled(bool on);
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);
    QImage MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QImage& icon);
    QString ToolTipT() const { return toolTipText_; }
    void setToolTipT(const QString& text);
    QString ToolTipTitle() const { return toolTipTitle_; }
    void setToolTipTitle(const QString& title);
    OleColor ToolTip_BackColor() const { return toolTipBack_; }
    void setToolTip_BackColor(OleColor colour);
    OleColor ToolTip_ForeColor() const { return toolTipFore_; }
    void setToolTip_ForeColor(OleColor colour);
    bool DefCurHand() const { return defCurHand_; }
    void setDefCurHand(bool on);

    // The window's default button draws the default frame.
    bool IsDefaultButton() const { return isDefault_; }
    void setDefaultButton(bool on);

    void Refresh();
    // Raises `Click` when the button is enabled, as its access key does.
    void Activate();
    // The caption as a screen reader names the button: without the access
    // key's "&", its lines joined; an icon-only button is named by its
    // tooltip.
    QString AccessibleName() const;
    // Returns the widget itself; there is no separate native handle.
    QWidget* hwnd() { return this; }
    // A non-owning pointer; the button keeps ownership, and the pointer is null whenever
    // `toolTip_` holds nothing.
    clsToolTip* ToolTipObject() const { return toolTip_.get(); }
    QChar AccessKey() const { return accessKey_; }

    bool IsPressed() const { return pressed_; }
    bool IsHovered() const { return hovered_; }
    // The persistent back image the widget paints from.
    const QImage& BackImage() const { return back_; }
    // Where the picture and the caption go at the button's present size.
    ButtonLayout Layout() const { return LayOutButton(look()); }

    QVariantMap SaveProperties() const;
    void LoadProperties(const QVariantMap& values);
    const ChangedProperties& Changes() const { return changes_; }
    void ClearChanges() { changes_.Clear(); }

    // Replaces any earlier probe; the function object is moved in.
    void setPointerProbe(PointerProbe probe) { probe_ = std::move(probe); }

signals:
    void Click();
    // Key and mouse signals carry plain integer codes for the key, button and shift state, and
    // positions as separate X and Y.
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void MouseIn(int Shift);
    void MouseOut(int Shift);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // By default a redraw shows the current state; passing true asks for the unpressed look.
    void redraw(bool drawUnpressed = false);
    void notifyPressed();
    void changed(const QString& name, bool redrawNow);
    void press(int button, int shift, const QPoint& pos);
    void release(int button, int shift, const QPoint& pos);
    void watchHover();
    void rebuildToolTip();
    void updateAccessKey();
    void applyIconSize();
    void applyRegion();
    ButtonLook look() const;

    QString caption_;
    // Defaults: button style 1, icon position 1, icon size 1, and a 32 by 32 icon.
    int style_ = 1;
    Picture icon_;
    Picture iconHover_;
    int iconPosition_ = 1;
    int iconSize_ = 1;
    int iconWidth_ = 32;
    int iconHeight_ = 32;
    int originalW_ = 32;
    int originalH_ = 32;
    OleColor maskColor_ = 0;
    // These four colours start from system colour values, not fixed RGB values.
    OleColor backColor_ = SystemColourValue(ColourButtonFace);
    OleColor foreColor_ = SystemColourValue(ColourButtonText);
    OleColor colorHover_ = SystemColourValue(Colour3DLight);
    OleColor colorPressed_ = SystemColourValue(Colour3DHighlight);
    bool defaultColors_ = true;
    bool showBorder_ = false;
    bool transparent_ = false;
    int bevel_ = 2;
    int bevelDepth_ = 8;
    bool focusRect_ = false;
    int mousePointer_ = 0;
    QImage mouseIcon_;
    QString toolTipText_;
    QString toolTipTitle_;
    OleColor toolTipBack_ = kWhite;
    OleColor toolTipFore_ = RGBColour(255, 0, 128);
    bool defCurHand_ = false;
    bool isDefault_ = false;

    // The fields from here on hold state while the button is in use, not its look.
    bool pressed_ = false;
    bool hovered_ = false;
    bool focused_ = false;
    bool spaceHeld_ = false;
    int lastButton_ = 0;
    int lastShift_ = 0;
    QPoint lastPos_;
    QChar accessKey_;
    // Stays 0 until an access key shortcut is registered.
    int shortcutId_ = 0;
    QImage back_;
    QTimer hoverWatch_;
    PointerProbe probe_;
    std::unique_ptr<clsToolTip> toolTip_;
    ChangedProperties changes_;
    // Set while `LoadProperties` runs.
    bool loading_ = false;
};

}  // namespace wm
