#include "core/PickChannel.h"

namespace wm::PickChannel {

QString ReadText(const QString& key)
{
    return ReadSettingText(kSection, key).value_or(QStringLiteral("0"));
}

void WriteText(const QString& key, const QString& text)
{
    WriteSettingText(kSection, key, text);
}

}  // namespace wm::PickChannel
