/*
 * Binds one global shortcut through the desktop portal's GlobalShortcuts interface. Bind first
 * reads the interface's version to learn whether it exists, subscribes to Activated, then runs
 * CreateSession, ListShortcuts and, only if the id is not listed yet, BindShortcuts. Each portal
 * call goes through request. request predicts the Request object's path from a handle token, files
 * the step's handler in pending_ under that path and subscribes to its Response. onResponse hands
 * each answer to its handler, which starts the next step. The outcome is one bound or failed
 * signal; activated follows only for the bound session and id.
 */
#include "platform/dbus/GlobalShortcutsPortal.h"

#include "platform/dbus/BusNames.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QRandomGenerator>

namespace wm::dbus {

// Marshals a shortcut as the struct (sa{sv}): its id and its properties map.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// Response codes of a request.
constexpr uint kSuccess = 0;
// Any response that is neither success nor cancel is treated as a general failure by the steps.
constexpr uint kCancelled = 1;

QString service()
{
    return QString::fromLatin1(GlobalShortcutsPortal::kService);
}

QString interface()
{
    return QString::fromLatin1(GlobalShortcutsPortal::kInterface);
}

// A value the portal gives as a string or an object path.
QString pathText(const QVariant& value)
{
    // Only a value that really holds an object path is read as one; a string or anything else goes
    // through toString.
    if (value.canConvert<QDBusObjectPath>() && value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

QList<PortalShortcut> shortcutsOf(const QVariant& value)
{
    // Nested structs inside an a{sv} arrive still marshalled as a QDBusArgument, and qdbus_cast
    // decodes them with the registered operator.
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<QList<PortalShortcut>>(value.value<QDBusArgument>());
    return value.value<QList<PortalShortcut>>();
}

QString errorText(const QDBusError& error)
{
    return error.message().isEmpty() ? error.name() : error.message();
}

}  // namespace

GlobalShortcutsPortal::GlobalShortcutsPortal(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus),
      tokenBase_(QStringLiteral("wordmere%1").arg(QRandomGenerator::global()->generate() & 0xffffff))
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

GlobalShortcutsPortal::~GlobalShortcutsPortal()
{
    // Sent without waiting for an answer, and only when a session was made.
    if (!session_.isEmpty() && bus_.isConnected())
        bus_.send(QDBusMessage::createMethodCall(service(), session_, kSessionInterface, QStringLiteral("Close")));
}

bool GlobalShortcutsPortal::PortalOnBus(const QDBusConnection& bus)
{
    return ServiceAvailable(bus, service());
}

void GlobalShortcutsPortal::Bind(const QString& id, const QString& description, const QString& preferredTrigger)
{
    // Kept for the later steps and for filtering Activated.
    id_ = id;
    description_ = description;
    preferredTrigger_ = preferredTrigger;
    if (!bus_.isConnected()) {
        emit failed(QStringLiteral("no session bus"));
        return;
    }
    // Portals before global shortcuts (and desktops without them) have no
    // such interface: its version tells.
    QDBusMessage get = QDBusMessage::createMethodCall(
        service(), QString::fromLatin1(kPath), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // Only an error matters here: any value of the version property shows the interface exists.
    get << interface() << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *done;
        if (reply.isError()) {
            emit failed(
                QStringLiteral("this desktop's portal offers no global shortcuts (%1)").arg(errorText(reply.error())));
            return;
        }
        // Subscribed before the session exists so that no activation is missed; onActivated drops
        // those that are not ours.
        bus_.connect(service(), QString::fromLatin1(kPath), interface(), QStringLiteral("Activated"), this,
                     SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        createSession();
    });
}

void GlobalShortcutsPortal::watchRequest(const QString& path)
{
    bus_.connect(service(), path, kRequestInterface, QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void GlobalShortcutsPortal::request(const QString& method, QList<QVariant> arguments, const ResponseHandler& handler)
{
    // The counter is incremented first, so the third request of base "wordmere7" has token
    // "wordmere7_3".
    const QString token = QStringLiteral("%1_%2").arg(tokenBase_).arg(++requests_);
    // The request's path is known before the call, so its answer cannot
    // come before we listen for it.
    QString sender = bus_.baseService();
    // A unique name ":1.42" becomes "1_42", giving kPath + "/request/1_42/wordmere7_3".
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    sender.replace(u'.', u'_');
    const QString expected = QStringLiteral("%1/request/%2/%3").arg(QString::fromLatin1(kPath), sender, token);
    pending_.insert(expected, handler);
    watchRequest(expected);

    // Precondition: the last argument is the options map; handle_token is added to it there.
    QVariantMap options = arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments << options;
    QDBusMessage call = QDBusMessage::createMethodCall(service(), QString::fromLatin1(kPath), interface(), method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, expected, method](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *done;
        if (reply.isError()) {
            // The handler is dropped so it never runs after a refusal.
            pending_.remove(expected);
            emit failed(QStringLiteral("the portal refused %1 (%2)").arg(method, errorText(reply.error())));
            return;
        }
        // An older portal may choose another path.
        const QString path = reply.value().path();
        // The contains check skips the move when a Response on the expected path was already
        // handled.
        if (path != expected && pending_.contains(expected)) {
            pending_.insert(path, pending_.take(expected));
            watchRequest(path);
        }
    });
}

void GlobalShortcutsPortal::onResponse(uint response, const QVariantMap& results)
{
    // The path of the Request object that sent the signal tells which call answered.
    const QString path = message().path();
    const auto found = pending_.find(path);
    if (found == pending_.end())
        return;
    // Taken out and unsubscribed before running, because the handler starts the next request,
    // which inserts into pending_.
    const ResponseHandler handler = found.value();
    pending_.erase(found);
    bus_.disconnect(service(), path, kRequestInterface, QStringLiteral("Response"), this,
                    SLOT(onResponse(uint, QVariantMap)));
    handler(response, results);
}

void GlobalShortcutsPortal::createSession()
{
    QVariantMap options;
    options.insert(QStringLiteral("session_handle_token"), QStringLiteral("%1_session").arg(tokenBase_));
    request(QStringLiteral("CreateSession"), {options}, [this](uint response, const QVariantMap& results) {
        session_ = pathText(results.value(QStringLiteral("session_handle")));
        // A success with no session handle is still a failure.
        if (response != kSuccess || session_.isEmpty()) {
            emit failed(QStringLiteral("the portal made no session (answer %1)").arg(response));
            return;
        }
        listShortcuts();
    });
}

void GlobalShortcutsPortal::listShortcuts()
{
    request(QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(session_)), QVariantMap()},
            [this](uint response, const QVariantMap& results) {
                if (response == kSuccess) {
                    for (const PortalShortcut& shortcut : shortcutsOf(results.value(QStringLiteral("shortcuts")))) {
                        // Already bound in an earlier session: bound is emitted with true, while a
                        // new binding below gives false.
                        if (shortcut.id == id_) {
                            bound_ = true;
                            emit bound(shortcut.properties.value(QStringLiteral("trigger_description")).toString(), true);
                            return;
                        }
                    }
                }
                // Reached when listing failed or our id was absent.
                bindShortcuts();
            });
}

void GlobalShortcutsPortal::bindShortcuts()
{
    PortalShortcut shortcut;
    shortcut.id = id_;
    shortcut.properties.insert(QStringLiteral("description"), description_);
    shortcut.properties.insert(QStringLiteral("preferred_trigger"), preferredTrigger_);
    const QList<PortalShortcut> shortcuts{shortcut};
    // BindShortcuts takes the session, the shortcuts, a parent window (empty here) and options.
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString(), QVariantMap()},
            [this](uint response, const QVariantMap& results) {
                if (response == kCancelled) {
                    emit failed(QStringLiteral("the shortcut was declined in the desktop's dialog"));
                    return;
                }
                if (response != kSuccess) {
                    emit failed(QStringLiteral("the portal did not bind the shortcut (answer %1)").arg(response));
                    return;
                }
                for (const PortalShortcut& given : shortcutsOf(results.value(QStringLiteral("shortcuts")))) {
                    if (given.id == id_) {
                        bound_ = true;
                        emit bound(given.properties.value(QStringLiteral("trigger_description")).toString(), false);
                        return;
                    }
                }
                // A success whose results lack our id counts as failure.
                emit failed(QStringLiteral("the desktop left the shortcut without keys"));
            });
}

void GlobalShortcutsPortal::onActivated(const QDBusObjectPath& session, const QString& id, qulonglong, const QVariantMap&)
{
    // Activations from other sessions or ids, or arriving before binding, are ignored.
    if (bound_ && session.path() == session_ && id == id_)
        emit activated(id);
}

}  // namespace wm::dbus
