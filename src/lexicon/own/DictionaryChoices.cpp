/*
 * Holds the user's dictionary choices in three maps and mirrors them to one JSON object with the
 * keys "disabled", "pairs" and "order". load replaces the in-memory state from the file and the
 * getters read it. Each setter changes one map, saves the whole object and, when saving fails,
 * restores that map, so memory never keeps a choice the file lacks. With an empty path nothing is
 * read and every save succeeds.
 */
#include "lexicon/own/DictionaryChoices.h"

#include "core/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace wm::lexicon {

DictionaryChoices::DictionaryChoices(QString path) : path_(std::move(path)) {}

void DictionaryChoices::load()
{
    if (path_.isEmpty())
        return;
    QFile file(path_);
    // A missing or unreadable file, or one over 4 MiB, leaves the current choices untouched. Only
    // a file that opens clears them below. Entries of the wrong JSON type are skipped one by one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > qint64{4} * 1024 * 1024)
        return;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    disabled_.clear();
    pairs_.clear();
    order_.clear();
    for (const auto& v : root.value(QStringLiteral("disabled")).toArray())
        if (v.isString())
            disabled_ << v.toString();
    const QJsonObject pairs = root.value(QStringLiteral("pairs")).toObject();
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
        if (it->isString())
            pairs_.insert(it.key(), it->toString());
    const QJsonObject order = root.value(QStringLiteral("order")).toObject();
    for (auto it = order.begin(); it != order.end(); ++it) {
        QStringList ids;
        for (const auto& v : it->toArray())
            if (v.isString())
                ids << v.toString();
        order_.insert(it.key(), ids);
    }
}

// Example: stored order "b, x, a" for the pair and ids "a, b, c" give "b, a, c". x is dropped
// because it is not among ids, and a repeat in the stored order counts once.
QStringList DictionaryChoices::ordered(const QString& pair, const QStringList& ids) const
{
    QStringList out;
    for (const QString& id : order_.value(pair))
        if (ids.contains(id) && !out.contains(id))
            out << id;
    for (const QString& id : ids)
        if (!out.contains(id))
            out << id;
    return out;
}

bool DictionaryChoices::save(QString* error) const
{
    if (path_.isEmpty())
        return true;
    QJsonObject root;
    root.insert(QStringLiteral("disabled"), QJsonArray::fromStringList(disabled_));
    QJsonObject pairs;
    for (auto it = pairs_.begin(); it != pairs_.end(); ++it)
        pairs.insert(it.key(), it.value());
    root.insert(QStringLiteral("pairs"), pairs);
    QJsonObject order;
    for (auto it = order_.begin(); it != order_.end(); ++it)
        order.insert(it.key(), QJsonArray::fromStringList(it.value()));
    root.insert(QStringLiteral("order"), order);
    // The settings folder may not exist yet when the first choice is saved.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return wm::WriteFileAtomically(path_, QJsonDocument(root).toJson(), error);
}

bool DictionaryChoices::setEnabled(const QString& id, bool enabled, QString* error)
{
    const QStringList before = disabled_;
    // removeAll before the append keeps the id listed at most once, whether or not it was already
    // there.
    disabled_.removeAll(id);
    if (!enabled)
        disabled_ << id;
    if (save(error))
        return true;
    disabled_ = before;
    return false;
}

bool DictionaryChoices::setOrder(const QString& pair, const QStringList& ids, QString* error)
{
    const QHash<QString, QStringList> before = order_;
    order_.insert(pair, ids);
    if (save(error))
        return true;
    order_ = before;
    return false;
}

bool DictionaryChoices::setPair(const QString& id, const QString& pair, QString* error)
{
    const QHash<QString, QString> before = pairs_;
    pairs_.insert(id, pair);
    if (save(error))
        return true;
    pairs_ = before;
    return false;
}

}  // namespace wm::lexicon
