// Every window of the program at its own size shows the whole text of its
// labels, check boxes, option buttons and buttons, and no text lies under
// another control except where the layout puts it there on purpose.
#include "TextFit.h"
#include "ProgramDriver.h"
#include "TestSupport.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "controls/CommandButton.h"
#include "core/Settings.h"
#include "pickpad/Balloon.h"
#include "ui/Colour.h"
#include "ui/ColourScheme.h"
#include "windows/frmAbout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

// The places where the layout overlaps a text with another control.
const QList<wmtest::AllowedOverlap> kAllowed{
    {QStringLiteral("lookup"), QStringLiteral("Hide Me"), QStringLiteral("Dictionary"),
     QStringLiteral("the close text's left end lies on the title box's right end")},
    {QStringLiteral("Form1"), QStringLiteral("Menu"), QStringLiteral("Multilingual Dictionary"),
     QStringLiteral("the menu text's right end lies on the title box's left end")},
};

// Gives an empty string for no faults. Otherwise it puts a newline before every line, so each
// fault starts on its own line after the message that ends in a colon.
QString joined(const QStringList& lines)
{
    return lines.isEmpty() ? QString() : u'\n' + lines.join(u'\n');
}

// Shows the window and lets it settle: on screen, laid out, first paint done.
void showAndSettle(QWidget* window)
{
    // Waits up to 5 s for the native window to exist and be exposed, then pumps events for 100 ms
    // so layout and the first paint can finish before any text is measured.
    window->show();
    wmtest::WaitFor([window] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 5s);
    wmtest::Pump(100ms);
}

// --- the checker itself, on a small window with planted faults ---------------

struct Planted {
    // The case's name, shown through SCOPED_TRACE when an expectation fails.
    const char* name;
    // Builds the case's controls as children of the 200x100 window named "Fixture".
    std::function<void(QWidget*)> build;
    QStringList expected;  // a part of each expected fault line, in any order
};

