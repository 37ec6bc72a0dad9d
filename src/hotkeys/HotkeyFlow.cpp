/*
 * Drives the hotkey look-up from key and mouse events. A second Ctrl+C in a row reads the
 * clipboard and starts the pick menu. The next mouse press starts polling the settings channel
 * every 500 ms, and a choice the menu writes there is carried out on the copied text. Two quick
 * left Ctrl releases show the pop-up dictionary.
 */
#include "hotkeys/HotkeyFlow.h"

#include "core/PickChannel.h"
#include "hotkeys/CopiedWords.h"
#include "ui/Twips.h"

#include <QPointer>

namespace wm {

HotkeyFlow::HotkeyFlow(HotkeyPlatform& platform, QObject* parent) : QObject(parent), platform_(platform)
{
    // The second release of left Ctrl must come within 750 ms of the first to count as a double
    // tap.
    dblCTRL_.setSingleShot(true);
    dblCTRL_.setInterval(750);
    timer3_.setInterval(500);
    connect(&timer3_, &QTimer::timeout, this, &HotkeyFlow::Timer3Tick);
    // The guard skips notices that arrive after the flow is destroyed.
    platform_.WatchChannel([self = QPointer<HotkeyFlow>(this)] {
        if (self)
            self->ChannelChanged();
    });
}

double HotkeyFlow::LeftTwips(QSize screen)
{
    // Worked out in single precision, as the pick menu's place always was.
    const float value = (float(screen.width()) * kTwipsPerPixel - 175.0f * kTwipsPerPixel) / 2.0f;
    return double(value);
}

double HotkeyFlow::TopTwips(QSize screen)
{
    // A 100-pixel-high menu on a 1080-pixel screen gives 490 pixels.
    const float value = (float(screen.height()) * kTwipsPerPixel - 100.0f * kTwipsPerPixel) / 2.0f;
    return double(value);
}

void HotkeyFlow::HotKeysDown(const QString& hotKeys, int, int)
{
    // Only the bare "LCTRL" text sets this. The full combination, raised last for the same press,
    // decides it, so "LCTRL+C" clears it.
    isCTRLpressed_ = hotKeys == QLatin1String("LCTRL");
    if (hotKeys == QLatin1String("ESC")) {
        platform_.ClosePickMenu();
        return;
    }
    // Ctrl's own text neither counts nor resets, so holding Ctrl and pressing C twice counts 1,
    // then 2; any other text starts over.
    if (hotKeys == QLatin1String("LCTRL+C"))
        ++copyCount_;
    else if (hotKeys != QLatin1String("LCTRL"))
        copyCount_ = 0;
    if (copyCount_ != 2)
        return;
    SecondCopy();
}

void HotkeyFlow::SecondCopy()
{
    // The count is reset first, so a third C starts a new pair.
    copyCount_ = 0;
    txt_ = platform_.ClipboardText().trimmed();
    if (txt_.size() <= 1) {
        platform_.ClosePickMenu();
        return;
    }
    launch();
}

void HotkeyFlow::launch()
{
    balloonLaunched_ = true;
    const QSize screen = platform_.ScreenSize();
    PickChannel::kLeft.Set(LeftTwips(screen));
    PickChannel::kTop.Set(TopTwips(screen));
    // These are cleared before the menu starts, so a previous menu's answer is not taken for this
    // one's.
    PickChannel::kUnload.Set(false);
    PickChannel::kUnloadWithChoice.Set(false);
    // A text of several words: the menu offers them for My words.
    PickChannel::kWords.Set(HasSeveralWords(txt_) ? CopiedWords(txt_) : QStringList());
    PickChannel::kChosenWord.Set(QString());
    platform_.ClosePickMenu();
    platform_.ProcessEvents();
    // The failure is reported once per flow object, and later failures stay silent.
    if (!platform_.StartPickMenu() && !reportedUnavailable_) {
        reportedUnavailable_ = true;
        platform_.ReportPickMenuUnavailable();
    }
    platform_.ProcessEvents();
}

void HotkeyFlow::HotKeysUp(const QString& hotKeys, int, int)
{
    if (hotKeys != QLatin1String("LCTRL")) {
        dblCTRL_.stop();
        ctrlTapCount_ = 0;
        return;
    }
    isCTRLpressed_ = false;
    copyCount_ = 0;
    ++ctrlTapCount_;
    // Releases at 0 and 400 ms: the first starts the timer, and the second finds it running and
    // shows the dictionary.
    if (ctrlTapCount_ > 1 && dblCTRL_.isActive()) {
        platform_.ShowLookup();
        ctrlTapCount_ = 0;
        dblCTRL_.stop();
    } else {
        dblCTRL_.start();
    }
}

void HotkeyFlow::GlobalMouseDown(int, int, int)
{
    // The first press after a launch starts polling; any other press stops it.
    if (balloonLaunched_) {
        timer3_.start();
        balloonLaunched_ = false;
        // The menu may have written its answer before this press reached
        // us: the channel is looked at once as soon as the press is handled.
        QTimer::singleShot(0, this, [this] {
            if (timer3_.isActive())
                poll();
        });
    } else {
        timer3_.stop();
    }
}

void HotkeyFlow::GlobalMouseUp(int button, int, int)
{
    platform_.ProcessEvents();
    if (button == 1)
        platform_.ClosePickMenu();
}

void HotkeyFlow::Timer3Tick()
{
    ++pollCount_;
    // The twenty-first tick stops the timer and still polls once, about ten seconds after polling
    // began.
    if (pollCount_ > kMaxPolls) {
        timer3_.stop();
        pollCount_ = 0;
    }
    poll();
}

void HotkeyFlow::ChannelChanged()
{
    if (timer3_.isActive())
        poll();
}

void HotkeyFlow::poll()
{
    const bool withChoice = PickChannel::kUnloadWithChoice.Get();
    const bool unload = PickChannel::kUnload.Get();
    // The unload flag wins over any choice: polling stops and nothing is done.
    if (unload) {
        timer3_.stop();
        pollCount_ = 0;
        return;
    }
    if (!withChoice)
        return;
    timer3_.stop();
    // Choices are tried in this order, and a look-up of a text over 24 characters falls through to
    // the later ones.
    if (PickChannel::kChoseLookUp.Get() && txt_.size() <= kMaxDefinitionLength) {
        pollCount_ = 0;
        platform_.LookUp(txt_);
        platform_.HideStartMenu();
    } else if (PickChannel::kChoseTranslate.Get()) {
        platform_.Translate(txt_);
        pollCount_ = 0;
        platform_.HideStartMenu();
    } else if (PickChannel::kChoseSpeak.Get()) {
        platform_.Speak(txt_);
        pollCount_ = 0;
        platform_.HideStartMenu();
    } else if (const QString word = PickChannel::kChosenWord.Get(); !word.isEmpty()) {
        // Only a word the menu was offered from this text.
        pollCount_ = 0;
        if (HasSeveralWords(txt_) && CopiedWords(txt_).contains(word))
            platform_.AddToMyWords(word, txt_);
    }
}

}  // namespace wm
