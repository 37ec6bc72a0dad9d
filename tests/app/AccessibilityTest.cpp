// Every window of the program as a screen reader and a keyboard user meet
// it: the accessibility tree names every control that takes the focus or
// acts, and Tab, Space, Enter and Escape reach and work every control.
#include "ProgramDriver.h"
#include "TestSupport.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "controls/CommandButton.h"
#include "controls/MySlider.h"
#include "core/Settings.h"
#include "speech/MyVoice.h"
#include "ui/ClickLabel.h"
#include "windows/frmAbout.h"
#include "windows/frmmain.h"
#include "windows/tts.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWebEngineView>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The names looked up in the first test. Each must resolve through program.Window, or the whole
// test stops at its assertion. The about window is not in this list because it is built on the
// stack and checked apart.
const QStringList kWindows{"frmmain", "lookup",        "Form1",      "howtouse",   "Translator",
                           "tts",     "wordsoftheday", "flashcards", "NewsReader", "wordgame"};

// Shows, raises and activates the window. It then waits up to 5 s for the native window to be
// exposed and up to 2 s for it to become the active window. A further 100 ms pump lets focus and
// accessibility updates land before the tree or the focus is read. Neither wait's result is
// checked, so a window that never becomes active is still examined.
void showAndSettle(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    wmtest::WaitFor([window] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 5s);
    wmtest::WaitFor([window] { return QApplication::activeWindow() == window; }, 2s);
    wmtest::Pump(100ms);
}

// Walks up the QObject parent chain, starting with the object itself. It is true for a web view
// and for anything below one, such as its drawing widget. A null object gives false.
bool insideWebView(const QObject* object)
{
    for (; object; object = object->parent()) {
        if (qobject_cast<const QWebEngineView*>(object))
            return true;
    }
    return false;
}

// Something the pointer acts on: the program gives all of those the hand.
bool showsTheHand(const QWidget* widget)
{
    // Qt sets WA_SetCursor only on a widget given a cursor of its own. A hand inherited from a
    // parent therefore does not mark every child as acting.
    if (!widget->testAttribute(Qt::WA_SetCursor))
        return false;
    const Qt::CursorShape shape = widget->cursor().shape();
    // A custom bitmap cursor is counted as the hand too.
    return shape == Qt::PointingHandCursor || shape == Qt::BitmapCursor;
}

// Gives one fault line's prefix. For example, a QPushButton named "close" with the Button role and
// the name "Close" reads: QPushButton close (role 43) "Close". A node with no object prints "?"
// for its class and "(no name)" for its name.
QString describe(QAccessibleInterface* node)
{
    const QObject* object = node->object();
    return QStringLiteral("%1 %2 (role %3) \"%4\"")
        .arg(QString::fromLatin1(object ? object->metaObject()->className() : "?"),
             object && !object->objectName().isEmpty() ? object->objectName() : QStringLiteral("(no name)"))
        .arg(int(node->role()))
        .arg(node->text(QAccessible::Name));
}