// Each case gets a new window. Every expected part must match exactly one fault line, and the
// total count must equal the number of expected parts, so any fault that was not planted also
// fails the case.
TEST(TextFitChecker, FindsPlantedFaultsAndNothingElse)
{
    const Planted cases[] = {
        {"a caption that fits",
         [](QWidget* w) {
             auto* label = new QLabel(QStringLiteral("Stay on top"), w);
             // At 150 px wide and 30 px high, "Stay on top" fits, so this case expects no fault.
             label->setGeometry(10, 10, 150, 30);
         },
         {}},
        {"a clipped label",
         [](QWidget* w) {
             auto* label = new QLabel(QStringLiteral("Stay on top"), w);
             label->setObjectName(QStringLiteral("Clipped"));
             // At 30 px wide, the caption cannot fit, and the fault line names the label by its
             // object name "Clipped".
             label->setGeometry(10, 10, 30, 20);
         },
         {QStringLiteral("QLabel Clipped \"Stay on top\": caption cut: needs")}},
        {"a clipped rich text label",
         [](QWidget* w) {
             // The expected line quotes the text with its tags removed and calls it "text cut"
             // rather than "caption cut".
             auto* label = new QLabel(QStringLiteral("<a href=\"x\">Stay on <b>top</b></a>"), w);
             label->setObjectName(QStringLiteral("Link"));
             label->setGeometry(10, 10, 30, 20);
         },
         {QStringLiteral("QLabel Link \"Stay on top\": text cut: needs")}},
        {"a label too low for its glyphs",
         [](QWidget* w) {
             auto* label = new QLabel(QStringLiteral("Stay on top"), w);
             // Wide enough, but a 6 px height is lower than the glyphs, so the fault is about the
             // cut edge, not the width.
             label->setGeometry(10, 10, 150, 6);
         },
         {QStringLiteral("caption cut at the")}},
        {"a wrapping label with room",
         [](QWidget* w) {
             auto* label = new QLabel(QStringLiteral("Stay on top of every other window"), w);
             label->setWordWrap(true);
             // Word wrap spreads the long text over several lines, and 80 px of height holds them,
             // so nothing is reported.
             label->setGeometry(10, 10, 90, 80);
         },
         {}},
        {"a clipped check box",
         [](QWidget* w) {
             auto* box = new QCheckBox(QStringLiteral("Stay on top"), w);
             box->setGeometry(10, 10, 40, 20);
         },
         {QStringLiteral("QCheckBox (no name) \"Stay on top\": caption cut")}},
        {"a label running out of its parent",
         [](QWidget* w) {
             auto* panel = new QWidget(w);
             panel->setObjectName(QStringLiteral("Panel"));
             // The panel ends at x = 60, while the label reaches x = 160, so the fault blames the
             // parent that clips it.
             panel->setGeometry(0, 0, 60, 60);
             auto* label = new QLabel(QStringLiteral("Stay on top"), panel);
             label->setGeometry(10, 10, 150, 20);
         },
         {QStringLiteral("text runs out of QWidget Panel")}},
        {"a drop-down list whose frame hides the lower half of its text",
         [](QWidget* w) {
             auto* frame = new QWidget(w);
             // The frame is 14 px high. The list inside starts at y = -1 and is 30 px high, so the
             // frame shows only its top 13 px and hides the lower half of "NullSink".
             frame->setGeometry(10, 10, 150, 14);
             auto* list = new QComboBox(frame);
             list->setObjectName(QStringLiteral("Outputs"));
             list->addItem(QStringLiteral("NullSink"));
             list->setGeometry(-1, -1, 152, 30);
         },
         {QStringLiteral("QComboBox Outputs \"NullSink\": entry text cut at the bottom")}},
        {"a label parked outside the window",
         [](QWidget* w) { (new QLabel(QStringLiteral("Stay on top"), w))->setGeometry(10, 300, 20, 20); },
         {}},
        {"two labels overlapping",
         [](QWidget* w) {
             (new QLabel(QStringLiteral("Hide Me"), w))->setGeometry(10, 10, 80, 20);
             (new QLabel(QStringLiteral("Title"), w))->setGeometry(20, 10, 80, 20);
         },
         {QStringLiteral("text overlaps QLabel (no name) \"Title\"")}},
        {"a button stacked over a label",
         [](QWidget* w) {
             (new QLabel(QStringLiteral("Audio Output"), w))->setGeometry(10, 10, 120, 20);
             (new QPushButton(w))->setGeometry(40, 5, 60, 30);
         },
         {QStringLiteral("text overlaps QPushButton (no name), which is stacked above it")}},
        {"a label over a picture box",
         [](QWidget* w) {
             // A filled label with no text covers the whole window. It is created first, so the
             // text label is stacked above it, and this case expects no overlap fault.
             auto* box = new QLabel(w);
             box->setAutoFillBackground(true);
             box->setGeometry(0, 0, 200, 100);
             (new QLabel(QStringLiteral("Audio Output"), w))->setGeometry(10, 10, 120, 20);
         },
         {}},
        {"an allowed overlap with the text on top",
         [](QWidget* w) {
             // The filled title spans x 0 to 120 and "Hide Me" spans 110 to 190, so they share 10
             // px. "Hide Me" is created later and is stacked on top, and the allowed entry for
             // "Fixture" covers this pair.
             auto* title = new QLabel(QStringLiteral("Dictionary"), w);
             title->setAutoFillBackground(true);
             title->setAlignment(Qt::AlignCenter);
             title->setGeometry(0, 10, 120, 20);
             (new QLabel(QStringLiteral("Hide Me"), w))->setGeometry(110, 10, 80, 20);
         },
         {}},
        {"an allowed overlap with the text underneath",
         [](QWidget* w) {
             (new QLabel(QStringLiteral("Hide Me"), w))->setGeometry(110, 10, 80, 20);
             // The title is created after "Hide Me", so it is stacked above it. The allowed entry
             // does not excuse this: the text is reported as hidden under the title.
             auto* title = new QLabel(QStringLiteral("Dictionary"), w);
             title->setAutoFillBackground(true);
             title->setAlignment(Qt::AlignCenter);
             title->setGeometry(0, 10, 120, 20);
         },
         {QStringLiteral("\"Hide Me\": text is hidden under QLabel (no name) \"Dictionary\"")}},
        {"a skinned button with room",
         [](QWidget* w) {
             // A wm::CommandButton 80 px wide holds "OK", so no fault is expected.
             auto* button = new wm::CommandButton(w);
             button->setCaption(QStringLiteral("OK"));
             button->setGeometry(10, 10, 80, 30);
         },
         {}},
        {"a skinned button too narrow for its caption",
         [](QWidget* w) {
             // The expected line calls this button "Narrow". At 30 px wide it cannot hold
             // "FlashCards".
             auto* button = new wm::CommandButton(w, QStringLiteral("Narrow"));
             button->setCaption(QStringLiteral("FlashCards"));
             button->setGeometry(60, 10, 30, 30);
         },
         {QStringLiteral("CommandButton Narrow \"FlashCards\": caption cut: needs")}},
        {"a white text on a white box",
         [](QWidget* w) {
             // This is the allowed overlap from above, with the text on top. The colours still
             // count: text of (250, 250, 250) on the title's white fill is reported with both
             // colours in hex.
             auto* title = new QLabel(QStringLiteral("Dictionary"), w);
             title->setAutoFillBackground(true);
             QPalette white = title->palette();
             white.setColor(QPalette::Window, Qt::white);
             title->setPalette(white);
             title->setAlignment(Qt::AlignCenter);
             title->setGeometry(0, 10, 120, 20);
             auto* hide = new QLabel(QStringLiteral("Hide Me"), w);
             QPalette text = hide->palette();
             text.setColor(QPalette::WindowText, QColor(250, 250, 250));
             hide->setPalette(text);
             hide->setGeometry(110, 10, 80, 20);
         },
         {QStringLiteral("\"Hide Me\": text in #fafafa on QLabel (no name) \"Dictionary\"'s background #ffffff")}},
        {"a dark text on its own dark ground",
         [](QWidget* w) {
             // Colours are also checked inside a single control. Text of (60, 0, 0) on its own
             // fill of (20, 20, 20) is reported as #3c0000 on #141414.
             auto* box = new QLabel(QStringLiteral("Stay on top"), w);
             box->setAutoFillBackground(true);
             QPalette dark = box->palette();
             dark.setColor(QPalette::Window, QColor(20, 20, 20));
             dark.setColor(QPalette::WindowText, QColor(60, 0, 0));
             box->setPalette(dark);
             box->setGeometry(10, 10, 150, 20);
         },
         {QStringLiteral("\"Stay on top\": text in #3c0000 on its own background #141414")}},
    };
    // The first field matches the window's object name set below, so this entry applies only to
    // the "Fixture" window.
    const QList<wmtest::AllowedOverlap> allowed{
        {QStringLiteral("Fixture"), QStringLiteral("Hide Me"), QStringLiteral("Dictionary"), QStringLiteral("test")}};
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setObjectName(QStringLiteral("Fixture"));
        // At 100 px high, the label placed at y = 300 lies wholly outside the window and is
        // expected to be skipped.
        window.resize(200, 100);
        c.build(&window);
        showAndSettle(&window);
        const QStringList faults = wmtest::TextFitFaults(&window, allowed);
        for (const QString& part : c.expected) {
            // The filter keeps every fault line that contains the part, so a count of 2 means the
            // fault was reported twice.
            EXPECT_EQ(faults.filter(part).size(), 1)
                << part.toStdString() << " not reported once in:" << joined(faults).toStdString();
        }
        EXPECT_EQ(faults.size(), c.expected.size()) << joined(faults).toStdString();
    }
}

