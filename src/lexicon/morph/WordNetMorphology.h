#pragma once

#include <QString>

#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace wm::site {

// English base forms the way WordNet's own morphology finds them: first the
// exception lists of each part of speech ("went" -> go, "mice" -> mouse),
// then the detachment rules of that part of speech ("-ies" -> "-y", "-ing"
// -> "", ...), a rule's result counting only when WordNet has it as a word of
// that part of speech. Reads the WordNet database folder (Debian's
// wordnet-base: index.noun, noun.exc and so on) on first use; thread-safe.
class WordNetMorphology {
public:
    enum class Pos { Noun, Verb, Adjective, Adverb };

    struct Form {
        QString base;
        Pos pos;
        QString inflection;  // "past tense", "plural", "comparative", ...
    };

    explicit WordNetMorphology(QString folder = DefaultFolder());
    static QString DefaultFolder();

    // Whether the database's index files could be read.
    bool available();

    // The base forms of `word` other than the word itself, in the order noun,
    // verb, adjective, adverb; one per base and part of speech.
    std::vector<Form> baseForms(const QString& word);

    // Whether WordNet has `lemma` (lower case, "_" for spaces) in that part of
    // speech.
    bool isLemma(Pos pos, std::string_view lemma);

    static QString PosName(Pos pos);

private:
    struct PosData {
        std::string lemmas;                                           // "a\nb\n..." sorted
        std::vector<std::uint32_t> starts;                            // start of each lemma in `lemmas`
        std::vector<std::pair<std::string, std::string>> exceptions;  // inflected, base; sorted
    };
    void load();
    bool hasLemma(const PosData& data, std::string_view lemma) const;

    QString folder_;
    std::once_flag once_;
    bool available_ = false;
    std::array<PosData, 4> pos_;
};

}  // namespace wm::site