// Walks the tree below `node` and lists what a screen reader user would miss.
void walk(QAccessibleInterface* node, QStringList* faults, QSet<QObject*>* seen)
{
    // Depth first: each child is checked, then its own subtree, before the next sibling.
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        // A null child is reported against its parent and skipped, so nothing below it is walked
        // or marked as seen.
        if (!child) {
            faults->append(describe(node) + QStringLiteral(": child %1 has no interface").arg(i));
            continue;
        }
        // The tree must map both ways: the child got at index i has to report index i back.
        if (node->indexOfChild(child) != i)
            faults->append(describe(child) + QStringLiteral(": not found at its own index"));
        QObject* object = child->object();
        // The object is marked as seen before the invisibility check. A hidden child therefore
        // still counts as in the tree, but its descendants do not, since the walk stops below it.
        seen->insert(object);
        const QAccessible::State state = child->state();
        // An invisible node's whole subtree is skipped. Widgets under it are neither checked nor
        // added to `seen`.
        if (state.invisible)
            continue;
        // A ClickLabel flagged decorative should not appear at all. It is reported, but the walk
        // still goes on into it.
        if (auto* label = qobject_cast<wm::ClickLabel*>(object); label && label->IsDecorative())
            faults->append(describe(child) + QStringLiteral(": a decoration in the tree"));
        // A page's own content is the web engine's to tell (the site's pages
        // are checked apart); the view itself is named by its page.
        if (qobject_cast<QWebEngineView*>(object) || insideWebView(object))
            continue;
        // Null for interfaces whose object is not a widget. In that case only the action names
        // decide whether the node acts.
        auto* widget = qobject_cast<QWidget*>(object);
        QStringList actions;
        if (QAccessibleActionInterface* a = child->actionInterface())
            actions = a->actionNames();
        // A node acts if it offers press, show-menu or toggle, or shows the hand cursor. For
        // example, a ClickLabel with a hand cursor but no action interface still counts as acting.
        const bool acts = actions.contains(QAccessibleActionInterface::pressAction()) ||
                          actions.contains(QAccessibleActionInterface::showMenuAction()) ||
                          actions.contains(QAccessibleActionInterface::toggleAction()) || (widget && showsTheHand(widget));
        // A disabled control is not counted as focusable. It is only held to the role and name
        // rules if it acts.
        const bool focusable = state.focusable && !state.disabled;
        const QAccessible::Role role = child->role();
        if (focusable || acts) {
            // NoRole and Client are the roles a node has when nothing more specific was given.
            if (role == QAccessible::NoRole || role == QAccessible::Client)
                faults->append(describe(child) + QStringLiteral(": takes the focus or acts, but has no role"));
            // A name of only spaces counts as no name.
            if (child->text(QAccessible::Name).trimmed().isEmpty())
                faults->append(describe(child) + QStringLiteral(": takes the focus or acts, but has no name"));
        }
        // Sliders and progress bars must give a value interface, a non-empty text value and a
        // current value within their range. For example, current 120 with range 0 to 100 gives ":
        // value 120 outside 0 to 100". An empty text value is reported with the same message even
        // when the number is in range.
        if (role == QAccessible::Slider || role == QAccessible::ProgressBar) {
            QAccessibleValueInterface* value = child->valueInterface();
            if (!value) {
                faults->append(describe(child) + QStringLiteral(": no value"));
            } else {
                const double v = value->currentValue().toDouble();
                if (child->text(QAccessible::Value).isEmpty() || v < value->minimumValue().toDouble() ||
                    v > value->maximumValue().toDouble())
                    faults->append(describe(child) + QStringLiteral(": value %1 outside %2 to %3")
                                                         .arg(v)
                                                         .arg(value->minimumValue().toDouble())
                                                         .arg(value->maximumValue().toDouble()));
            }
        }
        // Reached only for visible nodes that are not web views or inside one. The continues above
        // skip the recursion for the rest.
        walk(child, faults, seen);
    }
}

// Gives every fault found for one window, or an empty list. If the window has no interface at all,
// that one fault is returned without walking. The walk checks what the tree holds. The loop after
// it checks the reverse: that each widget a user can reach appears in the tree.
QStringList treeFaults(QWidget* window)
{
    QStringList faults;
    QSet<QObject*> seen;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    if (!root)
        return {QStringLiteral("no interface for the window")};
    if (root->text(QAccessible::Name).isEmpty())
        faults << QStringLiteral("the window has no name");
    walk(root, &faults, &seen);
    // Every control a user can reach is in the tree.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // A widget counts as reachable when it is visible within this window, enabled and takes
        // focus in some way. Web page internals are left out, as in the walk.
        if (!widget->isVisibleTo(window) || widget->focusPolicy() == Qt::NoFocus || insideWebView(widget) ||
            !widget->isEnabled())
            continue;
        // A widget missing from `seen` was either never exposed or sat under an invisible node.
        if (!seen.contains(widget))
            faults << QStringLiteral("%1 %2 takes the focus but is not in the tree")
                          .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
    }
    return faults;
}

