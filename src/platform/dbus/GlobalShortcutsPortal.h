#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace wm::dbus {

// One shortcut as the portal takes and gives it: (sa{sv}), its id and
// "description", "preferred_trigger" (asked) or "trigger_description"
// (answered).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// A client of the desktop portal's global shortcuts
// (org.freedesktop.portal.GlobalShortcuts, version 1): a shortcut the
// desktop hands to this program whatever window has the focus, also under
// Wayland. Binding it opens the desktop's own dialog, where the user
// confirms the keys; a shortcut bound at an earlier start is only taken up
// again. Everything runs asynchronously: every answer arrives as a signal.
class GlobalShortcutsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";

    explicit GlobalShortcutsPortal(const QDBusConnection& bus, QObject* parent = nullptr);
    // Closes the portal session.
    ~GlobalShortcutsPortal() override;

    // Whether the desktop portal is on the bus (asks only the bus, at once).
    static bool PortalOnBus(const QDBusConnection& bus);

    // Asks for the shortcut `id`: a session, then the shortcuts bound for
    // this program; when `id` is not among them, the desktop asks the user.
    // `preferredTrigger` in the portal's syntax ("CTRL+ALT+c").
    void Bind(const QString& id, const QString& description, const QString& preferredTrigger);

signals:
    // `id` is bound; `trigger` is the desktop's name for its keys ("" when
    // it gives none). `earlier`: bound at an earlier start, no dialog shown.
    void bound(const QString& trigger, bool earlier);
    // Not bound, and why.
    void failed(const QString& why);
    // The user pressed the shortcut.
    void activated(const QString& id);

private slots:
    void onResponse(uint response, const QVariantMap& results);
    void onActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp, const QVariantMap& options);

private:
    using ResponseHandler = std::function<void(uint response, const QVariantMap& results)>;
    // Calls `method` with `arguments`, the last one an options map that gets
    // the request's handle token, and runs `handler` at its Response.
    void request(const QString& method, QList<QVariant> arguments, const ResponseHandler& handler);
    void watchRequest(const QString& path);
    void createSession();
    void listShortcuts();
    void bindShortcuts();

    QDBusConnection bus_;
    QString id_, description_, preferredTrigger_;
    QString session_;
    bool bound_ = false;                       // only a bound shortcut's press counts
    QHash<QString, ResponseHandler> pending_;  // request path → its handler
    int requests_ = 0;
    QString tokenBase_;
};

}  // namespace wm::dbus

Q_DECLARE_METATYPE(wm::dbus::PortalShortcut)
