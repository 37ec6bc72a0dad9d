#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace wm::site {

// The query of a request address, decoded (a "+" counts as a space, as in
// submitted forms).
class Query {
public:
    explicit Query(const QUrl& url);
    explicit Query(const QString& rawQuery);
    // The first value of `key`; nothing when the key is missing.
    std::optional<QString> value(const QString& key) const;
    QString text(const QString& key) const { return value(key).value_or(QString()); }

private:
    QList<std::pair<QString, QString>> items_;
};

}  // namespace wm::site
