#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace wm::site {

// Who may use wordmere-site. It answers only requests for its own address
// (127.0.0.1, localhost or [::1] with its port, so that no other host name
// can be pointed at it), and only to a browser that has shown the run's
// token: the address printed at the start carries it, and the first request
// with it leaves a cookie for the others.

// A fresh token: 256 random bits from the system's source, URL-safe base64.
QByteArray MakeAccessToken();

// The cookie that carries the token; its name holds the port, so that the
// sites of two runs on two ports keep theirs apart.
QByteArray AccessCookieName(quint16 port);

// Whether a Host field's value names this site: "127.0.0.1:P",
// "localhost:P" or "[::1]:P".
bool IsOwnHost(QByteArrayView host, quint16 port);
// Whether an Origin field's value is this site's own origin.
bool IsOwnOrigin(QByteArrayView origin, quint16 port);

// Whether two secrets are the same, in a time that does not tell how much
// of them matched.
bool SameSecret(QByteArrayView a, QByteArrayView b);

// A request target with one query parameter taken out: its (still encoded)
// value when present, and the target without it, other parameters kept in
// their order.
struct TakenParameter {
    std::optional<QByteArray> value;
    QByteArray target;
};
TakenParameter TakeQueryParameter(const QByteArray& target, QByteArrayView name);

// The value of cookie `name` in a request's Cookie fields; the first one
// when it appears more than once.
std::optional<QByteArray> CookieValue(const QList<QByteArray>& cookieFields, QByteArrayView name);

}  // namespace wm::site
