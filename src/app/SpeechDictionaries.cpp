/*
 * Makes one spelling check per language from the Hunspell dictionary found in the default folders;
 * both checks are built at the first call and kept for the rest of the run.
 */
#include "app/SpeechDictionaries.h"

#include "lexicon/morph/HunspellDictionary.h"

#include <memory>

namespace wm {

namespace {

WordCheck checkFor(const QString& iso3)
{
    std::shared_ptr<site::HunspellDictionary> dictionary =
        site::HunspellDictionary::ForLanguage(iso3, site::HunspellDictionary::DefaultFolders());
    if (!dictionary) {
        // No dictionary for the language: an empty check.
        return {};
    }
    // The lambda shares ownership of the dictionary, so it stays loaded as long as any copy of the
    // check does.
    return [dictionary](const QString& word) { return dictionary->spell(word); };
}

}  // namespace

TextDictionaries InstalledTextDictionaries()
{
    static const TextDictionaries dictionaries{checkFor(QStringLiteral("tur")), checkFor(QStringLiteral("eng"))};
    return dictionaries;
}

}  // namespace wm
