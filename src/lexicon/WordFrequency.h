#pragma once

#include <QString>

#include <map>
#include <string>
#include <vector>

namespace wm::site {

// How often English words occur, from WordNet's sense counts (cntlist.rev in
// the wordnet-base files): how many times each sense of a word was tagged in
// a body of ordinary English text. A word's count is the sum over its
// senses, overall and per part of speech. Words never tagged count 0.
// Read once; const afterwards, so it can be shared between threads.
class WordFrequency {
public:
    enum class Pos { Any, Noun, Verb, Adjective, Adverb };

    // Reads `folder`/cntlist.rev; an unreadable file gives counts of 0.
    explicit WordFrequency(const QString& folder);
    // The program's: read from WordNet's folder on first use.
    static const WordFrequency& English();

    int count(const QString& word, Pos pos = Pos::Any) const;
    // The words counted at least `minimum` times, most frequent first,
    // written as WordNet writes lemmas (lower case, "_" for spaces).
    std::vector<std::pair<QString, int>> frequentWords(int minimum) const;
    bool empty() const { return counts_.empty(); }

private:
    struct Counts {
        int total = 0;
        int byPos[5] = {0, 0, 0, 0, 0};
    };
    std::map<std::string, Counts> counts_;
};

}  // namespace wm::site
