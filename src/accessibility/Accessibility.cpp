/*
 * Gives screen readers accessible interfaces for the program's own widgets. InstallAccessibility
 * registers factory, which Qt asks for each object; factory returns a custom interface only at the
 * object's most derived class, and only for the skinned button, clickable label, flat frame,
 * slider, progress bar, balloon tip, a drop-down list whose parent is a flat frame, or a
 * borderless window. Every other object keeps Qt's standard interface. The TreeWidget-based
 * interfaces list their children through shownChildren, which uses HiddenFromScreenReader to drop
 * frame edges, drop buttons and decorative labels. Names fall back step by step from an explicit
 * accessibleName to captions, buddy labels or the list's current entry.
 */
#include "accessibility/Accessibility.h"

#include "controls/BalloonTipWindow.h"
#include "controls/CommandButton.h"
#include "controls/FlatControl.h"
#include "controls/MySlider.h"
#include "controls/ProgressBar.h"
#include "ui/ClickLabel.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QTextDocument>

#include <cmath>

namespace wm {

namespace {

// The children a screen reader is shown: the child widgets that are not
// windows of their own, menus, or hidden from it.
QList<QWidget*> shownChildren(const QWidget* parent)
{
    // Children keep the parent's own order, so the indices given by child() and indexOfChild()
    // agree as long as the children do not change between the two calls.
    QList<QWidget*> shown;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || qobject_cast<QMenu*>(child) || HiddenFromScreenReader(child))
            continue;
        shown << child;
    }
    return shown;
}

QString plainText(const QString& text)
{
    // Text that Qt's heuristic does not take for markup is returned unchanged, so no document is
    // built for it.
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// One line of a caption that may hold several.
QString oneLine(const QString& text)
{
    // Example: "Find\n  word\n\n" splits into "Find", "  word", "" and ""; after trimming and
    // dropping the empty lines it becomes "Find word".
    QStringList lines = plainText(text).split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines.join(u' ');
}

// The text of a label that names `widget` (its buddy), within its window.
QString buddyText(const QWidget* widget)
{
    const QWidget* window = widget->window();
    // The first label in the window whose buddy is the widget wins. Removing every '&' strips the
    // mnemonic marker, so "&Word:" becomes "Word:"; an empty string means no label names the
    // widget.
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() == widget)
            return oneLine(label->text()).remove(u'&');
    }
    return QString();
}

// The text a balloon tooltip shows for `tool`.
QString balloonText(const QWidget* tool)
{
    // Only tips inside the tool's own window are searched, and the first one that holds the tool
    // gives the text.
    for (const BalloonTipWindow* tip : tool->window()->findChildren<BalloonTipWindow*>()) {
        if (tip->HasTool(tool))
            return tip->ToolText(tool);
    }
    return QString();
}