class AccessibilityTest : public testing::Test {
protected:
    // The program is started quietly first. Then ayarlar/donotshowstartup is written as "1",
    // before any test builds its Program.
    void SetUp() override
    {
        wmtest::StartQuietProgram();
        wm::WriteIni("ayarlar", "donotshowstartup", "1");
    }
    // Paired with SetUp, so each test gets a freshly started and ended program.
    void TearDown() override { wmtest::EndQuietProgram(); }
};

// One window at a time is shown, checked and hidden, so the next window can take activation. The
// about window, built apart, is checked the same way at the end.
TEST_F(AccessibilityTest, EveryWindowNamesEveryControlThatActs)
{
    // Each test builds its own Program with the speech engine factory and runs Main on its windows
    // before looking any window up.
    wm::Program program{wm::SpeechEngineFactory()};
    wm::Main(program.windows(), false);
    for (const QString& name : kWindows) {
        QWidget* window = program.Window(name);
        ASSERT_NE(window, nullptr) << name.toStdString();
        showAndSettle(window);
        const QStringList faults = treeFaults(window);
        // The faults are printed one per line under the window's name.
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(u'\n').toStdString();
        // Hidden before the next window, so only one listed window is shown at a time.
        window->hide();
    }
    // Built on the stack rather than looked up, and destroyed at the end of the test.
    wm::frmAbout about;
    showAndSettle(&about);
    const QStringList faults = treeFaults(&about);
    EXPECT_TRUE(faults.isEmpty()) << "frmAbout:\n" << faults.join(u'\n').toStdString();
}

// Only the root's direct children that can take focus are listed, in the tree's own order. They
// are compared as "role:name" strings; for example, the Menu button reads "43:Menu" and the Hide
// Me link "30:Hide Me".
TEST_F(AccessibilityTest, TheStartMenuReadsAsItsButtonsAndLinks)
{
    wm::Program program{wm::SpeechEngineFactory()};
    wm::Main(program.windows(), false);
    QWidget* window = program.Window(QStringLiteral("frmmain"));
    showAndSettle(window);
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::Window);
    EXPECT_EQ(root->text(QAccessible::Name), QStringLiteral("Wordmere"));
    QStringList shown;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (child->state().focusable)
            shown << QStringLiteral("%1:%2").arg(int(child->role())).arg(child->text(QAccessible::Name));
    }
    // Builds an expected entry from the role number and the name, in the same format as `shown`.
    const auto button = [](const char* name) { return QStringLiteral("%1:%2").arg(int(QAccessible::Button)).arg(name); };
    const auto link = [](const char* name) { return QStringLiteral("%1:%2").arg(int(QAccessible::Link)).arg(name); };
    const QStringList expected{
        button("Menu"),
        link("Hide Me"),
        button("Minimize to tray"),
        button("News Reader, Podcast Player, Video Lessons, VOA Special English"),
        button("Multilingual Translator, (57 Languages)"),
        button("Multilingual Dictionary"),
        button("TTS (Text to Speech), (Pronunciation)"),
        button("Multilingual Word Game (TOEFL, GRE, GMAT, ESL, SAT, UDS, KPDS)"),
        button("FlashCards (Match, Listen, Write), (TOEFL, GRE, GMAT, ESL, SAT, UDS, KPDS)"),
        link("How to use / Help"),
        button("Close"),
        link("Exit to Windows"),
    };
    // A missing, extra or reordered entry fails, since the whole list is compared.
    EXPECT_EQ(shown, expected);
}

// --- the keyboard ------------------------------------------------------------

