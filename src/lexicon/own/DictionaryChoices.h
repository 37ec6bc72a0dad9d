#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace wm::lexicon {

// The user's choices about the dictionaries: which are switched off, their
// order within a language pair, and the pair of a dictionary whose files do
// not say it. Dictionaries are named by their file's path, pairs as
// "eng-tur". Kept in a small JSON file of their own in the settings folder,
// written whole at each change.
class DictionaryChoices {
public:
    // `path` empty: kept in memory only.
    explicit DictionaryChoices(QString path = {});

    // The file's choices; a missing file is no choice, a damaged one is
    // read as far as it goes.
    void load();

    bool enabled(const QString& id) const { return !disabled_.contains(id); }
    QString pair(const QString& id) const { return pairs_.value(id); }
    // `ids` in the user's order for `pair`: those ordered first, in that
    // order, then the others as they came.
    QStringList ordered(const QString& pair, const QStringList& ids) const;

    // Each change is written at once; false, with why, when it could not
    // be (the choice is then not taken).
    bool setEnabled(const QString& id, bool enabled, QString* error);
    bool setOrder(const QString& pair, const QStringList& ids, QString* error);
    bool setPair(const QString& id, const QString& pair, QString* error);

    static QString FileName() { return QStringLiteral("dictionaries.json"); }

private:
    bool save(QString* error) const;

    QString path_;
    QStringList disabled_;
    QHash<QString, QString> pairs_;
    QHash<QString, QStringList> order_;
};

}  // namespace wm::lexicon
