/*
 * Gives screen readers one accessible object per acting part of the pick menu. An installed
 * factory is asked about each widget. When the widget's parent is a Balloon, it matches the widget
 * against the menu's entries, word controls, home link and close picture. It wraps a match in a
 * PickMenuPartAccessible that holds the part and row. Name, role, state and the press action all
 * follow from that part, and pressing calls the same Balloon method a click would.
 */
#include "pickpad/PickMenuAccessibility.h"

#include "pickpad/Balloon.h"
#include "pickpad/PickMenuArt.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>

namespace wm {

namespace {

// One of the menu's parts that act: which one it is decides its role, its
// name and what pressing it does.
class PickMenuPartAccessible : public QAccessibleWidget {
public:
    enum class Part { Entry, Word, HomeLink, Close };

    // The home link gets the Link role; entries, words and the close picture are Buttons.
    PickMenuPartAccessible(QWidget* widget, Balloon* menu, Part part, int row)
        : QAccessibleWidget(widget, part == Part::HomeLink ? QAccessible::Link : QAccessible::Button), menu_(menu),
          part_(part), row_(row)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        switch (part_) {
        case Part::Entry:
            return PickMenuArt::RowText(row_);
        case Part::Word:
            // A row at or past the current word count, or a menu that is gone, gives an empty name
            // instead of reading past the list; a word reads as "Add to my words: <word>".
            return menu_ && row_ < menu_->words().size()
                       ? QStringLiteral("%1: %2").arg(PickMenuArt::AddWordsText(), menu_->words()[row_])
                       : QString();
        case Part::HomeLink:
            return static_cast<QLabel*>(widget())->text();
        case Part::Close:
            return QStringLiteral("Close");
        }
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;  // the menu is used without taking the focus
        if (part_ == Part::HomeLink)
            s.linked = true;
        return s;
    }

    // Pressing is the only action offered, and it has no key bound to it.
    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        // menu_ turns null once the Balloon is destroyed, so a late press from a screen reader
        // does nothing.
        if (action != pressAction() || !menu_)
            return;
        switch (part_) {
        case Part::Entry:
            menu_->Choose(row_);
            break;
        case Part::Word:
            menu_->ChooseWord(row_);
            break;
        case Part::HomeLink:
            menu_->OpenHomeSite();
            break;
        case Part::Close:
            menu_->CloseWithoutChoice();
            break;
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<Balloon> menu_;
    Part part_;
    int row_;
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    // Asked once per class of the object's chain: answer for its own class.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Only direct children of a Balloon are considered; any other widget is left to Qt's usual
    // handling.
    auto* menu = qobject_cast<Balloon*>(widget->parentWidget());
    if (!menu)
        return nullptr;
    using Part = PickMenuPartAccessible::Part;
    for (int row = 0; row < 3; ++row) {
        if (menu->entry(row) == widget)
            return new PickMenuPartAccessible(widget, menu, Part::Entry, row);
    }
    // Bounded by the current word list, so a menu without words skips this loop.
    for (int i = 0; i < menu->words().size(); ++i) {
        if (menu->wordEntry(i) == widget)
            return new PickMenuPartAccessible(widget, menu, Part::Word, i);
    }
    if (menu->homeLink() == widget)
        return new PickMenuPartAccessible(widget, menu, Part::HomeLink, 0);
    if (menu->closePicture() == widget)
        return new PickMenuPartAccessible(widget, menu, Part::Close, 0);
    return nullptr;
}

}  // namespace

void InstallPickMenuAccessibility()
{
    // A function-local static is initialised once, so repeated calls register the factory only the
    // first time.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

}  // namespace wm