// --- the program's windows ----------------------------------------------------

class TextFitTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Before each test, sets "donotshowstartup" to "1" in the "ayarlar" section.
        wmtest::StartQuietProgram();
        wm::WriteIni("ayarlar", "donotshowstartup", "1");
    }
    void TearDown() override { wmtest::EndQuietProgram(); }
};

void CheckEveryWindow()
{
    // The windows come from a Program built with the speech engine factory. wm::Main then receives
    // that program's windows and false.
    wm::Program program{wm::SpeechEngineFactory()};
    wm::Main(program.windows(), false);

    // Each name is passed to program.Window. The strings "lookup" and "Form1" also match the
    // window names in kAllowed.
    const QStringList names{"frmmain", "lookup",        "Form1",      "howtouse",   "Translator",
                            "tts",     "wordsoftheday", "flashcards", "NewsReader", "wordgame"};
    for (const QString& name : names) {
        QWidget* window = program.Window(name);
        // ASSERT_NE returns only from CheckEveryWindow, so a test calling it still runs the lines
        // that follow the call.
        ASSERT_NE(window, nullptr) << name.toStdString();
        // The size is recorded before showing. A maximized window is not compared, because its
        // size then follows the screen rather than the design.
        const QSize designed = window->size();
        showAndSettle(window);
        if (!(window->windowState() & Qt::WindowMaximized)) {
            EXPECT_EQ(window->size(), designed) << name.toStdString() << ": showing the window changed its size";
        }
        // The third argument is the name matched against kAllowed, so the two listed overlaps are
        // excused only in "lookup" and "Form1".
        const QStringList faults = wmtest::TextFitFaults(window, kAllowed, name);
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults in " << name.toStdString() << ':'
                                      << joined(faults).toStdString();
        // Each window is hidden before the next one is shown.
        window->hide();
    }

    // frmAbout is built and checked directly, rather than looked up through program.Window.
    wm::frmAbout about;
    showAndSettle(&about);
    const QStringList faults = wmtest::TextFitFaults(&about, kAllowed, QStringLiteral("frmAbout"));
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults in frmAbout:" << joined(faults).toStdString();
}

TEST_F(TextFitTest, EveryWindowShowsItsWholeText)
{
    CheckEveryWindow();
}

TEST_F(TextFitTest, EveryWindowShowsItsWholeTextInTheDarkScheme)
{
    // The current palette is saved first, because the dark scheme is applied application-wide.
    const QPalette light = QApplication::palette();
    wm::ApplyColourScheme(wm::ColourScheme::Dark);
    CheckEveryWindow();
    // The dark colours are switched off and the saved palette is put back after the checks. This
    // also runs when an ASSERT inside CheckEveryWindow ends that call early.
    wm::SetDarkColours(false);
    QApplication::setPalette(light);
}

TEST_F(TextFitTest, ThePickMenuShowsItsWholeText)
{
    // The first callback answers "0" for any string, and the other two do nothing. Load runs
    // before showing, and the menu is then checked under the name "Balloon".
    wm::Balloon balloon([](const QString&) { return QStringLiteral("0"); }, [](const QString&, const QString&) {},
                        [](const QString&) {});
    balloon.Load();
    showAndSettle(&balloon);
    const QStringList faults = wmtest::TextFitFaults(&balloon, kAllowed, QStringLiteral("Balloon"));
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults in the pick menu:" << joined(faults).toStdString();
}

}  // namespace
