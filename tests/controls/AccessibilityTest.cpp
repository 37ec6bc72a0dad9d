// What a screen reader is told about the program's own controls: role,
// name, states, values and actions, through the interfaces the program's
// accessibility factory (installed by the test main) hands out.
#include "accessibility/Accessibility.h"
#include "controls/CommandButton.h"
#include "controls/FlatControl.h"
#include "controls/MySlider.h"
#include "controls/ProgressBar.h"
#include "ui/ClickLabel.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <iterator>

namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void; a failed lookup is recorded as a failure and the null is handed back to the caller.
QAccessibleInterface* of(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(iface, nullptr);
    return iface;
}

// Shorthand for the accessible Name of an object, looked up fresh on each call.
QString name(QObject* object)
{
    return of(object)->text(QAccessible::Name);
}

// Lists the class name of each accessible child's object, or "null" where the interface returns no
// child, so a test can compare the whole child list in one expectation.
QStringList childObjects(QAccessibleInterface* iface)
{
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        names << (child ? QString::fromLatin1(child->object()->metaObject()->className()) : QStringLiteral("null"));
        if (child) {
            // Checks that child() and indexOfChild() agree, so a screen reader walking the tree by
            // index finds each child where it was reported.
            EXPECT_EQ(iface->indexOfChild(child), i) << "child " << i << " is found at its own index";
        }
    }
    return names;
}

// The Name drops a single '&' and reads "&&" as a literal '&'. Each CRLF becomes ", " with the
// spaces around it trimmed, so "Podcast Player\r\n Video" gives "Podcast Player, Video". A line
// that already ends in a comma gets only a space: "GRE,\r\nGMAT" gives "GRE, GMAT". An empty
// caption falls back to the tooltip.
TEST(ButtonAccessibility, NamedByItsCaptionWithoutTheAccessKeyMark)
{
    const struct {
        const char* caption;
        const char* tip;
        const char* name;
        // The expected Accelerator text, which must also equal the press action's key bindings
        // joined by spaces; empty where the caption marks no access key.
        const char* shortcut;
    } cases[] = {
        {"Speak / Telaffuz", "Speak", "Speak / Telaffuz", ""},
        {"&Save", "", "Save", "Alt+S"},
        {"Save && &Exit", "", "Save & Exit", "Alt+E"},
        {"Multilingual Translator\r\n(57 Languages)", "", "Multilingual Translator, (57 Languages)", ""},
        {"News Reader, Podcast Player\r\n Video Lessons, VOA Special English", "",
         "News Reader, Podcast Player, Video Lessons, VOA Special English", ""},
        {"Multilingual Word Game (TOEFL, GRE,\r\nGMAT, ESL, SAT, UDS, KPDS)", "",
         "Multilingual Word Game (TOEFL, GRE, GMAT, ESL, SAT, UDS, KPDS)", ""},
        {"", "Pause", "Pause", ""},  // an icon-only button: its tooltip names it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // A fresh button for each row, so no caption, tip or state carries over from the row
        // before.
        wm::CommandButton button;
        button.setCaption(QString::fromUtf8(c.caption));
        button.setToolTipT(QString::fromUtf8(c.tip));
        QAccessibleInterface* iface = of(&button);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(iface->text(QAccessible::Accelerator), QString::fromUtf8(c.shortcut));
        QAccessibleActionInterface* actions = iface->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // With no access key the binding list is empty and joins to "", which matches the empty
        // shortcut.
        const QStringList keys = actions->keyBindingsForAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(keys.join(u' '), QString::fromUtf8(c.shortcut));
    }
}

// The Description follows the tooltip and is read again after each change.
TEST(ButtonAccessibility, TheBalloonTipDescribesItAndFollowsChanges)
{
    QWidget window;
    // Parented to the window so the window's destructor deletes it.
    auto* button = new wm::CommandButton(&window);
    button->setCaption(QStringLiteral("Speak / Telaffuz"));
    button->setToolTipT(QStringLiteral("Speak"));
    EXPECT_EQ(of(button)->text(QAccessible::Description), QStringLiteral("Speak"));
    button->setToolTipT(QStringLiteral("Read the text aloud"));
    EXPECT_EQ(of(button)->text(QAccessible::Description), QStringLiteral("Read the text aloud"));

    // The pause button, named by its tip, is renamed when the tip changes.
    auto* pause = new wm::CommandButton(&window);
    // The caption is cleared first, so the Name comes from the tip and has to follow each later
    // tip change.
    pause->setCaption(QString());
    pause->setToolTipT(QStringLiteral("Pause"));
    EXPECT_EQ(name(pause), QStringLiteral("Pause"));
    pause->setToolTipT(QStringLiteral("Speak"));
    EXPECT_EQ(name(pause), QStringLiteral("Speak"));
}