// What has the focus, as a screen reader names it.
QString focusName()
{
    // No focus gives "(nothing)". Any focus inside a web view gives "<page>", whichever of the
    // page's widgets holds it.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(nothing)");
    if (insideWebView(focus))
        return QStringLiteral("<page>");
    QWidget* named = focus;
    // The text box of a list that takes typing is read as the list.
    if (!qobject_cast<QComboBox*>(named) && qobject_cast<QComboBox*>(named->parentWidget()))
        named = named->parentWidget();
    // A list in a flat frame is read as the frame's combo box.
    if (qobject_cast<QComboBox*>(named) && named->parentWidget() && named->parentWidget()->inherits("wm::FlatControl"))
        named = named->parentWidget();
    // A widget with no accessible interface reads as "?".
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(named);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("?");
}

// Presses Tab until the focus comes back to where it started; a page takes
// Tab for its own links, so the focus is handed on past a web view as the
// page does at its last link.
QStringList tabRound(QWidget* window)
{
    // At most 40 steps, so a focus chain that never returns to its start still ends. The starting
    // control is recorded first and not again at the end.
    QStringList names;
    QWidget* first = QApplication::focusWidget();
    for (int i = 0; i < 40; ++i) {
        QWidget* focus = QApplication::focusWidget();
        // The round ends at once if focus is lost or moves to another window, with a marker as the
        // last entry.
        if (!focus || focus->window() != window)
            return names << QStringLiteral("(left the window)");
        names << focusName();
        if (insideWebView(focus)) {
            // As the window's own Tab does: from the page's drawing area on.
            QWidget* next = focus->nextInFocusChain();
            while (next != focus && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled() ||
                                     insideWebView(next) || next->focusProxy()))
                next = next->nextInFocusChain();
            next->setFocus(Qt::TabFocusReason);
        } else {
            // Tab is sent to the focused widget itself, so that widget's own key handling decides
            // where focus goes.
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QWidget* now = QApplication::focusWidget();
        // The round is complete when focus is back on the starting widget. A round that started in
        // a page is also complete when focus comes back into any page widget of the same window
        // after at least one other stop, because the page may hand focus to a different inner
        // widget.
        if (now == first || (insideWebView(now) && insideWebView(first) && names.size() > 1 &&
                             now->window() == first->window() && names.first() == QLatin1String("<page>")))
            break;
    }
    return names;
}

// The page of a window's web view is reached in its place, not last.
TEST_F(AccessibilityTest, TabReachesEveryControlInReadingOrder)
{
    // Each window's whole round is compared, from its first Tab-reachable control, with its
    // expected names in order. "<page>" marks where the web view's page takes focus.
    wm::Program program{wm::SpeechEngineFactory()};
    wm::Main(program.windows(), false);
    const struct {
        const char* window;
        QStringList order;  // from the first control on
    } cases[] = {
        {"frmmain",
         {"Menu", "Hide Me", "Minimize to tray", "News Reader, Podcast Player, Video Lessons, VOA Special English",
          "Multilingual Translator, (57 Languages)", "Multilingual Dictionary", "TTS (Text to Speech), (Pronunciation)",
          "Multilingual Word Game (TOEFL, GRE, GMAT, ESL, SAT, UDS, KPDS)",
          "FlashCards (Match, Listen, Write), (TOEFL, GRE, GMAT, ESL, SAT, UDS, KPDS)", "How to use / Help", "Close",
          "Exit to Windows"}},
        {"lookup",
         {"Menu", "Menu", "Minimize to tray", "Close", "<page>", "Source language", "Swap languages", "Target language",
          "Words of the Day", "Help", "Refresh / Yeniden yukle", "Stay on top"}},
        {"Form1", {"Menu", "Menu", "Minimize", "Close", "<page>", "Speak / Telaffuz"}},
        {"howtouse",
         {"Close", "Don't show on start up / Baslangicta gosterme", "Continue / Devam", "Online Help / online yardim"}},
        {"Translator", {"Minimize", "Close", "<page>"}},
        {"wordsoftheday", {"Minimize", "Close", "<page>"}},
    };
    // Each case shows its window, puts focus on the first control and hides the window again
    // afterwards, so the cases do not share focus.
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.window);
        SCOPED_TRACE(c.window);
        QWidget* window = program.Window(name);
        ASSERT_NE(window, nullptr);
        showAndSettle(window);
        // From the first control in the chain on.
        QWidget* first = window->nextInFocusChain();
        while (!(first->focusPolicy() & Qt::TabFocus) || !first->isVisible() || !first->isEnabled())
            first = first->nextInFocusChain();
        first->setFocus(Qt::TabFocusReason);
        QStringList expected;
        for (const QString& step : c.order)
            expected << step;
        // Compared as whole lists, so the order, a missing control and a round cut short all show
        // up.
        EXPECT_EQ(tabRound(window), expected);
        window->hide();
    }
}

