/*
 * Finds base forms per language and keeps a cache of Hunspell dictionaries. English uses WordNet
 * and returns its forms alone whenever there are any; Turkish adds TurkishMorphology analyses when
 * switched on and a HasEntry is given; stems then come from the given or the language's cached
 * Hunspell dictionary. The cache is keyed by language code under a mutex and also records
 * languages that have no dictionary.
 */
#include "lexicon/morph/Morphology.h"

#include "lexicon/morph/TurkishMorphology.h"

namespace wm::site {

Morphology::Morphology(QString wordNetFolder, QStringList hunspellFolders)
    : wordNet_(std::move(wordNetFolder)), hunspellFolders_(std::move(hunspellFolders))
{}

HunspellDictionary* Morphology::hunspell(const QString& iso3)
{
    // Finding and inserting happen under one lock. A nullptr from ForLanguage is cached too, so
    // the folders are searched once per language; std::map keeps element addresses across later
    // inserts.
    std::lock_guard lock(hunspellLock_);
    auto it = hunspell_.find(iso3);
    if (it == hunspell_.end())
        it = hunspell_.emplace(iso3, HunspellDictionary::ForLanguage(iso3, hunspellFolders_)).first;
    HunspellDictionary* d = it->second.get();
    return d;
}

std::vector<Morphology::Form> Morphology::baseForms(const QString& word, const QString& iso3, std::size_t count,
                                                    HunspellDictionary* stemsFrom, const HasEntry& hasEntry)
{
    std::vector<Form> out;
    const QString w = word.simplified();
    if (w.isEmpty() || count == 0)
        return out;
    // Skips forms beyond `count`, empty bases, a base equal to the word ignoring case (stem
    // "kitaplar" for "Kitaplar") and a base already kept, compared case-sensitively.
    auto add = [&out, &w, count](const QString& base, const QString& description, const QString& path = {},
                                 const QString& pos = {}) {
        if (out.size() >= count || base.isEmpty() || base.compare(w, Qt::CaseInsensitive) == 0)
            return;
        for (const Form& f : out)
            if (f.base == base)
                return;
        out.push_back(Form{base, description, path, pos});
    };
    // WordNet's forms for English end the search; Hunspell is consulted only when none of them
    // passed add().
    if (iso3 == QLatin1String("eng")) {
        for (const auto& form : wordNet_.baseForms(w))
            add(form.base, form.inflection + QStringLiteral(" of ") + form.base, {}, WordNetMorphology::PosName(form.pos));
        if (!out.empty())
            return out;
    }
    // Turkish analyses are added before the Hunspell stems, so they fill `count` first.
    if (iso3 == QLatin1String("tur") && hasEntry && turkishAnalysis_) {
        for (const TurkishMorphology::Analysis& a : TurkishMorphology::Analyse(w, hasEntry))
            add(a.lemma, {}, a.path(), a.verb ? QStringLiteral("verb") : QString());
    }
    // A dictionary given by the caller replaces the language's own. The lower-case retry happens
    // only when nothing was found, including Turkish analyses; `w` is non-empty, so front()
    // exists.
    if (HunspellDictionary* d = stemsFrom ? stemsFrom : hunspell(iso3)) {
        for (const QString& stem : d->stems(w))
            add(stem, {});
        // A capitalised word at the start of a sentence: its stems in lower case.
        if (out.empty() && w.front().isUpper())
            for (const QString& stem : d->stems(w.toLower()))
                add(stem, {});
    }
    return out;
}

QStringList Morphology::suggestions(const QString& word, const QString& iso3, int count)
{
    // Returns empty when no dictionary is installed or the word is blank after simplification.
    HunspellDictionary* d = hunspell(iso3);
    const QString w = word.simplified();
    if (!d || w.isEmpty())
        return {};
    return d->suggest(w, count);
}

}  // namespace wm::site