TEST(ButtonAccessibility, StatesAndThePressAction)
{
    // The window must be shown and active before focus and key events reach the button; the press
    // action alone would not need it.
    QWidget window;
    auto* button = new wm::CommandButton(&window);
    button->setCaption(QStringLiteral("Speak / Telaffuz"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Counts emissions of the button's Click signal for each way of pressing it.
    QSignalSpy clicks(button, &wm::CommandButton::Click);
    QAccessibleInterface* iface = of(button);
    EXPECT_TRUE(iface->state().focusable);
    EXPECT_FALSE(iface->state().pressed);

    // The accessibility press action must raise Click exactly once, with no key or mouse involved.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1) << "press raises Click";

    // The space bar shows the pressed state while held and clicks on release; the count reaches 2
    // only after the keyRelease.
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_TRUE(iface->state().pressed) << "held down by the space bar";
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_FALSE(iface->state().pressed);
    EXPECT_EQ(clicks.count(), 2);

    // Disabling through the button's own setter must show as the disabled state and stop the press
    // action, so the count stays at 2.
    button->setButtonEnabled(false);
    EXPECT_TRUE(iface->state().disabled);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 2) << "a disabled button does not act";
}

// Return and keypad Enter each click once without leaving the button drawn pressed. Return with
// Ctrl held is not taken as a click.
TEST(ButtonKeyboard, EnterClicksOnceAndShowsNoPress)
{
    QWidget window;
    auto* button = new wm::CommandButton(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QSignalSpy clicks(button, &wm::CommandButton::Click);
    QTest::keyClick(button, Qt::Key_Return);
    // Keypad Enter is sent with KeypadModifier, the way a real keypad key arrives.
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks.count(), 2);
    QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks.count(), 2) << "Ctrl+Enter is not a click";
    EXPECT_FALSE(button->IsPressed());
}

TEST(ButtonKeyboard, TheFocusRectangleShowsWhileFocused)
{
    QWidget window;
    auto* button = new wm::CommandButton(&window);
    // A fixed size gives the focus rectangle room and makes the two back images comparable.
    button->resize(120, 30);
    button->setFocusRect(true);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->clearFocus();  // the window handed its only control the focus
    // copy() keeps an image apart from the button's own, to compare against after the focus
    // changes.
    const QImage unfocused = button->BackImage().copy();
    // Focus given as if by the Tab key, the case in which a focus rectangle is expected to be
    // drawn.
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_NE(button->BackImage(), unfocused) << "the focus is drawn";
    button->clearFocus();
    // Losing the focus must restore exactly the pixels drawn before it.
    EXPECT_EQ(button->BackImage(), unfocused);
}

