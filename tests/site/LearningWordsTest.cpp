// The words the learning pages offer (words of the day, the word game, a new
// user's flash cards): frequent English words that are headwords, each with
// Turkish meanings of the part of speech it is used as most.
#include "lexicon/DictionaryLibrary.h"
#include "lexicon/WordFrequency.h"
#include "site/WordPool.h"
#include "site/gloss/Meanings.h"

#include <gtest/gtest.h>

#include <set>

using namespace wm::site;

namespace {

DictionaryLibrary& Installed()
{
    static DictionaryLibrary library(QStringList{QStringLiteral("/usr/share/dictd")});
    return library;
}

// Words of many draws, as the pages make them.
const std::vector<PoolWord>& Drawn()
{
    static const std::vector<PoolWord> words = [] {
        std::vector<PoolWord> all;
        for (std::uint64_t seed = 1; seed <= 40; ++seed)
            for (PoolWord& w : DrawWords(Installed(), 20, seed * 7919, seed % 4 == 0))
                all.push_back(std::move(w));
        return all;
    }();
    return words;
}

TEST(LearningWords, AreFrequentRealWords)
{
    ASSERT_GE(Drawn().size(), 700u);
    for (const PoolWord& w : Drawn()) {
        EXPECT_GE(WordFrequency::English().count(w.word), kPoolMinimumCount) << qPrintable(w.word);
        bool letters = !w.word.isEmpty();
        for (QChar c : w.word)
            letters = letters && c >= u'a' && c <= u'z';
        EXPECT_TRUE(letters) << qPrintable(w.word);
        bool headword = false;
        for (const auto& hit : Installed().find(QStringLiteral("eng"), QStringLiteral("tur"))->lookup(w.word))
            headword = headword || hit.entry.headword == w.word;
        EXPECT_TRUE(headword) << qPrintable(w.word);
        ASSERT_FALSE(w.meanings.isEmpty()) << qPrintable(w.word);
        for (const QString& m : w.meanings)
            EXPECT_TRUE(Showable(m) && !m.contains(u'(')) << qPrintable(w.word) << ": " << qPrintable(m);
    }
}

TEST(LearningWords, NeverOfferTheseWords)
{
    // Rare words, a name, fragments of articles, and words the learning
    // pages offered before.
    const char* never[] = {"vellicate", "recreata", "jesuit", "carassius", "auratus", "tester",
                           "a",         "i",        "the",    "of",        "and"};
    std::set<QString> drawn;
    for (const PoolWord& w : Drawn())
        drawn.insert(w.word);
    for (const char* word : never)
        EXPECT_EQ(drawn.count(QString::fromLatin1(word)), 0u) << word;
    // Frequent words are drawn, not only a handful of them.
    EXPECT_GE(drawn.size(), 400u);
}

TEST(LearningWords, MeaningsMatchThePartOfSpeech)
{
    struct Case {
        const char* word;
        bool verb;
        const char* first;   // the meaning a learner should see first
        const char* absent;  // a meaning of another part of speech or a narrower sense
    };
    const Case cases[] = {
        {"book", false, "kitap", "kaydetmek"},
        {"tea", false, "çay", "çay fidanı"},
        {"eat", true, "yemek", "gıda"},
        {"cup", false, "fincan", "hacamat yapmak"},
    };
    Dictionary* dict = Installed().find(QStringLiteral("eng"), QStringLiteral("tur"));
    ASSERT_NE(dict, nullptr);
    for (const Case& c : cases) {
        const QString word = QString::fromLatin1(c.word);
        const QStringList meanings = LearningMeanings(dict->lookup(word), word, c.verb, 3);
        ASSERT_FALSE(meanings.isEmpty()) << c.word;
        EXPECT_EQ(meanings.front(), QString::fromUtf8(c.first)) << c.word << ": " << qPrintable(meanings.join(u','));
        EXPECT_FALSE(meanings.contains(QString::fromUtf8(c.absent))) << c.word << ": " << qPrintable(meanings.join(u','));
    }
}

TEST(LearningWords, DefinitionsAreOfTheSamePartOfSpeech)
{
    const auto words = DrawWords(Installed(), 30, 5, true);
    ASSERT_EQ(words.size(), 30u);
    int defined = 0;
    for (const PoolWord& w : words) {
        defined += w.definition.isEmpty() ? 0 : 1;
        // The definition alone, without WordNet's quoted examples.
        EXPECT_FALSE(w.definition.contains(u'"')) << qPrintable(w.word) << ": " << qPrintable(w.definition);
    }
    EXPECT_GE(defined, 27);
}

TEST(LearningWords, TheSameSeedGivesTheSameWords)
{
    const auto a = DrawWords(Installed(), 5, 42, true);
    const auto b = DrawWords(Installed(), 5, 42, true);
    ASSERT_EQ(a.size(), 5u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].word, b[i].word);
        EXPECT_EQ(a[i].meanings, b[i].meanings);
    }
    EXPECT_TRUE(
        DrawWords(*std::make_unique<DictionaryLibrary>(QStringList{QStringLiteral("/nonexistent")}), 5, 42, true).empty());
}

}  // namespace
