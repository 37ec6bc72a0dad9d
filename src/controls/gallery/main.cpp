// wordmere-controls-gallery OUTDIR
//
// Renders every owner-drawn control in its states to PNG files in OUTDIR, so
// a person can look them over. Runs on the offscreen platform.

#include "controls/BalloonTipWindow.h"
#include "controls/CommandButton.h"
#include "controls/FlatControl.h"
#include "controls/MySlider.h"
#include "controls/ProgressBar.h"
#include "controls/clsToolTip.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

using namespace wm;

namespace {

// Folder from the command line; every picture and the contact sheet are written inside it.
QString outDir;
// Counts only pictures whose save succeeded, the contact sheet included; main prints it at the
// end.
int written = 0;
QList<QImage> sheetRow;  // the pictures of the contact sheet's current row
// Finished rows, stacked top to bottom by saveSheet; endSheetRow moves each completed sheetRow
// here.
QList<QImage> sheetRows;

// Grabs the widget as it is painted now and saves it as name.png in outDir; with outDir "out" and
// name "slider-rate-6" the file is out/slider-rate-6.png. The picture joins the sheet row even
// when writing the file fails, which is only reported on stderr.
void save(QWidget* widget, const QString& name)
{
    const QString path = outDir + u'/' + name + QStringLiteral(".png");
    const QImage image = widget->grab().toImage();
    sheetRow.append(image);
    if (image.save(path))
        ++written;
    else
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

// Lays the current row's pictures side by side with a 6 pixel gap after each, on light grey:
// pictures of 100x30 and 120x48 give a row 232 wide (100+6+120+6) and 48 high, the shorter one
// sitting at the top. An empty row adds nothing, so a second call straight after does nothing.
void endSheetRow()
{
    if (sheetRow.isEmpty())
        return;
    int width = 0;
    int height = 0;
    for (const QImage& image : sheetRow) {
        width += image.width() + 6;
        height = std::max(height, image.height());
    }
    QImage row(width, height, QImage::Format_ARGB32);
    row.fill(QColor(230, 230, 230));
    QPainter painter(&row);
    int x = 0;
    for (const QImage& image : sheetRow) {
        painter.drawImage(x, 0, image);
        x += image.width() + 6;
    }
    painter.end();
    sheetRows.append(row);
    sheetRow.clear();
}

// All pictures on one page, a row per control and style, for a quick look.
void saveSheet()
{
    // Closes the last open row, so pictures saved after the last endSheetRow, such as the tooltip,
    // still appear.
    endSheetRow();
    int width = 0;
    int height = 0;
    for (const QImage& row : sheetRows) {
        width = std::max(width, row.width());
        height += row.height() + 6;
    }
    // With no rows, width and height stay 0 and the sheet is made 1x1 rather than an empty image.
    QImage sheet(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
    sheet.fill(QColor(230, 230, 230));
    QPainter painter(&sheet);
    int y = 0;
    for (const QImage& row : sheetRows) {
        painter.drawImage(0, y, row);
        y += row.height() + 6;
    }
    painter.end();
    // Only a successful write of the sheet is counted; a failure is not reported.
    if (sheet.save(outDir + QStringLiteral("/contact-sheet.png")))
        ++written;
}

// A bitmap picture: a red disc with a white bar on the cyan mask colour.
Picture bitmapPicture()
{
    // Filled with kCyan, the same colour renderButtons sets as each button's mask colour.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(ResolveColour(kCyan));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 40, 40));
    painter.drawEllipse(2, 2, 28, 28);
    painter.fillRect(9, 14, 14, 4, Qt::white);
    return Picture{image, Picture::Kind::Bitmap};
}

// Sends a made-up mouse event straight to the widget, the global position worked out from the
// local one; sendEvent delivers it before returning, so its effect is in place for the next grab.
void mouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void renderButtons(QWidget* window)
{
    // 2 icon settings x 5 styles x 5 states make 50 pictures, one sheet row per style and icon
    // setting, so 10 rows.
    const char* states[] = {"rest", "hover", "pressed", "focus", "disabled"};
    for (int withIcon = 0; withIcon <= 1; ++withIcon) {
        for (int style = 0; style <= 4; ++style) {
            for (const char* state : states) {
                // A fresh button for each picture, so no state carries over from the one before;
                // it is deleted after saving, since the window, as parent, would otherwise keep
                // it.
                auto* button = new CommandButton(window, QStringLiteral("CommandButton1"));
                button->setGeometry(10, 10, 120, withIcon ? 48 : 30);
                button->setCaption(QStringLiteral("Speak / &Telaffuz"));
                button->setButtonStyle(style);
                button->setMaskColor(kCyan);
                if (withIcon)
                    button->setIcon(bitmapPicture());
                button->setIconSize(withIcon ? 0 : 1);
                button->setFocusRect(true);
                button->setPointerProbe([button] { return button; });
                button->show();
                const QString which = QString::fromLatin1(state);
                const QPoint middle(button->width() / 2, button->height() / 2);
                // Each state is reached by events or a setter: hover is a move to the middle,
                // pressed is that move then a left press, focus is a tab FocusIn, and disabled
                // uses setButtonEnabled.
                if (which == u"hover" || which == u"pressed")
                    mouse(button, QEvent::MouseMove, middle, Qt::NoButton, Qt::NoButton);
                if (which == u"pressed")
                    mouse(button, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
                if (which == u"focus") {
                    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
                    QCoreApplication::sendEvent(button, &focus);
                }
                if (which == u"disabled")
                    button->setButtonEnabled(false);
                // The first arg fills %1 and the two-argument arg fills %2 and %3, giving names
                // such as button-style3-focus, or button-style3-focus-icon with a picture.
                save(button, QStringLiteral("button-style%1-%2%3")
                                 .arg(style)
                                 .arg(which, withIcon ? QStringLiteral("-icon") : QString()));
                delete button;
            }
            endSheetRow();
        }
    }
    // The four picture positions.
    for (int position = 0; position <= 3; ++position) {
        // On the stack, so each position's button is destroyed at the end of its pass; the four
        // pictures share one sheet row.
        CommandButton button(window, QStringLiteral("CommandButton1"));
        button.setGeometry(10, 10, 140, 80);
        button.setCaption(QStringLiteral("Continue / Devam"));
        button.setButtonStyle(0);
        button.setMaskColor(kCyan);
        button.setIcon(bitmapPicture());
        button.setIconPosition(position);
        button.show();
        save(&button, QStringLiteral("button-iconposition%1").arg(position));
    }
    endSheetRow();
}

void renderFrames(QWidget* window)
{
    // Each case builds one child control inside a FlatControl; the function receives the frame as
    // its parent.
    struct Case {
        const char* name;
        QWidget* (*make)(QWidget*);
    };
    const Case cases[] = {
        {"combobox",
         [](QWidget* frame) -> QWidget* {
             auto* list = new QComboBox(frame);
             list->addItems({QStringLiteral("English -> Turkish"), QStringLiteral("Turkish -> English")});
             list->resize(180, 24);
             return list;
         }},
        {"webview",
         [](QWidget* frame) -> QWidget* {
             auto* view = new QTextBrowser(frame);
             view->setHtml(QStringLiteral("<h3>wordmere</h3><p>A page shown in a web view.</p>"));
             return view;
         }},
        {"textbox",
         [](QWidget* frame) -> QWidget* {
             auto* text = new QTextEdit(frame);
             text->setPlainText(QStringLiteral("Text to speak / Okunacak metin"));
             return text;
         }},
        {"hscrollbar",
         [](QWidget* frame) -> QWidget* {
             auto* bar = new QScrollBar(Qt::Horizontal, frame);
             bar->setRange(0, 20);
             bar->setValue(10);
             return bar;
         }},
        {"checkbox",
         [](QWidget* frame) -> QWidget* {
             auto* box = new QCheckBox(QStringLiteral("Don't show on start up"), frame);
             box->setChecked(true);
             return box;
         }},
        {"treeview",
         [](QWidget* frame) -> QWidget* {
             auto* tree = new QTreeWidget(frame);
             tree->setHeaderHidden(true);
             new QTreeWidgetItem(tree, {QStringLiteral("Dictionary")});
             return tree;
         }},
    };
    // Each control is drawn twice, with border colour 0 and with pink, giving 12 pictures; the row
    // breaks after hscrollbar, so the sheet gets rows of 8 and 4.
    for (const Case& c : cases) {
        for (const OleColor border : {OleColor(0), RGBColour(255, 0, 128)}) {
            // The holder fills its background, so the grab shows the frame on the window colour
            // with a margin around it; holder and frame are on the stack and go at the end of the
            // pass, taking the made child with them.
            QWidget holder(window);
            holder.setGeometry(0, 0, 240, 140);
            holder.setAutoFillBackground(true);
            FlatControl frame(&holder);
            const QString name = QString::fromLatin1(c.name);
            // The scroll bar and check box get a frame 20 high, the others 100.
            const bool small = name == u"hscrollbar" || name == u"checkbox";
            frame.setGeometry(10, 10, 200, small ? 20 : 100);
            c.make(&frame);
            frame.setBorderColor(border);
            holder.show();
            frame.UpdateLayout();
            frame.UpdateLayout();
            // Only a nonzero border adds -pink to the name, as in flat-textbox-pink.
            save(&holder, QStringLiteral("flat-%1%2").arg(name, border ? QStringLiteral("-pink") : QString()));
        }
        if (QString::fromLatin1(c.name) == u"hscrollbar")
            endSheetRow();
    }
    endSheetRow();
}

void renderSliders(QWidget* window)
{
    struct Case {
        const char* name;
        bool horizontal;
        bool slider;
        float min;
        float max;
        float value;
        float value1;
    };
    // The last case draws a range of zero width, min and max both 5, holding a value of 9 outside
    // it.
    const Case cases[] = {
        {"rate-0", true, true, 0, 20, 0, 0},          {"rate-6", true, true, 0, 20, 6, 0},
        {"volume-100", true, true, 0, 100, 100, 0},   {"level-60-secondary-80", true, false, 0, 100, 60, 80},
        {"vertical-40", false, true, 0, 100, 40, 70}, {"min-equals-max", true, true, 5, 5, 9, 0},
    };
    for (const Case& c : cases) {
        MySlider slider(window);
        // Horizontal sliders are 200x20 and the vertical one 24x120; value1 is set before value.
        slider.setGeometry(10, 10, c.horizontal ? 200 : 24, c.horizontal ? 20 : 120);
        slider.setHorizontal(c.horizontal);
        slider.setWorkAsSlider(c.slider);
        slider.setMin(c.min);
        slider.setMax(c.max);
        slider.setValue1(c.value1);
        slider.setValue(c.value);
        slider.show();
        save(&slider, QStringLiteral("slider-%1").arg(QString::fromLatin1(c.name)));
    }
    endSheetRow();
}

void renderProgress(QWidget* window)
{
    // Values 0, 50 and 100, each horizontal (200x22) and vertical (40x120), make six pictures
    // named like progress-vertical-50; with the captioned bar below, all seven share one sheet
    // row.
    for (const int value : {0, 50, 100}) {
        for (const bool horizontal : {true, false}) {
            ProgressBar bar(window);
            bar.setGeometry(10, 10, horizontal ? 200 : 40, horizontal ? 22 : 120);
            bar.setHorizontal(horizontal);
            bar.setValue(value);
            bar.show();
            save(&bar, QStringLiteral("progress-%1-%2").arg(horizontal ? u"horizontal" : u"vertical").arg(value));
        }
    }
    ProgressBar captioned(window);
    captioned.setGeometry(10, 10, 240, 22);
    captioned.setValue(30);
    captioned.setCaption(QStringLiteral("Speaking"));
    captioned.setCaptionColor(RGBColour(0, 128, 0));
    captioned.show();
    save(&captioned, QStringLiteral("progress-caption-30"));
    endSheetRow();
}

void renderToolTip(QWidget* window)
{
    // The title and text are set on the button; its tooltip object's window is then shown 20
    // across and 28 down from the button's corner, and that window itself is grabbed. Its picture
    // stays in the open sheet row, which saveSheet closes.
    CommandButton button(window, QStringLiteral("cmdSpeak"));
    button.setGeometry(10, 10, 120, 30);
    button.setToolTipTitle(QStringLiteral("Speak / Telaffuz"));
    button.setToolTipT(QStringLiteral("Reads the selected text aloud."));
    button.show();
    BalloonTipWindow* tip = button.ToolTipObject()->ToolTipHandle();
    tip->ShowFor(&button, button.mapToGlobal(QPoint(20, 28)));
    save(tip, QStringLiteral("tooltip-balloon"));
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is built, so the variable has to be set before it;
    // a setting already present is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Exit code 2 for wrong usage and 1 when the folder cannot be made; mkpath also succeeds when
    // the folder exists already.
    if (argc != 2) {
        std::fprintf(stderr, "usage: wordmere-controls-gallery OUTDIR\n");
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    // One shown top-level window parents every control drawn below.
    QWidget window;
    window.resize(400, 300);
    window.show();
    // This order sets the sheet's rows from top to bottom: buttons, frames, sliders, progress
    // bars, then the tooltip.
    renderButtons(&window);
    renderFrames(&window);
    renderSliders(&window);
    renderProgress(&window);
    renderToolTip(&window);
    saveSheet();
    // When every save works the count is 81: 80 pictures and the contact sheet.
    std::printf("%d pictures in %s\n", written, qPrintable(outDir));
    return 0;
}
