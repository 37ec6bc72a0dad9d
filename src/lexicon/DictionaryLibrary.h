#pragma once

#include "lexicon/dictd/Dictionary.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace wm::site {

// The dictionaries found in a list of folders: "wn" (English–English),
// "gcide" (English–English as well, the Collaborative International
// Dictionary of English, which also knows function words) and
// "freedict-xxx-yyy" (xxx to yyy), each as ".index" plus ".dict.dz" or
// ".dict". A dictionary in an earlier folder hides one of the same name in a
// later folder. Only file names are read at construction. With a
// `cacheFolder`, the dictionaries keep their sorted indexes and reverse
// tables there (see Dictionary).
class DictionaryLibrary {
public:
    explicit DictionaryLibrary(const QStringList& folders, const QString& cacheFolder = {});

    // The program's folders: "dicts" beside the program, then the system's.
    static QStringList DefaultFolders();
    // The program's cache folder: "wordmere" in the user's cache folder.
    static QString DefaultCacheFolder();

    // The dictionary from `from` to `to` (three-letter codes), or nullptr.
    Dictionary* find(const QString& from, const QString& to) const;
    Dictionary* wordNet() const { return find(QStringLiteral("eng"), QStringLiteral("eng")); }
    // GCIDE, or nullptr.
    Dictionary* gcide() const;
    std::vector<Dictionary*> all() const;
    // Where the dictionaries keep their cache files; empty for none.
    const QString& cacheFolder() const { return cacheFolder_; }

    // What a word means in another language.
    struct Translation {
        QString via;  // "direct", "reverse" (a dictionary read backwards) or "english" (through English)
        std::vector<std::pair<QString, Dictionary::Hit>> hits;  // dictionary name, article
        QStringList terms;                                      // the translations, for glosses
        QStringList englishTerms;                               // through English: the English words used
    };
    // `from` and `to` as three-letter codes, different from each other.
    Translation translate(const QString& word, const QString& from, const QString& to) const;

    // Whether any route exists between the two languages.
    bool canTranslate(const QString& from, const QString& to) const;

    // Whether translate() between the two languages (the same code twice:
    // that language's own dictionary) finds every table it may read made,
    // so that it answers without building any. Safe from any thread.
    bool ready(const QString& from, const QString& to) const;
    // Reads or builds those tables now: slow the first time, for a worker
    // thread. Look-ups on other threads meanwhile are safe; one that needs
    // a table being built waits for it.
    void prepare(const QString& from, const QString& to) const;

private:
    // The dictionaries translate() may read, each with whether it is read backwards.
    std::vector<std::pair<Dictionary*, bool>> route(const QString& from, const QString& to) const;
    std::vector<std::pair<QString, Dictionary::Hit>> oneStep(const QString& word, const QString& from, const QString& to,
                                                             QString* via) const;
    QString cacheFolder_;
    std::map<QString, std::unique_ptr<Dictionary>> byPair_;  // "xxx-yyy"
};

}  // namespace wm::site
