#pragma once

#include "lexicon/DictionaryLibrary.h"
#include "site/DictionaryPages.h"
#include "site/Html.h"
#include "site/Query.h"

namespace wm::site {

class NewsService;

// What the news pages work with: the feeds (nullptr where the site keeps
// none), the look-up of a word, and the key that every changing request must
// carry.
struct NewsContext {
    NewsService* news = nullptr;
    DictionaryLibrary& library;
    LookupTools tools;
    QString actionKey;
};

// The pages under "/en/news/":
// - "news.aspx": the reader (articles, article view, feed list, word panel);
// - "list.aspx": the feeds and articles as JSON; "refresh=1&key=..." starts
//   fetching the feeds;
// - "article.aspx?id=...": one article as JSON;
// - "feeds.aspx?key=...&add=ADDRESS" (or remove=, up=, down=): changes the
//   list and answers it as JSON;
// - "meaning.aspx?dic=en-tr&word=...": a word's meaning as JSON {word,
//   found, base, meaning, html};
// - "addword.aspx?key=...&dic=...&word=...": adds a word to the user's list.
// `page` is the file name, lower case.
PageReply NewsReply(const NewsContext& context, const QString& page, const Query& query);

}  // namespace wm::site
