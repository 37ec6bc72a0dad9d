#include "tts.h"

#include "Artwork.h"
#include "Browser.h"
#include "CommandButton.h"
#include "DragByLabel.h"
#include "FlatControl.h"
#include "MessageBoxes.h"
#include "Fonts.h"
#include "MyVoice.h"
#include "Picture.h"
#include "ProgressBar.h"
#include "SpeakButtons.h"
#include "Sites.h"
#include "WebView.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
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
    auto* dialog = new QFileDialog(parent, QStringLiteral("Export to WAV"), QDir::homePath(),
                                   QStringLiteral("Wave files (*.wav)"));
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

    auto* title = AddLabel(QStringLiteral("Text to Speech"), 630, 90, 7755, 300,
                           DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true), RGBColour(0, 128, 128), kWhite);
    title->setAlignment(Qt::AlignCenter);
    new DragByLabel(title, this);
    auto* icon = new ClickLabel(this);
    PlaceTwips(icon, 90, 60, 300, 300);
    icon->setPixmap(Art(QStringLiteral("wordmere"), icon->size()));
    auto* minimise = AddPicture(QStringLiteral("minimize"), QStringLiteral("Minimize"), 8520, 180, 255, 180);
    connect(minimise, &ClickLabel::clicked, this, &QWidget::showMinimized);
    auto* close = AddPicture(QStringLiteral("close"), QStringLiteral("Close"), 8850, 90, 210, 210);
    connect(close, &ClickLabel::clicked, this, &QWidget::hide);  // speech goes on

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

    voicesLink_ = AddLabel(QString(), 4680, 570, -1, -1, DesignFont(QStringLiteral("Verdana"), 9), RGBColour(0, 0, 255));
    voicesLink_->setCursor(HandCursor());
    connect(voicesLink_, &ClickLabel::clicked, this, [] { OpenInBrowser(VoicesAddress()); });

    textFrame_ = new FlatControl(this);
    PlaceTwips(textFrame_, 240, 2070, 8685, 3405);
    text1_ = new QPlainTextEdit(textFrame_);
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

    const int buttonLefts[3] = {240, 1980, 2430};
    const int buttonWidths[3] = {1695, 405, 405};
    for (int i = 0; i < 3; ++i) {
        auto* button = new CommandButton(this);
        PlaceTwips(button, buttonLefts[i], 6690, buttonWidths[i], 375);
        connect(button, &CommandButton::Click, this, [this, i] { ClickButton(i); });
        buttons_ << button;
    }
    buttons_[0]->setCaption(QStringLiteral("Speak / Telaffuz"));
    buttons_[1]->setCaption(QString());  // icon only
    buttons_[2]->setCaption(QString());
    progress_ = new ProgressBar(this);
    PlaceTwips(progress_, 2910, 6690, 5985, 345);
    speakButtons_ = std::make_unique<SpeakButtons>(buttons_, progress_);

    export_ = new CommandButton(this, QStringLiteral("ExportButton"));
    PlaceTwips(export_, 4680, 1590, 1935, 375);
    export_->setCaption(kExportCaption);
    export_->setToolTipT(QStringLiteral("Save the text as a wave file"));
    connect(export_, &CommandButton::Click, this, &tts::ExportToWav);

    // Load steps, in order.
    hide();
    voicesLink_->setText(QStringLiteral("Get Human like Text to Speech Voices\n(insan sesine en yakin seslerden edinin)"));
    voicesLink_->adjustSize();
    text1_->setFont(DesignFont(QStringLiteral("Arial"), 11));
    resize(610, 480);
    for (int i = 0; i < 3; ++i) {
        setButtonPicture(i, i);
        buttons_[i]->setMousePointer(99);
        buttons_[i]->setMouseIcon(HandCursor().pixmap().toImage());
    }
    export_->setMousePointer(99);
    export_->setMouseIcon(HandCursor().pixmap().toImage());
    buttons_[1]->setButtonEnabled(false);
    buttons_[2]->setButtonEnabled(false);
    buttons_[0]->setToolTipT(QStringLiteral("Speak"));
    buttons_[1]->setToolTipT(QStringLiteral("Pause"));
    buttons_[2]->setToolTipT(QStringLiteral("Stop"));
    timer1_.setSingleShot(true);
    timer1_.setInterval(500);
    connect(&timer1_, &QTimer::timeout, this, [this] {
        timer1_.stop();
        voice_->Initialize();
        ApplyColor();
    });
    timer1_.start();
    banner_->setRegisterAsBrowser(true);
    banner_->setSilent(true);
    banner_->Navigate(BannerAddress());

    connect(voice_, &MyVoice::SpokenPos, this, &tts::onSpokenPos);
    connect(voice_, &MyVoice::Pause, this, &tts::onPause);
    connect(voice_, &MyVoice::Resumee, this, &tts::onResumee);
    connect(voice_, &MyVoice::Stopp, this, &tts::onStopp);
    connect(voice_, &MyVoice::WavetoFileDuration, this, &tts::onExportProgress);
    connect(voice_, &MyVoice::WavetoFileComplate, this, &tts::onExportComplete);
}

