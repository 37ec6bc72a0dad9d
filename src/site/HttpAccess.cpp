/*
 * Provides what guards access to the site. It makes the run's random token and names its per-port
 * cookie. It checks Host and Origin values against the loopback names, compares secrets in a time
 * that does not depend on where they differ, takes one parameter out of a request target, and
 * reads a cookie from the Cookie fields.
 */
#include "site/HttpAccess.h"

#include <QRandomGenerator>

namespace wm::site {

QByteArray MakeAccessToken()
{
    // 8 values of 32 bits give 256 bits, or 32 bytes. That is 43 base64url characters once the
    // padding is left out.
    quint32 random[8];
    QRandomGenerator::system()->fillRange(random);
    return QByteArray(reinterpret_cast<const char*>(random), sizeof random)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray AccessCookieName(quint16 port)
{
    return "wordmere-site-" + QByteArray::number(port);
}

bool IsOwnHost(QByteArrayView host, quint16 port)
{
    // For example, host "localhost:8080" with port 8080 gives the suffix ":8080" and the name
    // "localhost". A host without a port never matches.
    const QByteArray suffix = ':' + QByteArray::number(port);
    if (!host.endsWith(suffix))
        return false;
    const QByteArrayView name = host.first(host.size() - suffix.size());
    // Only "localhost" is compared without regard to case. The IPv6 loopback must appear in
    // brackets, written exactly as shown.
    return name == "127.0.0.1" || name.compare("localhost", Qt::CaseInsensitive) == 0 || name == "[::1]";
}

bool IsOwnOrigin(QByteArrayView origin, quint16 port)
{
    static constexpr QByteArrayView kScheme = "http://";
    // Only the http scheme matches (case-insensitively), and something must follow it. An https
    // origin fails.
    return origin.size() > kScheme.size() && origin.first(kScheme.size()).compare(kScheme, Qt::CaseInsensitive) == 0 &&
           IsOwnHost(origin.sliced(kScheme.size()), port);
}

bool SameSecret(QByteArrayView a, QByteArrayView b)
{
    // Every byte of the longer one is looked at, whatever differs.
    const qsizetype n = std::max(a.size(), b.size());
    // A difference in length counts on its own, so "ab" and "ab" followed by a zero byte still
    // differ even though the padding bytes compare equal.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        difference |= static_cast<unsigned>(x ^ y);
    }
    return difference == 0;
}

TakenParameter TakeQueryParameter(const QByteArray& target, QByteArrayView name)
{
    TakenParameter out;
    const qsizetype q = target.indexOf('?');
    // With no query at all, the target comes back unchanged and no value is found.
    if (q < 0) {
        out.target = target;
        return out;
    }
    QByteArrayList kept;
    for (const QByteArray& item : target.mid(q + 1).split('&')) {
        const qsizetype eq = item.indexOf('=');
        const QByteArrayView key = eq < 0 ? QByteArrayView(item) : QByteArrayView(item).first(eq);
        // Keys are compared in their raw, encoded form. For example, "/x?token=a&b=1&token=c"
        // gives the value "a" and the target "/x?b=1": later copies of the parameter are dropped
        // as well. A key with no "=" counts as present, with an empty value.
        if (key == name) {
            if (!out.value)
                out.value = eq < 0 ? QByteArray() : item.mid(eq + 1);
            continue;
        }
        kept << item;
    }
    out.target = target.left(q);
    // When every parameter was taken out, no "?" is left behind.
    if (!kept.isEmpty())
        out.target += '?' + kept.join('&');
    return out;
}

std::optional<QByteArray> CookieValue(const QList<QByteArray>& cookieFields, QByteArrayView name)
{
    for (const QByteArray& field : cookieFields) {
        for (const QByteArray& pair : field.split(';')) {
            const qsizetype eq = pair.indexOf('=');
            if (eq < 0)
                continue;
            // Names are trimmed before comparing, and pairs without "=" are skipped. A value in
            // double quotes loses them, so ' a="v"' gives v.
            if (QByteArrayView(pair).first(eq).trimmed() != name)
                continue;
            QByteArray value = pair.mid(eq + 1).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace wm::site