// The speech settings are read column by column once the speech control has
// started (its sliders take the focus from then on).
TEST_F(AccessibilityTest, TheSpeechWindowIsReachedColumnByColumn)
{
    // The speech window's sliders only take focus once its speech control has started. The test
    // therefore waits up to 5 s for Timer1 to stop and for the first slider to be enabled and
    // focusable before starting the round.
    wm::Program program{wm::SpeechEngineFactory()};
    wm::Main(program.windows(), false);
    auto* window = qobject_cast<wm::tts*>(program.Window(QStringLiteral("tts")));
    ASSERT_NE(window, nullptr);
    showAndSettle(window);
    ASSERT_TRUE(wmtest::WaitFor(
        [&] {
            return !window->Timer1()->isActive() && window->MyVoice1()->MySlider1()->isEnabled() &&
                   window->MyVoice1()->MySlider1()->focusPolicy() != Qt::NoFocus;
        },
        5s))
        << "the speech control started with an engine";
    QWidget* first = window->nextInFocusChain();
    while (!(first->focusPolicy() & Qt::TabFocus) || !first->isVisible() || !first->isEnabled())
        first = first->nextInFocusChain();
    first->setFocus(Qt::TabFocusReason);
    const QStringList round = tabRound(window);
    // The title bar, the speech settings, the link and the export beside
    // them, the text, the banner page, then the speak button.
    const QStringList start{"Minimize", "Close", "Voice", "Rate", "Volume", "Format", "Audio Output"};
    // Asserted first, so the comparison of the head is never made against a round that ends early.
    ASSERT_GE(round.size(), start.size());
    EXPECT_EQ(round.mid(0, start.size()), start);
    // Whatever follows the seven opening controls must be exactly the tail, with nothing extra
    // between or after.
    const QStringList rest = round.mid(start.size());
    const QStringList tail{"Get Human like Text to Speech Voices (insan sesine en yakin seslerden edinin)", "Export to WAV…",
                           "Text to speak", "<page>", "Speak / Telaffuz"};
    EXPECT_EQ(rest, tail);
}

// Covers each of the first six start menu buttons in turn. Space held down must leave the button
// pressed. Releasing it must show the window frmmain::TargetOf gives for that index and hide the
// start menu.
TEST_F(AccessibilityTest, SpaceOnAStartMenuButtonOpensItsWindow)
{
    wm::Program program{wm::SpeechEngineFactory()};
    wm::Main(program.windows(), false);
    auto* menu = qobject_cast<wm::frmmain*>(program.Window(QStringLiteral("frmmain")));
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Shown again on each pass, because the previous pass's button hid it.
        showAndSettle(menu);
        wm::CommandButton* button = menu->Button(i);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        // Press and release are sent apart so the pressed state can be checked while the key is
        // down.
        QTest::keyPress(button, Qt::Key_Space);
        EXPECT_TRUE(button->IsPressed()) << "held down while the bar is";
        QTest::keyRelease(button, Qt::Key_Space);
        QWidget* opened = program.Window(wm::frmmain::TargetOf(i));
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(wmtest::WaitFor([&] { return opened->isVisible(); }, 2s));
        EXPECT_FALSE(menu->isVisible()) << "the start menu steps aside";
        // The opened window is hidden so the next pass starts from the start menu alone.
        opened->hide();
    }
}

