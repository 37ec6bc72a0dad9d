#pragma once

#include "lexicon/morph/HunspellDictionary.h"
#include "lexicon/morph/WordNetMorphology.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace wm::site {

// The base forms of a word and spelling suggestions, per language:
// English through WordNet's morphology, then the English Hunspell dictionary
// for what WordNet does not know; every other language through its Hunspell
// dictionary when one is installed. Files are read on first use of each
// language; thread-safe.
class Morphology {
public:
    struct Form {
        QString base;
        // What the word is to its base, for a page: "past tense of go"; empty
        // when the dictionary only tells the stem ("kitaplar" -> "kitap").
        QString description;
        // What the endings say, when the base form comes from taking the
        // word apart: "present continuous, I" (gidiyorum -> gitmek).
        QString path;
        // The part of speech the word has as this form: "noun", "verb",
        // "adjective", "adverb"; empty when unknown.
        QString pos;
    };
    // Whether a word has an entry in the dictionaries a look-up reads.
    using HasEntry = std::function<bool(const QString&)>;

    explicit Morphology(QString wordNetFolder = WordNetMorphology::DefaultFolder(),
                        QStringList hunspellFolders = HunspellDictionary::DefaultFolders());

    // Base forms of `word` in a language (three-letter code), the word itself
    // left out, at most `count`. With `stemsFrom`, the Hunspell stems come
    // from that dictionary (one cut down to the words a caller can use, say)
    // rather than from the language's own. With `hasEntry`, Turkish words
    // are first taken apart into the words it knows and their endings
    // (TurkishMorphology), and those come first.
    std::vector<Form> baseForms(const QString& word, const QString& iso3, std::size_t count = 4,
                                HunspellDictionary* stemsFrom = nullptr, const HasEntry& hasEntry = {});
    // Whether Turkish words are taken apart (on unless switched off, as a
    // benchmark does to measure Hunspell alone).
    void setTurkishAnalysis(bool on) { turkishAnalysis_ = on; }
    // Hunspell's suggestions for a misspelling, at most `count`; empty when
    // no dictionary is installed for the language.
    QStringList suggestions(const QString& word, const QString& iso3, int count = 6);

    WordNetMorphology& wordNet() { return wordNet_; }
    // The Hunspell dictionary of a language, or nullptr.
    HunspellDictionary* hunspell(const QString& iso3);

private:
    WordNetMorphology wordNet_;
    QStringList hunspellFolders_;
    std::mutex hunspellLock_;
    std::map<QString, std::unique_ptr<HunspellDictionary>> hunspell_;  // nullptr: none installed
    std::atomic<bool> turkishAnalysis_{true};
};

}  // namespace wm::site
