#include "platform/evdev/EvdevKeymapSource.h"

#include <QStringList>

namespace wm::evdev {

QString KeymapOriginName(KeymapOrigin origin)
{
    switch (origin) {
    case KeymapOrigin::Device:
        return QStringLiteral("XWayland's keyboard device");
    case KeymapOrigin::RulesNames:
        return QStringLiteral("the X server's rules names");
    case KeymapOrigin::Defaults:
        return QStringLiteral("libxkbcommon's defaults");
    case KeymapOrigin::None:
        break;
    }
    return QStringLiteral("none (every key named by its place)");
}

QStringList KeymapLoad::PassedOver() const
{
    QStringList passed;
    const std::pair<KeymapOrigin, const QString&> tried[] = {
        {KeymapOrigin::Device, deviceWhy}, {KeymapOrigin::RulesNames, rulesNamesWhy}, {KeymapOrigin::Defaults, defaultsWhy}};
    for (const auto& [each, why] : tried)
        if (!why.isEmpty())
            passed << QStringLiteral("%1 (%2)").arg(KeymapOriginName(each), why);
    return passed;
}

KeymapLoad LoadKeymap(EvdevKeymap& keymap, KeymapSource& source)
{
    KeymapLoad load;
    const QByteArray text = source.DeviceKeymap(load.deviceWhy);
    if (!text.isEmpty()) {
        if (keymap.CompileText(text)) {
            load.origin = KeymapOrigin::Device;
            return load;
        }
        load.deviceWhy = QStringLiteral("its keymap did not compile");
    } else if (load.deviceWhy.isEmpty()) {
        load.deviceWhy = QStringLiteral("no keymap");
    }
    if (const std::optional<Rmlvo> names = source.RulesNames(load.rulesNamesWhy)) {
        if (keymap.Compile(*names)) {
            load.origin = KeymapOrigin::RulesNames;
            return load;
        }
        load.rulesNamesWhy =
            QStringLiteral("layout \"%1\" variant \"%2\" did not compile").arg(names->layout, names->variant);
    } else if (load.rulesNamesWhy.isEmpty()) {
        load.rulesNamesWhy = QStringLiteral("none announced");
    }
    if (keymap.Compile({})) {
        load.origin = KeymapOrigin::Defaults;
        return load;
    }
    load.defaultsWhy = QStringLiteral("XKB_DEFAULT_LAYOUT \"%1\" variant \"%2\" did not compile")
                           .arg(qEnvironmentVariable("XKB_DEFAULT_LAYOUT"), qEnvironmentVariable("XKB_DEFAULT_VARIANT"));
    return load;
}

}  // namespace wm::evdev
