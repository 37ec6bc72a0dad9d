// The panel side of MyVoice: elements, colours, resizing and the text buttons.
#include "speech/MyVoice.h"

#include "controls/FlatControl.h"
#include "controls/MySlider.h"
#include "speech/SpeechError.h"
#include "ui/Fonts.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace wm {

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

int leftTwips(const QWidget* widget)
{
    return PixelsToTwips(widget->x());
}
int widthTwips(const QWidget* widget)
{
    return PixelsToTwips(widget->width());
}

void setLeftTwips(QWidget* widget, int twips)
{
    widget->move(TwipsToPixels(twips), widget->y());
}

// A negative width is refused, as the layout's controls do.
void setWidthTwips(QWidget* widget, int twips)
{
    if (twips < 0) {
        throw SpeechError{QStringLiteral("Invalid property value")};
    }
    widget->resize(TwipsToPixels(twips), widget->height());
}

template <typename Step>
void skip(Step&& step)
{
    try {
        step();
    } catch (const SpeechError&) {
    }
}

void setBackground(QWidget* widget, OleColor colour, bool list)
{
    QPalette palette = widget->palette();
    const QColor c = ResolveColour(colour);
    palette.setColor(QPalette::Window, c);
    palette.setColor(QPalette::Button, c);
    if (list) {
        palette.setColor(QPalette::Base, c);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

void MyVoice::buildPanel()
{
    setMouseTracking(true);
    const char* captions[5] = {"Audio Output", "Voice", "Rate", "Volume", "Format"};
    const int lefts[5] = {0, 30, 30, 30, 30};
    const int tops[5] = {1170, 30, 300, 555, 840};
    for (int i = 0; i < 5; ++i) {
        labels_[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        labels_[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        labels_[i]->setAttribute(Qt::WA_TranslucentBackground);
        labels_[i]->adjustSize();
        labels_[i]->move(TwipsToPixels(lefts[i]), TwipsToPixels(tops[i]));
    }

    const QRect frameRects[5] = {twipsRect(1020, 0, 3345, 315), twipsRect(390, 4650, 2685, 225),
                                 twipsRect(330, 4950, 2685, 225), twipsRect(1020, 810, 3405, 285),
                                 twipsRect(1020, 1140, 3405, 285)};
    for (int i = 0; i < 5; ++i) {
        frames_[i] = new FlatControl(this);
        frames_[i]->setObjectName(QStringLiteral("FlatControl%1").arg(i + 1));
        frames_[i]->setGeometry(frameRects[i]);
    }
    voiceCB_ = new QComboBox(frames_[0]);
    voiceCB_->setObjectName(QStringLiteral("VoiceCB"));
    voiceCB_->setFont(DesignFont(QStringLiteral("Times New Roman"), 9));
    formatCB_ = new QComboBox(frames_[3]);
    formatCB_->setObjectName(QStringLiteral("FormatCB"));
    formatCB_->setEditable(true);
    formatCB_->setInsertPolicy(QComboBox::NoInsert);
    formatCB_->setEditText(QStringLiteral("FormatCB"));
    audioOutputCB_ = new QComboBox(frames_[4]);
    audioOutputCB_->setObjectName(QStringLiteral("AudioOutputCB"));
    // A list is as tall as its font makes it, and its frame follows it.
    for (QComboBox* list : {voiceCB_, formatCB_, audioOutputCB_}) {
        list->resize(list->width(), list->sizeHint().height());
        list->setCursor(Qt::PointingHandCursor);
    }
    for (int i = 0; i < 5; ++i) {
        frames_[i]->UpdateLayout();
    }
    connect(voiceCB_, &QComboBox::activated, this, [this](int index) { ChooseVoice(index); });
    connect(formatCB_, &QComboBox::activated, this, [this](int) { formatSelected(); });
    connect(audioOutputCB_, &QComboBox::activated, this, [this](int) { audioOutputSelected(); });
    audioOutputCB_->installEventFilter(this);

    slider1_ = new MySlider(this);
    slider1_->setObjectName(QStringLiteral("MySlider1"));
    slider1_->setGeometry(twipsRect(1020, 330, 3015, 195));
    slider2_ = new MySlider(this);
    slider2_->setObjectName(QStringLiteral("MySlider2"));
    slider2_->setGeometry(twipsRect(1020, 570, 3015, 195));
    for (MySlider* slider : {slider1_, slider2_}) {
        slider->setCursor(Qt::PointingHandCursor);
        connect(slider, &MySlider::Change, this, [this, slider] { sliderMoved(slider); });
        connect(slider, &MySlider::Scroll, this, [this, slider] { sliderMoved(slider); });
    }

    const QFont valueFont = DesignFont(QStringLiteral("Arial"), 8.25, true);
    rateval_ = new QLabel(QStringLiteral("100"), this);
    rateval_->setObjectName(QStringLiteral("Rateval"));
    volval_ = new QLabel(QStringLiteral("100"), this);
    volval_->setObjectName(QStringLiteral("Volval"));
    rateval_->setGeometry(twipsRect(4050, 330, 390, 210));
    volval_->setGeometry(twipsRect(4050, 570, 390, 210));
    for (QLabel* value : {rateval_, volval_}) {
        value->setAlignment(Qt::AlignCenter);
        value->setFont(valueFont);
        value->setAttribute(Qt::WA_TranslucentBackground);
    }

    QFont buttonFont = font();
    buttonFont.setPointSizeF(9.75);
    QFont boldButtonFont = buttonFont;
    boldButtonFont.setBold(true);
    auto textButton = [&](const QString& name, const QString& caption, const QFont& font) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(name);
        label->setFont(font);
        label->setCursor(Qt::PointingHandCursor);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        label->hide();
        return label;
    };
    stopBtn_ = textButton(QStringLiteral("StopBtn"), QStringLiteral("Stop"), boldButtonFont);
    pauseBtn_ = textButton(QStringLiteral("PauseBtn"), QStringLiteral("Pause"), boldButtonFont);
    for (QLabel* button : {stopBtn_, pauseBtn_}) {
        button->setFrameShape(QFrame::Box);
        button->adjustSize();
    }
    stopBtn_->move(TwipsToPixels(1440), TwipsToPixels(2400));
    pauseBtn_->move(TwipsToPixels(2010), TwipsToPixels(2400));
    speakBtn_ = textButton(QStringLiteral("SpeakBtn"), QStringLiteral("Test"), buttonFont);
    command2_ = textButton(QStringLiteral("Command2"), QStringLiteral("Reset"), buttonFont);
    speakBtn_->setGeometry(twipsRect(1200, 2790, 780, 270));
    command2_->setGeometry(twipsRect(2040, 2790, 840, 270));
    speakBtn_->setAlignment(Qt::AlignCenter);
    command2_->setAlignment(Qt::AlignCenter);
}

FlatControl* MyVoice::Frame(int number) const
{
    return number >= 1 && number <= 5 ? frames_[number - 1] : nullptr;
}

QLabel* MyVoice::Caption(int number) const
{
    return number >= 1 && number <= 5 ? labels_[number - 1] : nullptr;
}

void MyVoice::setBackColor(OleColor colour)
{
    backColor_ = colour;
    changes_.Mark(QStringLiteral("BackColor"));
    applyBackColour();
}

void MyVoice::applyBackColour()
{
    const OleColor bc = backColor_;
    for (FlatControl* frame : frames_) {
        frame->setBorderColor(bc);
    }
    for (MySlider* slider : {slider1_, slider2_}) {
        slider->setBorderColor(bc);
        slider->setProgressColor(LightenColor(bc, 150));
        slider->setProgressColor2(bc);
        slider->setCursor(Qt::PointingHandCursor);
    }
    // The panel takes the background of the window that holds it.
    QPalette own = palette();
    if (parentWidget()) {
        own.setColor(QPalette::Window, parentWidget()->palette().color(parentWidget()->backgroundRole()));
    }
    setPalette(own);
    setAutoFillBackground(true);

    const OleColor elementBack = LightenColor(bc, 120);
    for (FlatControl* frame : frames_) {
        frame->setBackColor(elementBack);
    }
    for (MySlider* slider : {slider1_, slider2_}) {
        slider->setBackColor(elementBack);
    }
    const OleColor listBack = LightenColor(bc, 220);
    for (QComboBox* list : {voiceCB_, formatCB_, audioOutputCB_}) {
        setBackground(list, listBack, true);
    }
}

void MyVoice::setForeColor(OleColor colour)
{
    foreColor_ = colour;
    changes_.Mark(QStringLiteral("ForeColor"));
    QPalette own = palette();
    own.setColor(QPalette::WindowText, ResolveColour(colour));
    setPalette(own);
    for (QLabel* label : findChildren<QLabel*>()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, ResolveColour(colour));
        label->setPalette(p);
    }
}

void MyVoice::setPanelEnabled(bool on)
{
    enabled_ = on;
    changes_.Mark(QStringLiteral("Enabled"));
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setEnabled(on);
    }
}

QVariantMap MyVoice::SaveProperties() const
{
    PropertyBag bag;
    bag.Write(QStringLiteral("BackColor"), backColor_, RGBColour(240, 240, 240));
    bag.Write(QStringLiteral("ForeColor"), foreColor_, OleColor(0));
    bag.Write(QStringLiteral("Enabled"), enabled_, true);
    return bag.values();
}

void MyVoice::LoadProperties(const QVariantMap& values)
{
    // Reading back only stores the values; a host applies colours by setting them.
    const PropertyBag bag(values);
    backColor_ = bag.Read(QStringLiteral("BackColor"), RGBColour(240, 240, 240)).toUInt();
    foreColor_ = bag.Read(QStringLiteral("ForeColor"), OleColor(0)).toUInt();
    enabled_ = bag.Read(QStringLiteral("Enabled"), true).toBool();
}

void MyVoice::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

void MyVoice::layoutPanel()
{
    const int w = PixelsToTwips(width());
    FlatControl* fc1 = frames_[0];
    skip([&] {
        setWidthTwips(fc1, w - leftTwips(fc1));
        setWidthTwips(frames_[3], widthTwips(fc1));
        setWidthTwips(frames_[4], widthTwips(fc1));
    });
    skip([&] {
        setLeftTwips(rateval_, w - widthTwips(rateval_));
        setLeftTwips(volval_, leftTwips(rateval_));
    });
    skip([&] {
        setWidthTwips(frames_[1], w - leftTwips(frames_[1]) - widthTwips(rateval_) - 50);
        setWidthTwips(frames_[2], widthTwips(frames_[1]));
    });
    skip([&] {
        setWidthTwips(slider1_, w - leftTwips(slider1_) - widthTwips(rateval_) - 50);
        setWidthTwips(slider2_, widthTwips(slider1_));
    });
    skip([&] {
        setLeftTwips(speakBtn_, (leftTwips(fc1) + widthTwips(fc1)) / 2 - widthTwips(command2_));
        setLeftTwips(command2_, leftTwips(speakBtn_) + widthTwips(speakBtn_) + 100);
    });
}

void MyVoice::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RefreshAudioOutputs();
    LoadSpeechSettings();
    // The list goes on showing the voice that reads the last text.
    if (textVoice_ >= 0 && !VoiceChosen()) {
        applyTextVoice();
    }
    updateOutputWatch();
}

void MyVoice::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    outputWatch_.stop();  // nobody sees the list now; a speech request still looks
}

void MyVoice::mouseMoveEvent(QMouseEvent* event)
{
    speakBtn_->setFrameShape(QFrame::NoFrame);
    command2_->setFrameShape(QFrame::NoFrame);
    QWidget::mouseMoveEvent(event);
}

bool MyVoice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == audioOutputCB_ && event->type() == QEvent::MouseButtonPress) {
        RefreshAudioOutputs();  // the list opens with the outputs there are now
    }
    auto* label = qobject_cast<QLabel*>(watched);
    if (label && (label == speakBtn_ || label == command2_ || label == pauseBtn_ || label == stopBtn_)) {
        if (event->type() == QEvent::MouseMove && (label == speakBtn_ || label == command2_)) {
            label->setFrameShape(QFrame::Box);
            return true;  // not passed on to the panel, which would clear it
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
                textButtonClicked(label);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace wm
