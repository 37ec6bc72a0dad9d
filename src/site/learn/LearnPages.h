#pragma once

#include "lexicon/DictionaryLibrary.h"
#include "site/Html.h"
#include "site/Query.h"
#include "site/WordPool.h"
#include "site/learn/MyWords.h"

#include <QDate>

#include <functional>
#include <optional>

namespace wm::site {

// Speaks a text in a language ("en", "tr") into a wave file's bytes.
using Speaker = std::function<std::optional<QByteArray>(const QString& text, const QString& language)>;

// What the learning pages share: the list of the user's words (nullptr when
// none is kept), the key that every changing request must carry (so that no
// other web page can change the list through the local server), and today.
struct LearnContext {
    DictionaryLibrary& library;
    MyWords* myWords = nullptr;
    QString actionKey;
    QDate today;
    // The AnkiConnect address given for this run (wordmere-site
    // --anki-connect), which the page shows in place of the user's setting.
    QString ankiRunAddress;
};

// "mywords.aspx": the list, newest first; "delete=ID", "clear=1" and
// "pause=1"/"pause=0" with "key"; "format=tsv" for the export (word,
// meaning, language pair, tab-separated, one word a line).
PageReply MyWordsPage(const LearnContext& context, const Query& query);

// "flashcards.aspx": the due cards of the user's words (dictionary words for
// a user without any, or with "set=dictionary"), a word met in a sentence
// asked in it; "review=ID&answer=good&key=..." schedules a card by FSRS and
// answers JSON; "retention=0.85&key=..." sets the desired retention.
PageReply FlashCardsPage(const LearnContext& context, const Query& query);

// "say.aspx?lang=en&text=...": the text as speech, a wave file.
PageReply SayReply(const Speaker& speaker, const Query& query);

// Words for the words of the day and the word game from the user's list:
// `count` words with meanings, chosen by `seed`; empty when the list holds
// fewer than `count` such words.
std::vector<PoolWord> DrawMyWords(MyWords* myWords, std::size_t count, std::uint64_t seed);

// What the tab-separated export holds for a field: tabs and line breaks
// become spaces.
QString TsvField(const QString& text);

}  // namespace wm::site
