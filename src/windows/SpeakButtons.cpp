/*
 * Makes the speak, pause and stop buttons and a progress bar on a window and keeps them in step
 * with a MyVoice control. Word events move the bar, turn pause and stop on and turn speak off.
 * Pause and resume events swap the pause button's picture and tooltip, and the stop event returns
 * everything to idle. Clicks on pause and stop call the voice directly; a click on speak is passed
 * on as speakClicked. While held, word and stop events change nothing. ApplyColor restyles the
 * buttons and bar.
 */
#include "windows/SpeakButtons.h"

#include "assets/Artwork.h"
#include "controls/CommandButton.h"
#include "controls/Picture.h"
#include "controls/ProgressBar.h"
#include "speech/MyVoice.h"
#include "ui/BorderlessWindow.h"

#include <QPlainTextEdit>

namespace wm {

namespace {

const char* const kButtonPictures[4] = {"speak", "continue", "pause", "stop"};

}  // namespace

int ProgressPercent(ProgressRule rule, int pos, int length, int textLength)
{
    // Zero or negative text length gives 0, which also avoids dividing by zero.
    if (textLength <= 0)
        return 0;
    // Summed in 64 bits so a large position plus length, times 100, cannot overflow int.
    const qint64 end = qint64(pos) + length;
    if (rule == ProgressRule::MultiplyFirst)
        return int(end * 100 / textLength);
    // int() truncates toward zero, so a double product a hair under a whole number drops to the
    // one below.
    return int(double(end) / double(textLength) * 100.0);
}

SpeakButtons::SpeakButtons(QWidget* window, const SpeakButtonsLayout& layout, MyVoice& voice, const QPlainTextEdit& text)
    : QObject(window), voice_(voice), text_(text), rule_(layout.rule)
{
    // Speak is 1695 twips wide at the layout's left. Pause (+1740) and stop (+2190) are 405 wide
    // each, and all three are 375 high.
    const int lefts[3] = {0, 1740, 2190};
    const int widths[3] = {1695, 405, 405};
    for (int i = 0; i < 3; ++i) {
        auto* button = new CommandButton(window);
        BorderlessWindow::PlaceTwips(button, layout.left + lefts[i], layout.top, widths[i], 375);
        connect(button, &CommandButton::Click, this, [this, i] { Click(i); });
        button->setFocusRect(true);  // the focus stays visible for the keyboard
        buttons_ << button;
    }
    buttons_[0]->setCaption(QStringLiteral("Speak / Telaffuz"));
    buttons_[1]->setCaption(QString());  // icon only
    buttons_[2]->setCaption(QString());
    progress_ = new ProgressBar(window);
    progress_->setAccessibleName(QStringLiteral("Speech progress"));
    BorderlessWindow::PlaceTwips(progress_, layout.barLeft, layout.barTop, layout.barWidth, layout.barHeight);

    // Idle until the colours come: each button shows the picture of its
    // index, pause and stop are off.
    for (int i = 0; i < 3; ++i) {
        // Picture index equals button index here, so button 2 shows picture 2 until ApplyColor
        // gives it picture 3.
        SetPicture(i, i);
        buttons_[i]->setMousePointer(99);
        buttons_[i]->setMouseIcon(HandCursor().pixmap().toImage());
    }
    buttons_[1]->setButtonEnabled(false);
    buttons_[2]->setButtonEnabled(false);
    buttons_[0]->setToolTipT(QStringLiteral("Speak"));
    buttons_[1]->setToolTipT(QStringLiteral("Pause"));
    buttons_[2]->setToolTipT(QStringLiteral("Stop"));

    connect(&voice_, &MyVoice::SpokenPos, this, &SpeakButtons::Speaking);
    connect(&voice_, &MyVoice::Pause, this, &SpeakButtons::Paused);
    connect(&voice_, &MyVoice::Resumee, this, &SpeakButtons::Resumed);
    connect(&voice_, &MyVoice::Stopp, this, &SpeakButtons::Stopped);
}

void SpeakButtons::ApplyColor()
{
    progress_->setProgressColor(RGBColour(72, 102, 153));
    progress_->setBorderColor(RGBColour(72, 102, 153));
    progress_->setBackColor(LightenColor(0, 250));
    progress_->Refresh();
    const OleColor back = LightenColor(0, 230);
    // Speak gets picture 0, pause picture 1 and stop picture 3. The pause button's tooltip goes
    // back to Pause, which PauseButtonPauses reads, so its next click pauses.
    const int pictures[3] = {0, 1, 3};
    const char* tips[3] = {"Speak", "Pause", "Stop"};
    for (int i = 0; i < 3; ++i) {
        buttons_[i]->setIconSize(2);
        buttons_[i]->setMaskColor(kCyan);
        buttons_[i]->setBackColor(back);
        SetPicture(i, pictures[i]);
        buttons_[i]->setToolTipT(QString::fromLatin1(tips[i]));
    }
}

void SpeakButtons::SetPicture(int button, int picture)
{
    buttons_[button]->setIcon(
        Picture{ArtImage(QString::fromLatin1(kButtonPictures[picture]), QSize(16, 16)), Picture::Kind::Bitmap});
}

void SpeakButtons::Speaking(int pos, int length)
{
    if (held_)
        return;
    // The percent is taken against the edit's whole current text, read again on every word event.
    const QString text = text_.toPlainText();
    progress_->setValue(ProgressPercent(rule_, pos, length, int(text.size())));
    // Each button is switched only when its state differs from the wanted one.
    if (!buttons_[1]->Enabled())
        buttons_[1]->setButtonEnabled(true);
    if (!buttons_[2]->Enabled())
        buttons_[2]->setButtonEnabled(true);
    if (buttons_[0]->Enabled())
        buttons_[0]->setButtonEnabled(false);
}

void SpeakButtons::Paused()
{
    // With the tooltip reading Speak, PauseButtonPauses returns false, so the next click on this
    // button resumes. Picture 1 is the continue look.
    buttons_[1]->setToolTipT(QStringLiteral("Speak"));
    SetPicture(1, 1);
}

void SpeakButtons::Resumed()
{
    buttons_[1]->setToolTipT(QStringLiteral("Pause"));
    // Back to Pause and the pause picture, so the next click pauses again.
    SetPicture(1, 2);
}

void SpeakButtons::Stopped()
{
    if (held_)
        return;
    buttons_[0]->setToolTipT(QStringLiteral("Speak"));
    // Speak returns to its idle picture and tooltip, and the bar returns to 0.
    SetPicture(0, 0);
    progress_->setValue(0);
    buttons_[0]->setButtonEnabled(true);
    buttons_[1]->setButtonEnabled(false);
    buttons_[2]->setButtonEnabled(false);
}

bool SpeakButtons::PauseButtonPauses() const
{
    // The pause button's state lives only in its tooltip text. Any text other than Pause, such as
    // Speak after a Paused event, means the click resumes.
    return buttons_[1]->ToolTipT() == QLatin1String("Pause");
}

void SpeakButtons::Click(int index)
{
    // An index outside 0 to 2 matches no case and does nothing.
    switch (index) {
    case 0:
        emit speakClicked();
        break;
    case 1:
        if (PauseButtonPauses())
            voice_.PauseSpeaking();
        else
            voice_.ResumeSpeaking();
        break;
    case 2:
        voice_.StopSpeaking();
        break;
    }
}

}  // namespace wm