// A FlatControl wrapping a QComboBox stands in for the list. It reports the ComboBox role, the
// current item (index 1, "Turkish") as its value, and that value as its name until something names
// the list.
TEST(FrameAccessibility, AroundAListItIsTheListsComboBox)
{
    QWidget window;
    auto* frame = new wm::FlatControl(&window);
    frame->setGeometry(10, 10, 150, 20);
    auto* list = new QComboBox(frame);
    list->addItems({QStringLiteral("English"), QStringLiteral("Turkish")});
    list->setCurrentIndex(1);
    // Lays the list out inside the frame before anything is queried.
    frame->UpdateLayout();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QAccessibleInterface* iface = of(frame);
    EXPECT_EQ(iface->role(), QAccessible::ComboBox);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("Turkish"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Turkish")) << "with nothing naming it, its entry";
    list->setAccessibleName(QStringLiteral("Target language"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Target language"));
    // The list itself, which takes the focus, has the same name and value.
    EXPECT_EQ(of(list)->role(), QAccessible::ComboBox);
    EXPECT_EQ(of(list)->text(QAccessible::Name), QStringLiteral("Target language"));
    EXPECT_EQ(of(list)->text(QAccessible::Value), QStringLiteral("Turkish"));
    // Only the QComboBox appears as a child, even though the frame draws more than the list.
    EXPECT_EQ(childObjects(iface), QStringList{QStringLiteral("QComboBox")}) << "the edges and the arrow are left out";
    ASSERT_NE(iface->actionInterface(), nullptr);
    EXPECT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));

    // A caption that names the list names the frame too.
    auto* caption = new QLabel(QStringLiteral("Voice"), &window);
    // The accessible name is cleared so that the buddy label's text is the only source left for
    // the name.
    list->setAccessibleName(QString());
    caption->setBuddy(list);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Voice"));
    // After clear() the list has no current item, and it must still keep the name the buddy label
    // gives it.
    list->clear();
    EXPECT_EQ(of(list)->text(QAccessible::Name), QStringLiteral("Voice")) << "an empty list keeps its name";
}

// Around a plain text edit the frame reports the Pane role with the edit as its only child; the
// window is never shown here.
TEST(FrameAccessibility, AroundATextBoxItIsAPane)
{
    QWidget window;
    auto* frame = new wm::FlatControl(&window);
    frame->setGeometry(10, 10, 150, 80);
    new QPlainTextEdit(frame);
    frame->UpdateLayout();
    QAccessibleInterface* iface = of(frame);
    EXPECT_EQ(iface->role(), QAccessible::Pane);
    EXPECT_EQ(childObjects(iface), QStringList{QStringLiteral("QPlainTextEdit")});
}

TEST(SliderAccessibility, ReportsItsRangeAndValueAndCanBeSet)
{
    QWidget window;
    // The label becomes the slider's buddy below, and its text becomes the slider's Name.
    auto* caption = new QLabel(QStringLiteral("Rate"), &window);
    auto* slider = new wm::MySlider(&window);
    slider->setGeometry(10, 10, 200, 13);
    slider->setMin(0);
    slider->setMax(20);
    // In slider mode the value is the user's to set; turned off further down, the control becomes
    // a read-only level indicator.
    slider->setWorkAsSlider(true);
    slider->setValue(10);
    caption->setBuddy(slider);

    QAccessibleInterface* iface = of(slider);
    EXPECT_EQ(iface->role(), QAccessible::Slider);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Rate"));
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("10"));
    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toDouble(), 0);
    EXPECT_EQ(value->maximumValue().toDouble(), 20);
    EXPECT_EQ(value->currentValue().toDouble(), 10);

    QSignalSpy change(slider, &wm::MySlider::Change);
    QSignalSpy manual(slider, &wm::MySlider::ChangedManual);
    // 33 is above the maximum of 20 and is held to 20. Change and ChangedManual each fire once, so
    // the change counts as the user's own.
    value->setCurrentValue(33.0);
    EXPECT_EQ(slider->Value(), 20) << "held to the range";
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(manual.count(), 1) << "a change of the user's";
    // A value that is not a number leaves the slider at 20.
    value->setCurrentValue(QStringLiteral("not a number"));
    EXPECT_EQ(slider->Value(), 20);

    // A level indicator is not the user's to set.
    slider->setWorkAsSlider(false);
    // With slider mode off, setCurrentValue is ignored, and the state reports read-only and not
    // focusable.
    value->setCurrentValue(5.0);
    EXPECT_EQ(slider->Value(), 20);
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_FALSE(iface->state().focusable);
}

// Over 0 to 100, the arrow keys move by 5, Page Up and Page Down by 20, and Home and End go to the
// ends; Right and Up both raise the value. Trace: 50, 55, 60, 55, 50, 70, 50, 100, then Right
// stays at 100; Home goes to 0, then Left stays at 0.
TEST(SliderKeyboard, ArrowsPagesHomeAndEndMoveTheValue)
{
    QWidget window;
    auto* slider = new wm::MySlider(&window);
    slider->setGeometry(10, 10, 200, 13);
    slider->setMin(0);
    slider->setMax(100);
    slider->setWorkAsSlider(true);
    slider->setValue(50);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    slider->setFocus();
    // Focus is checked because a slider in slider mode must accept it; the key presses below
    // depend on it.
    ASSERT_TRUE(slider->hasFocus()) << "a slider the user drags takes the focus";

    QSignalSpy manual(slider, &wm::MySlider::ChangedManual);
    const struct {
        Qt::Key key;
        float expected;
    } steps[] = {
        {Qt::Key_Right, 55},    {Qt::Key_Up, 60},   {Qt::Key_Left, 55},   {Qt::Key_Down, 50}, {Qt::Key_PageUp, 70},
        {Qt::Key_PageDown, 50}, {Qt::Key_End, 100}, {Qt::Key_Right, 100}, {Qt::Key_Home, 0},  {Qt::Key_Left, 0},
    };
    for (const auto& step : steps) {
        QTest::keyClick(slider, step.key);
        EXPECT_EQ(slider->Value(), step.expected) << QKeySequence(step.key).toString().toStdString();
    }
    // ChangedManual is counted once for each of the 10 keys, including the two presses at a bound
    // that leave the value where it is.
    EXPECT_EQ(manual.count(), int(std::size(steps)));

    // A 0 to 20 range moves by one.
    slider->setMax(20);
    slider->setValue(6);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(slider->Value(), 7);
}