void tts::ApplyColor()
{
    // The window's own colours; its controls keep theirs.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    voice_->setBackColor(RGBColour(150, 150, 150));
    textFrame_->setBorderColor(LightenColor(0, 200));
    bannerFrame_->setBorderColor(kWhite);
    progress_->setProgressColor(RGBColour(72, 102, 153));
    progress_->setBorderColor(RGBColour(72, 102, 153));
    progress_->setBackColor(LightenColor(0, 250));
    progress_->Refresh();
    QPalette textColours = text1_->palette();
    textColours.setColor(QPalette::Base, Qt::white);
    text1_->setPalette(textColours);
    const OleColor back = LightenColor(0, 230);
    const int pictures[3] = {0, 1, 3};
    const char* tips[3] = {"Speak", "Pause", "Stop"};
    for (int i = 0; i < 3; ++i) {
        buttons_[i]->setIconSize(2);
        buttons_[i]->setMaskColor(kCyan);
        buttons_[i]->setBackColor(back);
        setButtonPicture(i, pictures[i]);
        buttons_[i]->setToolTipT(QString::fromLatin1(tips[i]));
    }
    export_->setBackColor(back);
}

void tts::setButtonPicture(int button, int picture)
{
    speakButtons_->SetPicture(button, picture);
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
        speakButtons_->Click(index, *voice_);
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
    const int percent = text.isEmpty() ? 0 : int(double(qint64(pos) + length) / double(text.size()) * 100.0);
    speakButtons_->Speaking(percent);

    const int end = int(text.size());
    const int start = std::clamp(pos, 0, end);
    QTextCursor cursor(text1_->document());
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(pos + length, start, end), QTextCursor::KeepAnchor);
    text1_->setTextCursor(cursor);
    export_->setButtonEnabled(false);
}

void tts::onPause()
{
    speakButtons_->Paused();
}

void tts::onResumee()
{
    speakButtons_->Resumed();
}

void tts::onStopp()
{
    if (exporting_)
        return;
    speakButtons_->Stopped();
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
    exportCancelled_ = false;
    exportPath_ = path;
    export_->setCaption(kCancelExportCaption);
    buttons_[0]->setButtonEnabled(false);
    progress_->setValue(0);
    voice_->WritetoFileCancel = false;
    voice_->Speak2WaveFile(path, text, false);
}

void tts::onExportProgress(short percent)
{
    if (exporting_)
        progress_->setValue(percent);
}

void tts::onExportComplete()
{
    if (!exporting_)
        return;
    exporting_ = false;
    // The speech control completes an export whose file could not be
    // written like any other: ask it how the file fared.
    const bool written = voice_->LastExportWritten();
    const bool completed = !exportCancelled_ && written;
    if (exportCancelled_)
        QFile::remove(exportPath_);
    progress_->setValue(0);
    export_->setCaption(kExportCaption);
    buttons_[0]->setButtonEnabled(true);
    emit exportFinished(exportPath_, completed);
    if (!exportCancelled_ && !written)
        ShowMessageBox(this, QMessageBox::Warning,
                       QStringLiteral("The wave file could not be written: ") + QDir::toNativeSeparators(exportPath_));
}

}  // namespace wm