// A widget whose children are those a screen reader is shown.
class TreeWidget : public QAccessibleWidget {
public:
    TreeWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // The shown children are computed afresh on every call, so hiding or adding a widget changes
    // the count at once.
    int childCount() const override { return int(shownChildren(widget()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = shownChildren(widget());
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        // A child that is filtered out, such as a frame edge, is not in the list, so indexOf gives
        // -1.
        return int(shownChildren(widget()).indexOf(qobject_cast<QWidget*>(child->object())));
    }
};

// The skinned button: a push button named by its caption.
class CommandButtonAccessible : public QAccessibleWidget {
public:
    explicit CommandButtonAccessible(CommandButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    CommandButton* button() const { return static_cast<CommandButton*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // A name set through Qt's accessibleName takes precedence over the button's own
            // AccessibleName.
            return button()->accessibleName().isEmpty() ? button()->AccessibleName() : button()->accessibleName();
        case QAccessible::Description: {
            if (!button()->accessibleDescription().isEmpty())
                return button()->accessibleDescription();
            const QString tip = balloonText(button());
            // A tip that only repeats the name is dropped, so the screen reader does not speak the
            // same words twice.
            return tip == text(QAccessible::Name) ? QString() : tip;
        }
        case QAccessible::Accelerator:
            return accelerator();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The flags are read from the button each time they are asked for, so they follow presses
        // and hovering as they happen.
        s.pressed = button()->IsPressed();
        s.hotTracked = button()->IsHovered();
        s.defaultButton = button()->IsDefaultButton();
        return s;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }

    void doAction(const QString& action) override
    {
        // Only the press action is handled here; the focus action and anything else go to the base
        // class.
        if (action == pressAction())
            button()->Activate();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction() && !accelerator().isEmpty())
            return {accelerator()};
        return {};
    }

private:
    QString accelerator() const
    {
        const QChar key = button()->AccessKey();
        if (key.isNull())
            return QString();
        // Example: access key 'f' gives "Alt+F" in the platform's native key notation; a null key
        // means the button has no accelerator.
        return QKeySequence(QStringLiteral("Alt+") + key.toUpper()).toString(QKeySequence::NativeText);
    }
};

// A label or picture: a link or a push button while it acts, otherwise
// text or a picture.
class ClickLabelAccessible : public QAccessibleWidget {
public:
    explicit ClickLabelAccessible(ClickLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    ClickLabel* label() const { return static_cast<ClickLabel*>(widget()); }
    // A label counts as a picture only when it has no text and does have a pixmap.
    bool isPicture() const { return label()->text().isEmpty() && !label()->pixmap().isNull(); }

    QAccessible::Role role() const override
    {
        // Acting picture → Button, acting text → Link, idle picture → Graphic, idle text →
        // StaticText.
        if (label()->Acts())
            return isPicture() ? QAccessible::Button : QAccessible::Link;
        return isPicture() ? QAccessible::Graphic : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            if (!label()->accessibleName().isEmpty())
                return label()->accessibleName();
            const QString caption = oneLine(label()->text());
            // A picture has no caption, so its trimmed tooltip becomes the name.
            return caption.isEmpty() ? label()->toolTip().trimmed() : caption;
        }
        case QAccessible::Description: {
            const QString description = QAccessibleWidget::text(t);
            // The base description is dropped when, once trimmed, it equals the name, again so it
            // is not read twice.
            return description.trimmed() == text(QAccessible::Name) ? QString() : description;
        }
        case QAccessible::Value:
            // The value is always empty, so the caption reaches the screen reader only as the
            // name.
            return QString();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Only a text link is marked linked; an acting picture already has the Button role.
        if (label()->Acts() && !isPicture())
            s.linked = true;
        return s;
    }

    QStringList actionNames() const override
    {
        if (!label()->Acts())
            return {};
        return {pressAction(), setFocusAction()};
    }

    void doAction(const QString& action) override
    {
        // Pressing works only while the label acts and is enabled; otherwise the request falls
        // through to the base class.
        if (action == pressAction() && label()->Acts() && label()->isEnabled())
            label()->Activate();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The flat frame: around a drop-down list it stands as the list's combo box;
// around anything else it is a plain pane. Its edges and its own arrow
// button are not shown.
class FlatControlAccessible : public TreeWidget {
public:
    explicit FlatControlAccessible(FlatControl* frame) : TreeWidget(frame, QAccessible::Pane) {}

    FlatControl* frame() const { return static_cast<FlatControl*>(widget()); }

    QComboBox* list() const
    {
        // The first combo box among the frame's content children decides whether the frame poses
        // as a combo box; this lookup is repeated on every call.
        for (QWidget* child : frame()->ContentChildren()) {
            if (auto* combo = qobject_cast<QComboBox*>(child))
                return combo;
        }
        return nullptr;
    }

    QAccessible::Role role() const override { return list() ? QAccessible::ComboBox : QAccessible::Pane; }

    QString text(QAccessible::Text t) const override
    {
        QComboBox* combo = list();
        if (t == QAccessible::Name) {
            if (!frame()->accessibleName().isEmpty())
                return frame()->accessibleName();
            // The name is taken, in order, from the frame's name, the list's own name, the list's
            // buddy label, and finally the entry now selected.
            if (combo) {
                if (!combo->accessibleName().isEmpty())
                    return combo->accessibleName();
                const QString buddy = buddyText(combo);
                return buddy.isEmpty() ? combo->currentText() : buddy;
            }
            return QString();
        }
        if (t == QAccessible::Value && combo)
            return combo->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (QComboBox* combo = list()) {
            // Disabled and focused come from the list rather than the frame, since the list is the
            // widget that takes keyboard focus.
            s.disabled = !combo->isEnabled();
            s.focused = combo->hasFocus();
            s.expandable = true;
            s.hasPopup = true;
        }
        return s;
    }

    QStringList actionNames() const override
    {
        if (!list())
            return {};
        return {showMenuAction(), setFocusAction()};
    }

    void doAction(const QString& action) override
    {
        QComboBox* combo = list();
        // A frame without a list is a plain pane, and every action on it does nothing.
        if (!combo)
            return;
        if (action == showMenuAction() || action == pressAction()) {
            // An empty or disabled list is never opened.
            if (combo->isEnabled() && combo->count() > 0)
                combo->showPopup();
        } else if (action == setFocusAction()) {
            combo->setFocus(Qt::OtherFocusReason);
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A drop-down list in a flat frame: named by its own name, by the caption
// that names it, or by its frame's name (the standard list on this desktop
// would give its entry as its name).
class FramedListAccessible : public TreeWidget {
public:
    explicit FramedListAccessible(QComboBox* list) : TreeWidget(list, QAccessible::ComboBox) {}

    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (!list()->accessibleName().isEmpty())
                return list()->accessibleName();
            QString buddy = buddyText(list());
            if (!buddy.isEmpty())
                return buddy;
            const QWidget* frame = list()->parentWidget();
            // The frame's name is used only when the parent exists and has one; otherwise the
            // current entry serves as the name.
            return frame && !frame->accessibleName().isEmpty() ? frame->accessibleName() : list()->currentText();
        }
        if (t == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.hasPopup = true;
        s.editable = list()->isEditable();
        // The list counts as open when its view lives in a separate, visible popup window; a view
        // inside the list's own window never counts.
        const QWidget* popup = list()->view() ? list()->view()->window() : nullptr;
        const bool open = popup && popup != list()->window() && popup->isVisible();
        s.expanded = open;
        s.collapsed = !open;
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction(), setFocusAction()}; }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            if (list()->isEnabled() && list()->count() > 0)
                list()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The slider, with its range and value; the user can set it.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(MySlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    MySlider* slider() const { return static_cast<MySlider*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        // Without an explicit name, the slider is named by the label whose buddy it is, which may
        // be empty.
        if (t == QAccessible::Name)
            return slider()->accessibleName().isEmpty() ? buddyText(slider()) : slider()->accessibleName();
        if (t == QAccessible::Value)
            return QString::number(double(slider()->Value()));
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = !slider()->WorkAsSlider();
        return s;
    }

    QVariant currentValue() const override { return double(slider()->Value()); }
    // Min and Max are ordered here, so a slider with Min 10 and Max 0 reports the range 0 to 10.
    QVariant minimumValue() const override { return double(std::min(slider()->Min(), slider()->Max())); }
    QVariant maximumValue() const override { return double(std::max(slider()->Min(), slider()->Max())); }
    QVariant minimumStepSize() const override { return double(slider()->KeyStep()); }

    void setCurrentValue(const QVariant& value) override
    {
        bool ok = false;
        const double wanted = value.toDouble(&ok);
        // Values that are not numbers or are NaN or infinite are ignored, as are requests while
        // the slider is read-only or disabled.
        if (!ok || !std::isfinite(wanted) || !slider()->WorkAsSlider() || !slider()->isEnabled())
            return;
        // As the user's own change: the value, then the manual change.
        slider()->setValue(float(wanted));
        emit slider()->ChangedManual();
    }
};

// The progress bar, with its percentage.
class ProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressBarAccessible(ProgressBar* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    ProgressBar* bar() const { return static_cast<ProgressBar*>(widget()); }
    // The value is reported as a percentage from PercentOf rather than as the raw value, matching
    // the fixed 0 to 100 range below.
    int percent() const { return ProgressBar::PercentOf(bar()->Value(), bar()->Max()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return bar()->accessibleName().isEmpty() ? bar()->Caption() : bar()->accessibleName();
        if (t == QAccessible::Value)
            return QString::number(percent()) + u'%';
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    QVariant currentValue() const override { return percent(); }
    QVariant minimumValue() const override { return 0; }
    QVariant maximumValue() const override { return 100; }
    QVariant minimumStepSize() const override { return 1; }
    // The bar is read-only, so set requests are ignored.
    void setCurrentValue(const QVariant&) override {}
};

// The balloon tooltip window: the text it shows.
class BalloonTipAccessible : public QAccessibleWidget {
public:
    explicit BalloonTipAccessible(BalloonTipWindow* tip) : QAccessibleWidget(tip, QAccessible::ToolTip) {}

    QString text(QAccessible::Text t) const override
    {
        auto* tip = static_cast<BalloonTipWindow*>(widget());
        if (t == QAccessible::Name)
            return tip->Title().isEmpty() ? tip->ShownText() : tip->Title();
        if (t == QAccessible::Description)
            return tip->Title().isEmpty() ? QString() : tip->ShownText();
        return QAccessibleWidget::text(t);
    }
};

// The casts are tried in order, so a class that derives from more than one of these widget classes
// gets the first matching interface.
QAccessibleInterface* factory(const QString& className, QObject* object)
{
    // Asked once per class of the object's chain: answer at the most
    // derived one only, so that the standard interfaces stay for the rest.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto* button = qobject_cast<CommandButton*>(object))
        return new CommandButtonAccessible(button);
    if (auto* label = qobject_cast<ClickLabel*>(object))
        return new ClickLabelAccessible(label);
    if (auto* frame = qobject_cast<FlatControl*>(object))
        return new FlatControlAccessible(frame);
    if (auto* slider = qobject_cast<MySlider*>(object))
        return new SliderAccessible(slider);
    if (auto* bar = qobject_cast<ProgressBar*>(object))
        return new ProgressBarAccessible(bar);
    if (auto* tip = qobject_cast<BalloonTipWindow*>(object))
        return new BalloonTipAccessible(tip);
    // A combo box is covered only when its direct parent is a flat frame; other combo boxes keep
    // Qt's own interface.
    if (auto* list = qobject_cast<QComboBox*>(object); list && qobject_cast<FlatControl*>(list->parentWidget()))
        return new FramedListAccessible(list);
    auto* widget = static_cast<QWidget*>(object);
    // The program's borderless windows and their subclasses.
    if (widget->isWindow() && object->inherits("wm::BorderlessWindow"))
        return new TreeWidget(widget, QAccessible::Window);
    // Returning null lets Qt fall back to its standard interface for this class.
    return nullptr;
}

}  // namespace

bool HiddenFromScreenReader(const QWidget* widget)
{
    // A clickable label is hidden only when it is decorative; flat edges and drop buttons are
    // always hidden.
    if (auto* label = qobject_cast<const ClickLabel*>(widget))
        return label->IsDecorative();
    return qobject_cast<const FlatEdge*>(widget) || qobject_cast<const FlatDropButton*>(widget);
}

void InstallAccessibility()
{
    // The flag keeps repeated calls from installing the factory more than once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

}  // namespace wm
