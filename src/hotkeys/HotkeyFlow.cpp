#include "hotkeys/HotkeyFlow.h"

#include "core/PickChannel.h"
#include "core/Settings.h"
#include "ui/Twips.h"

#include <QPointer>

namespace wm {

namespace {

const QString& kChannel = PickChannel::kSection;

QString channel(const QString& key)
{
    return ReadIni(kChannel, key, 0);
}

void setChannel(const QString& key, const QString& value)
{
    WriteIni(kChannel, key, value);
}

}  // namespace

HotkeyFlow::HotkeyFlow(HotkeyPlatform& platform, QString& txt, bool& isCTRLpressed, QObject* parent)
    : QObject(parent), platform_(platform), txt_(txt), isCTRLpressed_(isCTRLpressed)
{
    dblCTRL_.setSingleShot(true);
    dblCTRL_.setInterval(750);
    timer3_.setInterval(500);
    connect(&timer3_, &QTimer::timeout, this, &HotkeyFlow::Timer3Tick);
    platform_.WatchChannel([self = QPointer<HotkeyFlow>(this)] {
        if (self)
            self->ChannelChanged();
    });
}

QString HotkeyFlow::LeftText(QSize screen)
{
    const float value = (float(screen.width()) * kTwipsPerPixel - 175.0f * kTwipsPerPixel) / 2.0f;
    return QString::number(value);
}

QString HotkeyFlow::TopText(QSize screen)
{
    const float value = (float(screen.height()) * kTwipsPerPixel - 100.0f * kTwipsPerPixel) / 2.0f;
    return QString::number(value);
}

void HotkeyFlow::HotKeysDown(const QString& hotKeys, int, int)
{
    isCTRLpressed_ = hotKeys == QLatin1String("LCTRL");
    if (hotKeys == QLatin1String("ESC")) {
        platform_.ClosePickMenu();
        return;
    }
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
    setChannel(PickChannel::kLeft, LeftText(screen));
    setChannel(PickChannel::kTop, TopText(screen));
    setChannel(PickChannel::kUnload, QStringLiteral("0"));
    setChannel(PickChannel::kUnloadWithChoice, QStringLiteral("0"));
    platform_.ClosePickMenu();
    platform_.ProcessEvents();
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
    const QString withChoice = channel(PickChannel::kUnloadWithChoice);
    const QString unload = channel(PickChannel::kUnload);
    if (unload == QLatin1String("1")) {
        timer3_.stop();
        pollCount_ = 0;
        return;
    }
    if (withChoice != QLatin1String("1"))
        return;
    timer3_.stop();
    if (channel(PickChannel::kChoseLookUp) == QLatin1String("1") && txt_.size() <= kMaxDefinitionLength) {
        pollCount_ = 0;
        platform_.LookUp(txt_);
        platform_.HideStartMenu();
    } else if (channel(PickChannel::kChoseTranslate) == QLatin1String("1")) {
        platform_.Translate(txt_);
        pollCount_ = 0;
        platform_.HideStartMenu();
    } else if (channel(PickChannel::kChoseSpeak) == QLatin1String("1")) {
        platform_.Speak(txt_);
        pollCount_ = 0;
        platform_.HideStartMenu();
    }
}

}  // namespace wm
