#include "platform/x11/X11KeymapSource.h"

#include "platform/x11/XkbKeyboardKeymap.h"
#include "platform/x11/XkbRulesNames.h"

#include <QObject>

namespace wm::x11 {

namespace {

class X11KeymapSource : public evdev::KeymapSource {
public:
    QByteArray DeviceKeymap(QString& why) override { return device_.KeymapText(why); }

    std::optional<evdev::Rmlvo> RulesNames(QString& why) override
    {
        if (const std::optional<QByteArray> names = XkbRulesNames())
            return evdev::RmlvoFromXkbRulesNames(*names);
        why = qEnvironmentVariableIsEmpty("DISPLAY") ? QStringLiteral("DISPLAY is not set")
                                                     : QStringLiteral("the X server announces none");
        return std::nullopt;
    }

    bool Follow(std::function<void()> changed) override
    {
        QObject::disconnect(&device_, &XkbKeyboardKeymap::Changed, nullptr, nullptr);
        QObject::connect(&device_, &XkbKeyboardKeymap::Changed, &device_, std::move(changed));
        return device_.Watch();
    }

private:
    XkbKeyboardKeymap device_;
};

}  // namespace

std::unique_ptr<evdev::KeymapSource> CreateKeymapSource()
{
    return std::make_unique<X11KeymapSource>();
}

}  // namespace wm::x11
