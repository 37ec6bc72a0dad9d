#pragma once

#include "lexicon/dictd/Dictionary.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace wm::lexicon {
class DictionaryChoices;
}

namespace wm::site {

// The dictionaries found in a list of folders: "wn" (English–English),
// "gcide" (English–English as well, the Collaborative International
// Dictionary of English, which also knows function words) and
// "freedict-xxx-yyy" (xxx to yyy), each as ".index" plus ".dict.dz" or
// ".dict". A dictionary in an earlier folder hides one of the same name in a
// later folder. Only file names are read at construction. With a
// `cacheFolder`, the dictionaries keep their sorted indexes and reverse
// tables there (see Dictionary).
//
// Beside them, the user's own dictionaries: StarDict (".ifo" with its
// files) and DSL (".dsl", ".dsl.dz") in the folders and their subfolders, each with the language pair
// its files name or the user chose. Only their descriptions are read at
// construction; the first look-up converts each once into the dictd form
// (see own/OwnConversion.h) in the cache folder. A pair may have several
// dictionaries: they answer in the user's order, and those switched off not
// at all (choices kept in `choicesPath`, see own/DictionaryChoices.h).
class DictionaryLibrary {
public:
    explicit DictionaryLibrary(const QStringList& folders, const QString& cacheFolder = {}, const QString& choicesPath = {});
    ~DictionaryLibrary();

    // The program's folders: the user's own in $XDG_DATA_HOME/wordmere/dicts,
    // "dicts" beside the program, then the system's.
    static QStringList DefaultFolders();
    // Where the user's choices about the dictionaries are kept: beside the settings.
    static QString DefaultChoicesPath();
    // The program's cache folder: "wordmere" in the user's cache folder.
    static QString DefaultCacheFolder();

    // The first dictionary from `from` to `to` (three-letter codes) in the
    // user's order, or nullptr.
    Dictionary* find(const QString& from, const QString& to) const;
    // Every dictionary switched on from `from` to `to`, in the user's order.
    std::vector<Dictionary*> dictionaries(const QString& from, const QString& to) const;
    Dictionary* wordNet() const { return find(QStringLiteral("eng"), QStringLiteral("eng")); }
    // GCIDE, or nullptr.
    Dictionary* gcide() const;
    // Every dictionary switched on.
    std::vector<Dictionary*> all() const;

    // Every dictionary found, for the dictionaries page: pairs in order,
    // within a pair in the user's order; files that could not be read as
    // well, with why.
    struct Listed {
        QString id;      // the file it is named by
        QString format;  // "dictd", "StarDict", "DSL"
        QString name;
        QString from, to;  // empty when not known
        QString path;
        std::uint64_t bytes = 0;    // its files together
        std::uint64_t entries = 0;  // its headwords, as far as known; 0 when not
        bool enabled = true;
        QString problem;  // why it cannot be used, or ""
        QStringList notes;
    };
    std::vector<Listed> catalogue() const;
    // The user's choices; false, with why, when they could not be kept.
    bool setEnabled(const QString& id, bool enabled, QString* error);
    // Moves a dictionary `step` places within its pair (-1 up, 1 down).
    bool move(const QString& id, int step, QString* error);
    // The pair of one of the user's own dictionaries.
    bool setPair(const QString& id, const QString& from, const QString& to, QString* error);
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
    struct Own;
    void addStarDict(const QString& ifoPath);
    void addDsl(const QString& path);
    void makeDictionary(Own& own);
    // The ids of a pair's dictionaries in the user's order, switched off or not.
    QStringList orderedIds(const QString& from, const QString& to) const;
    Dictionary* byId(const QString& id) const;

    QString cacheFolder_;
    std::map<QString, std::unique_ptr<Dictionary>> byPair_;  // "xxx-yyy"
    std::vector<std::unique_ptr<Own>> own_;
    std::vector<Listed> unreadable_;
    std::unique_ptr<lexicon::DictionaryChoices> choices_;
    // Dictionaries replaced by a change of pair: look-ups may still hold them.
    std::vector<std::unique_ptr<Dictionary>> retired_;
    mutable std::recursive_mutex mutex_;
};

}  // namespace wm::site
