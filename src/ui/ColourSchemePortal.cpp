/*
 * Reads the desktop's colour-scheme preference from the settings portal over D-Bus using blocking
 * calls. ReadPortalColourScheme asks ReadOne through ask. It asks Read only when the portal
 * reports ReadOne as an unknown method. preferenceIn unwraps either reply to the number.
 */
#include "ui/ColourSchemePortal.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

namespace wm {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// The number inside the answer's variant: ReadOne gives it once wrapped,
// Read (before ReadOne existed) twice.
std::optional<quint32> preferenceIn(QVariant value)
{
    // Unwraps up to three QDBusVariant layers. For example, a Read reply of variant(variant(uint
    // 1)) takes two rounds and yields 1.
    for (int depth = 0; depth < 3 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    switch (value.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::ULongLong:
    case QMetaType::LongLong: {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        // Any integer type that fits in quint32 is accepted; a negative number or a non-integer
        // gives nothing.
        if (ok && number >= 0 && number <= 0xFFFFFFFFLL)
            return quint32(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<quint32> ask(const QDBusConnection& bus, const QString& method, int timeoutMs, bool* unknownMethod)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call << kGroup << kKey;
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // Only this error name allows the Read fallback; a timeout or any other error does not.
        if (unknownMethod)
            *unknownMethod = reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod");
        return std::nullopt;
    }
    return preferenceIn(reply.arguments().constFirst());
}

}  // namespace

std::optional<quint32> ReadPortalColourScheme(const QDBusConnection& bus, int timeoutMs)
{
    if (!bus.isConnected())
        return std::nullopt;
    bool unknownMethod = false;
    if (const auto preference = ask(bus, QStringLiteral("ReadOne"), timeoutMs, &unknownMethod))
        return preference;
    // A ReadOne that answered without a usable number is not retried with Read.
    if (!unknownMethod)
        return std::nullopt;
    return ask(bus, QStringLiteral("Read"), timeoutMs, nullptr);
}

}  // namespace wm