// Return on the help link must open the help window with its first push button disabled. Escape
// must then end each listed window, whether it closes or only hides, while the program keeps
// running.
TEST_F(AccessibilityTest, EnterFollowsTheHelpLinkAndEscapeClosesWhereAClosePictureIs)
{
    wm::Program program{wm::SpeechEngineFactory()};
    wm::Main(program.windows(), false);
    QWidget* menu = program.Window(QStringLiteral("frmmain"));
    showAndSettle(menu);
    auto* help = menu->findChild<wm::ClickLabel*>();
    // Falls back to the first ClickLabel found if no label has the help text.
    for (auto* label : menu->findChildren<wm::ClickLabel*>())
        if (label->text() == QLatin1String("How to use / Help"))
            help = label;
    help->setFocus(Qt::TabFocusReason);
    QTest::keyClick(help, Qt::Key_Return);
    QWidget* howto = program.Window(QStringLiteral("howtouse"));
    ASSERT_TRUE(wmtest::WaitFor([&] { return howto->isVisible(); }, 2s));
    auto* continueButton = howto->findChild<QPushButton*>();
    ASSERT_NE(continueButton, nullptr);
    EXPECT_FALSE(continueButton->isEnabled()) << "opened as help";

    // Escape: the help window closes, the tool windows hide. The start menu
    // has none: its close picture ends the program.
    const QStringList closers{"howtouse", "lookup", "Form1", "tts", "Translator", "wordsoftheday"};
    for (const QString& name : closers) {
        SCOPED_TRACE(name.toStdString());
        QWidget* window = program.Window(name);
        ASSERT_NE(window, nullptr);
        // Guards against Escape destroying the window rather than hiding it. A destroyed window
        // then counts as gone.
        QPointer<QWidget> alive(window);
        showAndSettle(window);
        // Escape goes to the focused widget when it is in this window, and otherwise to the window
        // itself. A focused page widget is replaced by the window too.
        QWidget* target = QApplication::focusWidget() && QApplication::focusWidget()->window() == window
                              ? QApplication::focusWidget()
                              : window;
        if (insideWebView(target))
            target = window;
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_TRUE(wmtest::WaitFor([&] { return !alive || !alive->isVisible(); }, 2s));
    }
    // Form1 can still be looked up after every window has been dismissed.
    EXPECT_NE(program.Window(QStringLiteral("Form1")), nullptr) << "the program runs on";
}

// The help window's accessible description must give the keyboard way to the search bar. It must
// also contain each bold English line of its background picture, in the picture's own words.
TEST_F(AccessibilityTest, TheHelpWindowTellsAScreenReaderWhatItsPictureSays)
{
    wm::Program program{wm::SpeechEngineFactory()};
    wm::Main(program.windows(), false);
    QWidget* howto = program.Window(QStringLiteral("howtouse"));
    ASSERT_NE(howto, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(howto);
    ASSERT_NE(iface, nullptr);
    const QString description = iface->text(QAccessible::Description);
    EXPECT_TRUE(description.contains(QStringLiteral("Press left Ctrl twice to open the search bar.")))
        << "the keyboard's way to a look-up";

    // Every English line of the picture, in the picture's own words.
    QFile picture(QStringLiteral(":/art/bg-howtouse.svg"));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // Matches bold <text> elements whose content is at least four characters with no tag inside.
    // Shorter fragments and text split by tags are not taken as lines.
    static const QRegularExpression line(QStringLiteral("<text[^>]*font-weight=\"bold\"[^>]*>([^<]{4,})</text>"));
    int lines = 0;
    // The loop's increment counts each match, and every match's trimmed text must appear in the
    // description.
    for (auto it = line.globalMatch(QString::fromUtf8(picture.readAll())); it.hasNext(); ++lines) {
        const QString text = it.next().captured(1).trimmed();
        EXPECT_TRUE(description.contains(text)) << text.toStdString();
    }
    // At least four lines must be found, so a picture whose lines stop matching cannot pass with
    // nothing checked.
    EXPECT_GE(lines, 4);
}

}  // namespace
