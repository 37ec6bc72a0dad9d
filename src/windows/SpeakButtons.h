#pragma once

#include "ui/Colour.h"

#include <QList>
#include <QObject>

class QPlainTextEdit;
class QWidget;

namespace wm {

class CommandButton;
class MyVoice;
class ProgressBar;

// How a window turns the word being spoken into the bar's percent: the main
// window multiplies by 100 before it divides in whole numbers; the speech
// window divides first in double precision (so 29 of 100 reads 28 there).
enum class ProgressRule { MultiplyFirst, DivideFirst };

// The bar's percent for the word at `pos` + `length` of a text `textLength`
// long (0 for an empty text).
int ProgressPercent(ProgressRule rule, int pos, int length, int textLength);

// Where a window puts its speak buttons, in twips: the speak button at
// `left`, pause and stop after it, all three `top` down; then the bar.
struct SpeakButtonsLayout {
    int left;
    int top;
    int barLeft;
    int barTop;
    int barWidth;
    int barHeight;
    ProgressRule rule;
};

// The speak, pause / continue and stop buttons beside a progress bar, made on
// a window and driven by a speech control's events: the bar follows the word
// being spoken in `text` (the text the window reads aloud). Pause and stop
// act on the control themselves; a click on speak is the window's to handle
// (`speakClicked`). Button pictures: 0 speak, 1 and 2 the two looks of the
// pause button (continue, pause), 3 stop.
class SpeakButtons : public QObject {
    Q_OBJECT
public:
    SpeakButtons(QWidget* window, const SpeakButtonsLayout& layout, MyVoice& voice, const QPlainTextEdit& text);

    CommandButton* Button(int index) const { return buttons_.value(index); }
    ProgressBar* Bar() const { return progress_; }

    // The buttons' and the bar's colours, and the pictures and tooltips of idle.
    void ApplyColor();
    void SetPicture(int button, int picture);

    // A click on button `index`: speak (0) is the window's, pause (1)
    // pauses while its tooltip reads "Pause" and continues otherwise, stop
    // (2) stops.
    void Click(int index);
    bool PauseButtonPauses() const;

    // While held (a wave export is being written), the words spoken and the
    // end of speech leave the buttons and the bar to the window.
    void setHeld(bool held) { held_ = held; }

signals:
    void speakClicked();

private:
    // A word is being spoken: the bar shows how far, pause and stop are on, speak is off.
    void Speaking(int pos, int length);
    void Paused();
    void Resumed();
    // Back to idle: speak on, pause and stop off, the bar at 0.
    void Stopped();

    MyVoice& voice_;
    const QPlainTextEdit& text_;
    ProgressRule rule_;
    QList<CommandButton*> buttons_;
    ProgressBar* progress_;
    bool held_ = false;
};

}  // namespace wm
