// The card's sentence with the word blanked out: the word as looked up,
// its base form and their inflected forms, in English and Turkish.
#include "site/learn/Cloze.h"

#include <gtest/gtest.h>

using namespace wm::site;

// The expected fronts fix each blank's width: one underscore per character of the blanked form
// (went gives 4, BOOKSHOP gives 8), but the single letter "A" gets four.
TEST(Cloze, EveryFormOfTheWordIsBlankedAndNothingElse)
{
    struct Case {
        const char* sentence;
        const char* word;
        const char* base;
        const char* front;
    };
    // In "give up" only "give" is blanked, and nothing is blanked in "gave up". The apostrophe
    // suffix of "İstanbul'u" is blanked with the word, and HTML tags and "&" are left as they are.
    for (const Case& c : {
             Case{"She went home early.", "went", "go", "She ____ home early."},
             Case{"We go there; he goes too.", "went", "go", "We ____ there; he ____ too."},
             Case{"Books, a book and the BOOKSHOP.", "books", "book", "_____, a ____ and the ________."},
             Case{"Kitaplar masada, kitabı al.", "kitaplar", "kitap", "________ masada, ______ al."},
             Case{"İstanbul'u seviyorum.", "istanbul", "istanbul", "__________ seviyorum."},
             Case{"I gave up smoking.", "give up", "give up", "I gave up smoking."},
             Case{"They give up easily.", "give up", "give up", "They ____ up easily."},
             Case{"A to B.", "a", "a", "____ to B."},
             Case{"Nothing here.", "peace", "peace", "Nothing here."},
             Case{"<b>peace</b> & love", "peace", "peace", "<b>_____</b> & love"},
         }) {
        EXPECT_EQ(ClozeSentence(QString::fromUtf8(c.sentence), QString::fromUtf8(c.word), QString::fromUtf8(c.base)),
                  QString::fromUtf8(c.front))
            << c.sentence;
        EXPECT_EQ(ClozeFinds(QString::fromUtf8(c.sentence), QString::fromUtf8(c.word), QString::fromUtf8(c.base)),
                  QString::fromUtf8(c.sentence) != QString::fromUtf8(c.front))
            << c.sentence;
    }
}
