#pragma once

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <stop_token>

namespace wm::site {

class DictionaryLibrary;
class HunspellDictionary;
class Morphology;
struct TypeDictionaries;

// Hunspell word lists cut down to what one dictionary type can show.
//
// A look-up shows a base form only when the type's dictionaries have
// articles for it, directly or read backwards. A type's list keeps the
// language's words that pass that test, and the same affix file reads it:
// the Turkish list goes from 371,000 words, read in 0.2-0.4 s, to 17,000,
// read in about 25 ms, and gives the words of the whole list the base forms
// the page shows from the whole list (wordmere-bench-stems compares them).
// English has none: WordNet answers it first, and its list reads in 20 ms.
//
// The lists live in the dictionaries' cache folder, each named after what
// it was made from (the Hunspell files and the type's dictionaries, their
// sizes and times), so a list whose sources changed is simply not found.

// The language (three-letter code) whose base forms a type's look-ups use.
QString TypeSourceLanguage(const QString& type);
// Whether a type has a cut-down list: "tr-en" and "tr-tr" (one list).
bool TypeHasStemsList(const QString& type);

// Whether a type's dictionaries have an article for `word`, directly or
// read backwards: the words a type's list keeps.
bool TypeHasArticlesFor(const TypeDictionaries& reads, const QString& word);

// The file that holds the type's list cut from `full`, whether it exists or
// not; empty for a type without a list, without a cache folder, or when a
// source cannot be examined.
QString TypeStemsPath(const DictionaryLibrary& library, const QString& type, const HunspellDictionary& full);

enum class StemsPrepared { Fresh, Written, Failed, Stopped };
// Makes the type's list when its file is missing or not whole (building it
// from the type's dictionaries, which it loads), and removes the type's
// lists made from earlier sources. `stop` is checked while the words are
// read; once asked, nothing is written. Failed: no cache folder, unreadable
// sources, a word list in an encoding it does not read, or a file that
// cannot be written.
StemsPrepared PrepareTypeStems(DictionaryLibrary& library, const QString& type, const HunspellDictionary& full,
                               const std::stop_token& stop = {});

// The pages' side: the cut-down dictionary for a type's look-ups, when its
// list is there and whole. Until then, and once the language's own
// dictionary has been read anyway (for spelling suggestions, say), the
// language's own dictionary answers. Thread-safe.
class TypeStems {
public:
    TypeStems(const DictionaryLibrary& library, Morphology& morphology);
    ~TypeStems();
    TypeStems(const TypeStems&) = delete;
    TypeStems& operator=(const TypeStems&) = delete;

    // The dictionary to take a type's stems from, or nullptr for the language's own.
    HunspellDictionary* forType(const QString& type);
    // Ahead of the first look-up: reads each type's list that is there.
    void readLists();

private:
    const DictionaryLibrary& library_;
    Morphology& morphology_;
    std::mutex lock_;
    std::map<QString, std::unique_ptr<HunspellDictionary>> byPath_;  // types reading the same dictionaries share one
    std::map<QString, HunspellDictionary*> byType_;
};

}  // namespace wm::site
