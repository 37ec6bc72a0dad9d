#pragma once

#include <QList>

namespace wm {

class CommandButton;
class MyVoice;
class ProgressBar;

// The speak, pause / continue and stop buttons beside a progress bar, as a
// speech control's events drive them. Button pictures: 0 speak, 1 and 2 the
// two looks of the pause button (continue, pause), 3 stop.
class SpeakButtons {
public:
    SpeakButtons(QList<CommandButton*> buttons, ProgressBar* progress);

    void SetPicture(int button, int picture);

    // A word is being spoken: the bar shows `percent`, pause and stop are on, speak is off.
    void Speaking(int percent);
    void Paused();
    void Resumed();
    // Back to idle: speak on, pause and stop off, the bar at 0.
    void Stopped();
    // The pause button pauses while its tooltip reads "Pause", else it continues.
    bool PauseButtonPauses() const;
    // A click on the pause (1) or stop (2) button; the speak button's click
    // is the window's own.
    void Click(int index, MyVoice& voice);

private:
    QList<CommandButton*> buttons_;
    ProgressBar* progress_;
};

}  // namespace wm
