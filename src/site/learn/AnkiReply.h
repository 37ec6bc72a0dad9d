#pragma once

#include "site/Html.h"
#include "site/Query.h"
#include "site/learn/LearnPages.h"
#include "site/learn/MyWords.h"

#include <chrono>

namespace wm::site {

// What sending words to Anki needs: the user's list (its settings keep the
// deck and the AnkiConnect address), the pages' action key, the speech that
// gives each note its sound, and the address given for this run, if any.
struct AnkiContext {
    MyWords* myWords = nullptr;
    QString actionKey;
    Speaker speaker;
    QString runAddress;  // wordmere-site --anki-connect; empty: the setting, else the default
    std::chrono::milliseconds timeout{5000};
};

// The settings kept with the words.
inline const QString kAnkiDeckSetting = QStringLiteral("anki-deck");
inline const QString kAnkiAddressSetting = QStringLiteral("anki-connect");
// The deck used until the user names one.
QString DefaultAnkiDeck();

// The AnkiConnect address in use: the run's, else the user's setting, else
// the add-on's default.
QString AnkiAddress(const AnkiContext& context);

// "anki.aspx?key=KEY&word=WORD[&pair=en-tr][&deck=NAME][&connect=URL]":
// sends one of the user's words to Anki as a note with its meaning, its
// sentence and its sound. A deck or address given is kept as the user's
// setting. Answers JSON {"ok", "message"} ("duplicate": true for a word
// Anki has already). Blocks while Anki answers: serve it on a worker.
PageReply AnkiReply(const AnkiContext& context, const Query& query);

// "ankiexport.aspx?key=KEY[&deck=NAME][&ids=1,2,3]": the words (the given
// ones, else all) as a file for Anki's import, "wordmere-anki.txt" in
// `folder` with their sounds in "wordmere-anki-media" beside it. Answers
// JSON {"ok", "message", "file"}.
PageReply AnkiExportReply(const AnkiContext& context, const Query& query, const QString& folder);

}  // namespace wm::site
