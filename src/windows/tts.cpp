#include "windows/tts.h"

#include "assets/Artwork.h"
#include "controls/CommandButton.h"
#include "controls/FlatControl.h"
#include "controls/MySlider.h"
#include "controls/ProgressBar.h"
#include "core/Sites.h"
#include "speech/MyVoice.h"
#include "ui/Browser.h"
#include "ui/Fonts.h"
#include "ui/MessageBoxes.h"
#include "ui/WebView.h"
#include "windows/PageStart.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <memory>

namespace wm {

namespace {

// The pictures of the buttons: 0 speak, 1 continue (while paused), 2 pause
// (while speaking), 3 stop.

const QString kExportCaption = QStringLiteral("Export to WAV…");
const QString kCancelExportCaption = QStringLiteral("Cancel export");

QString chooseWaveFile(QWidget* parent)
{
    std::unique_ptr<QFileDialog> dialog(tts::NewWaveFileDialog(parent));
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    return dialog->selectedFiles().value(0);
}

}  // namespace

QFileDialog* tts::NewWaveFileDialog(QWidget* parent)
{
    auto* dialog =
        new QFileDialog(parent, QStringLiteral("Export to WAV"), QDir::homePath(), QStringLiteral("Wave files (*.wav)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The dialog adds ".wav" to a bare name before it asks whether to
    // replace an existing file, so the question names the file written.
    // Qt's own dialog does this on every desktop.
    dialog->setDefaultSuffix(QStringLiteral("wav"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->selectFile(QStringLiteral("speech.wav"));
    return dialog;
}

QString tts::BannerAddress()
{
    return HomeSite() + QStringLiteral("/en/dictionary468x60.html");
}

QString tts::VoicesAddress()
{
    return HomeSite() + QStringLiteral("/en/affiliates/att_natural_voices/att_natural_voices.aspx");
}

tts::tts(SpeechEngineFactory speechEngine, QWidget* parent)
    : BorderlessWindow(QStringLiteral("Text to Speech"), QSize(610, 480), QStringLiteral("bg-tts"), parent),
      chooser_(chooseWaveFile)
{
    setCentreOnFirstShow(true);

    TitleBarDesign bar;
    bar.text = QStringLiteral("Text to Speech");
    bar.icon = QRect(90, 60, 300, 300);
    AddTitleBar(bar);  // closing hides the window: speech goes on

    voice_ = new MyVoice(this, std::move(speechEngine));
    PlaceTwips(voice_, 240, 540, 4215, 1425);
    // The panel's texts in the fonts its layout was made for: the captions in
    // the dialog font ("Audio Output" at left 0 has the 1020 twips up to the
    // lists), the values in bold Arial, centred in their 390 twips.
    for (int i = 1; i <= 5; ++i) {
        QLabel* caption = voice_->Caption(i);
        caption->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8));
        caption->adjustSize();
    }
    for (QLabel* value : {voice_->Rateval(), voice_->Volval()})
        value->setFont(DesignFont(QStringLiteral("Arial"), 8.25, true));
    // Each caption names its control for a screen reader.
    voice_->Caption(1)->setBuddy(voice_->AudioOutputCB());
    voice_->Caption(2)->setBuddy(voice_->VoiceCB());
    voice_->Caption(3)->setBuddy(voice_->MySlider1());
    voice_->Caption(4)->setBuddy(voice_->MySlider2());
    voice_->Caption(5)->setBuddy(voice_->FormatCB());
    if (QLineEdit* typed = voice_->FormatCB()->lineEdit())
        typed->setAccessibleName(voice_->Caption(5)->text());

    voicesLink_ = AddLabel(QString(), 4680, 570, -1, -1, DesignFont(QStringLiteral("Verdana"), 9), RGBColour(0, 0, 255));
    voicesLink_->setCursor(HandCursor());
    connect(voicesLink_, &ClickLabel::clicked, this, [] { OpenInBrowser(VoicesAddress()); });

    textFrame_ = new FlatControl(this);
    PlaceTwips(textFrame_, 240, 2070, 8685, 3405);
    text1_ = new QPlainTextEdit(textFrame_);
    text1_->setAccessibleName(QStringLiteral("Text to speak"));
    text1_->setTabChangesFocus(true);  // Tab moves on: the keyboard never gets stuck in the box
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        // The spoken word stays visible while the box has no focus.
        QPalette p = text1_->palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
        text1_->setPalette(p);
    }
    textFrame_->UpdateLayout();

    bannerFrame_ = new FlatControl(this);
    PlaceTwips(bannerFrame_, 240, 5580, 8655, 945);
    banner_ = new WebView(bannerFrame_);
    bannerFrame_->UpdateLayout();

    speakButtons_ = new SpeakButtons(this, {240, 6690, 2910, 6690, 5985, 345, ProgressRule::DivideFirst}, *voice_, *text1_);
    connect(speakButtons_, &SpeakButtons::speakClicked, this, [this] { ClickButton(0); });

    export_ = new CommandButton(this, QStringLiteral("ExportButton"));
    PlaceTwips(export_, 4680, 1590, 1935, 375);
    export_->setCaption(kExportCaption);
    export_->setToolTipT(QStringLiteral("Save the text as a wave file"));
    connect(export_, &CommandButton::Click, this, &tts::ExportToWav);
    export_->setFocusRect(true);

    setReadingOrder();
    // On a screen too low for it, the text box gives up the height; the
    // banner and the speak bar stay below it.
    setStretching({textFrame_}, kSmallestHeight);

    // Load steps, in order.
    hide();
    voicesLink_->setText(QStringLiteral("Get Human like Text to Speech Voices\n(insan sesine en yakin seslerden edinin)"));
    voicesLink_->adjustSize();
    text1_->setFont(DesignFont(QStringLiteral("Arial"), 11));
    resize(610, 480);
    export_->setMousePointer(99);
    export_->setMouseIcon(HandCursor().pixmap().toImage());
    StartAfterDelay(timer1_, this, [this] {
        voice_->Initialize();
        // The sliders take the focus only once the speech control has started.
        setReadingOrder();
        ApplyColor();
    });
    banner_->setRegisterAsBrowser(true);
    banner_->setSilent(true);
    banner_->Navigate(BannerAddress());

    // The speak buttons follow the speech themselves; the window selects the
    // word being spoken and keeps the export button off while it speaks.
    connect(voice_, &MyVoice::SpokenPos, this, &tts::onSpokenPos);
    connect(voice_, &MyVoice::Stopp, this, &tts::onStopp);
    connect(voice_, &MyVoice::WavetoFileDuration, this, &tts::onExportProgress);
    connect(voice_, &MyVoice::WavetoFileComplate, this, &tts::onExportComplete);
}

// Tab goes down the speech settings as they read (voice, rate, volume,
// format, output), then down the column beside them (the link, the export),
// then to the text, the banner and the buttons. A control that does not take
// the focus yet keeps its place until this runs again.
void tts::setReadingOrder()
{
    const QList<QWidget*> order{voice_->VoiceCB(),
                                voice_->MySlider1(),
                                voice_->MySlider2(),
                                voice_->FormatCB(),
                                voice_->AudioOutputCB(),
                                voicesLink_,
                                export_,
                                text1_};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void tts::ApplyColor()
{
    // The window's own colours; its controls keep theirs.
    QPalette white = palette();
    white.setColor(QPalette::Window, ResolveColour(kWhite));
    setPalette(white);
    voice_->setBackColor(RGBColour(150, 150, 150));
    textFrame_->setBorderColor(LightenColor(0, 200));
    bannerFrame_->setBorderColor(kWhite);
    speakButtons_->ApplyColor();
    QPalette textColours = text1_->palette();
    textColours.setColor(QPalette::Base, ResolveColour(kWhite));
    text1_->setPalette(textColours);
    export_->setBackColor(LightenColor(0, 230));
}

void tts::ClickButton(int index)
{
    switch (index) {
    case 0:
        if (exporting_)
            return;  // the engine renders into the wave file until the export ends
        voice_->speak(text1_->toPlainText());
        banner_->Navigate(BannerAddress());
        break;
    default:
        speakButtons_->Click(index);
        break;
    }
}

void tts::speak(const QString& txt)
{
    banner_->Navigate(BannerAddress());
    text1_->setPlainText(txt);
    ClickButton(0);
    show();
    raise();
    activateWindow();
    text1_->setFocus();
}

void tts::onSpokenPos(int pos, int length)
{
    if (exporting_)
        return;  // words rendered into the wave file
    const QString text = text1_->toPlainText();
    const int end = int(text.size());
    const int start = std::clamp(pos, 0, end);
    QTextCursor cursor(text1_->document());
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(pos + length, start, end), QTextCursor::KeepAnchor);
    text1_->setTextCursor(cursor);
    export_->setButtonEnabled(false);
}

void tts::onStopp()
{
    if (exporting_)
        return;
    export_->setButtonEnabled(true);
}

void tts::ExportToWav()
{
    if (exporting_) {
        exportCancelled_ = true;
        voice_->Speak2WaveFileCancel();
        return;
    }
    // The speech control renders one line per step; the box keeps "\n".
    QString text = text1_->toPlainText();
    if (text.trimmed().isEmpty() || voice_->Speaking())
        return;
    const QString path = chooser_ ? chooser_(this) : QString();
    if (path.isEmpty())
        return;
    text.replace(u'\n', QStringLiteral("\r\n"));

    exporting_ = true;
    speakButtons_->setHeld(true);
    exportCancelled_ = false;
    exportPath_ = path;
    export_->setCaption(kCancelExportCaption);
    CommandButton1(0)->setButtonEnabled(false);
    ProgressBar1()->setValue(0);
    voice_->WritetoFileCancel = false;
    voice_->Speak2WaveFile(path, text, false);
}

void tts::onExportProgress(short percent)
{
    if (exporting_)
        ProgressBar1()->setValue(percent);
}

void tts::onExportComplete()
{
    if (!exporting_)
        return;
    exporting_ = false;
    speakButtons_->setHeld(false);
    // The speech control completes an export whose file could not be
    // written like any other: ask it how the file fared.
    const bool written = voice_->LastExportWritten();
    const bool completed = !exportCancelled_ && written;
    if (exportCancelled_)
        QFile::remove(exportPath_);
    ProgressBar1()->setValue(0);
    export_->setCaption(kExportCaption);
    CommandButton1(0)->setButtonEnabled(true);
    emit exportFinished(exportPath_, completed);
    if (!exportCancelled_ && !written)
        ShowMessageBox(this, QMessageBox::Warning,
                       QStringLiteral("The wave file could not be written: ") + QDir::toNativeSeparators(exportPath_));
}

}  // namespace wm