TEST(ProgressAccessibility, ReportsItsPercentage)
{
    QWidget window;
    auto* bar = new wm::ProgressBar(&window);
    bar->setAccessibleName(QStringLiteral("Speech progress"));
    QAccessibleInterface* iface = of(bar);
    EXPECT_EQ(iface->role(), QAccessible::ProgressBar);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Speech progress"));
    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    // The percentage is reported, not the raw value. 25 of 200 gives 12, 250 of 100 is capped at
    // 100, and a maximum of 0 gives 0 rather than a division by zero.
    const struct {
        int max, value, percent;
    } cases[] = {{100, 0, 0}, {100, 50, 50}, {200, 25, 12}, {100, 250, 100}, {0, 5, 0}};
    for (const auto& c : cases) {
        bar->setMax(c.max);
        bar->setValue(c.value);
        EXPECT_EQ(value->currentValue().toInt(), c.percent) << c.value << " of " << c.max;
        // The Value text is the same number followed by '%'.
        EXPECT_EQ(iface->text(QAccessible::Value), QString::number(c.percent) + u'%');
    }
    // The value interface's maximum is always 100, whatever setMax was given.
    EXPECT_EQ(value->maximumValue().toInt(), 100);
    // Setting the value through accessibility changes nothing: the bar keeps the 5 the last row
    // left it with.
    value->setCurrentValue(80);
    EXPECT_EQ(bar->Value(), 5) << "read only";
}

// A ClickLabel's role depends on whether anything listens to its clicked signal. Text becomes a
// Link and a picture becomes a Button. Before any connection, and for labels nobody connects, they
// stay StaticText and Graphic.
TEST(LabelAccessibility, ALabelThatActsIsALinkAndAPictureThatActsAButton)
{
    QWidget window;
    auto* link = new wm::ClickLabel(QStringLiteral("How to use / Help"), &window);
    auto* picture = new wm::ClickLabel(&window);
    QPixmap pixels(14, 14);
    pixels.fill(Qt::red);
    picture->setPixmap(pixels);
    picture->setToolTip(QStringLiteral("Close"));
    auto* text = new wm::ClickLabel(QStringLiteral("Wordmere"), &window);

    EXPECT_EQ(of(link)->role(), QAccessible::StaticText) << "nothing listens yet";
    EXPECT_EQ(of(picture)->role(), QAccessible::Graphic);
    int clicks = 0;
    QObject::connect(link, &wm::ClickLabel::clicked, [&] { ++clicks; });
    QObject::connect(picture, &wm::ClickLabel::clicked, [&] { ++clicks; });

    // Queried after connecting; the same labels now report the acting roles.
    EXPECT_EQ(of(link)->role(), QAccessible::Link);
    EXPECT_EQ(name(link), QStringLiteral("How to use / Help"));
    EXPECT_TRUE(of(link)->state().linked);
    EXPECT_TRUE(of(link)->state().focusable);
    EXPECT_EQ(of(picture)->role(), QAccessible::Button);
    EXPECT_EQ(name(picture), QStringLiteral("Close")) << "a picture is named by its tooltip";
    // An accessible name overrides the tooltip as the Name, and the tooltip then serves as the
    // Description.
    picture->setAccessibleName(QStringLiteral("Menu"));
    EXPECT_EQ(name(picture), QStringLiteral("Menu"));
    EXPECT_EQ(of(picture)->text(QAccessible::Description), QStringLiteral("Close"));
    EXPECT_EQ(of(text)->role(), QAccessible::StaticText);
    EXPECT_FALSE(of(text)->state().focusable);

    // The press action emits clicked on both acting labels, so the shared counter reaches 2. The
    // label with no listener offers no actions.
    of(link)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    of(picture)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(of(text)->actionInterface()->actionNames().isEmpty());
}

// A picture label is not hidden by default. Only setDecorative(true) hides it, and a text label
// with no such call stays visible.
TEST(LabelAccessibility, DecorativePicturesAreLeftOutOfTheTree)
{
    QWidget window;
    auto* icon = new wm::ClickLabel(&window);
    auto* title = new wm::ClickLabel(QStringLiteral("Text to Speech"), &window);
    EXPECT_FALSE(wm::HiddenFromScreenReader(icon));
    icon->setDecorative(true);
    EXPECT_TRUE(wm::HiddenFromScreenReader(icon));
    EXPECT_FALSE(wm::HiddenFromScreenReader(title));
}

}  // namespace
