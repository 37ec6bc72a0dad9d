#include "SpeakButtons.h"

#include "Artwork.h"
#include "CommandButton.h"
#include "MyVoice.h"
#include "Picture.h"
#include "ProgressBar.h"

namespace wm {

namespace {

const char* const kButtonPictures[4] = {"speak", "continue", "pause", "stop"};

}  // namespace

SpeakButtons::SpeakButtons(QList<CommandButton*> buttons, ProgressBar* progress)
    : buttons_(std::move(buttons)), progress_(progress)
{
}

void SpeakButtons::SetPicture(int button, int picture)
{
    buttons_[button]->setIcon(
        Picture{ArtImage(QString::fromLatin1(kButtonPictures[picture]), QSize(16, 16)), Picture::Kind::Bitmap});
}

void SpeakButtons::Speaking(int percent)
{
    progress_->setValue(percent);
    if (!buttons_[1]->Enabled())
        buttons_[1]->setButtonEnabled(true);
    if (!buttons_[2]->Enabled())
        buttons_[2]->setButtonEnabled(true);
    if (buttons_[0]->Enabled())
        buttons_[0]->setButtonEnabled(false);
}

void SpeakButtons::Paused()
{
    buttons_[1]->setToolTipT(QStringLiteral("Speak"));
    SetPicture(1, 1);
}

void SpeakButtons::Resumed()
{
    buttons_[1]->setToolTipT(QStringLiteral("Pause"));
    SetPicture(1, 2);
}

void SpeakButtons::Stopped()
{
    buttons_[0]->setToolTipT(QStringLiteral("Speak"));
    SetPicture(0, 0);
    progress_->setValue(0);
    buttons_[0]->setButtonEnabled(true);
    buttons_[1]->setButtonEnabled(false);
    buttons_[2]->setButtonEnabled(false);
}

bool SpeakButtons::PauseButtonPauses() const
{
    return buttons_[1]->ToolTipT() == QLatin1String("Pause");
}

void SpeakButtons::Click(int index, MyVoice& voice)
{
    if (index == 1) {
        if (PauseButtonPauses())
            voice.PauseSpeaking();
        else
            voice.ResumeSpeaking();
    } else if (index == 2) {
        voice.StopSpeaking();
    }
}

}  // namespace wm
