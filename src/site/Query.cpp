/*
 * Splits the raw query at "&" and each part at its first "=", turns "+" into spaces, then
 * percent-decodes, keeping the pairs in their order of arrival.
 */
#include "site/Query.h"

namespace wm::site {

Query::Query(const QUrl& url) : Query(url.query(QUrl::FullyEncoded)) {}

Query::Query(const QString& rawQuery)
{
    for (const QString& part : rawQuery.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        QString key = eq < 0 ? part : part.left(eq);
        QString value = eq < 0 ? QString() : part.mid(eq + 1);
        // Replacing "+" before decoding lets an encoded "%2B" stay a literal plus.
        key.replace(u'+', u' ');
        value.replace(u'+', u' ');
        items_.append({QUrl::fromPercentEncoding(key.toUtf8()), QUrl::fromPercentEncoding(value.toUtf8())});
    }
}

std::optional<QString> Query::value(const QString& key) const
{
    // A key given twice answers with its first value; an empty value is still found.
    for (const auto& [k, v] : items_)
        if (k == key)
            return v;
    return std::nullopt;
}

}  // namespace wm::site
