/*
 * Answers the news reader's requests: NewsReply picks a handler by page name, serving the reader
 * page itself as HTML and the rest as JSON. Requests that change something (editing the feed list,
 * adding a word, a forced refresh) must carry the page's actionKey, which readerPage hands to the
 * script in the page data. The meaning and add-word pages work from the dictionaries alone, so
 * they are routed before the check that a feed list exists; the list, article and feed pages need
 * context.news.
 */
#include "site/news/NewsPages.h"

#include "site/PageFiles.h"
#include "site/learn/MyWords.h"
#include "site/news/FeedList.h"
#include "site/news/NewsService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace wm::site {

namespace {

constexpr int kMaxWordLength = 60;

// A missing or unknown dictionary name falls back to "en-tr", so "EN-EN " is taken as "en-en" and
// "fr-en" becomes "en-tr".
QString dictionaryOf(const Query& query)
{
    const QString dic = query.text(QStringLiteral("dic")).trimmed().toLower();
    static const QStringList kinds{"en-en", "en-tr", "tr-en"};
    return kinds.contains(dic) ? dic : QStringLiteral("en-tr");
}

QJsonArray feedsJson(const QStringList& feeds)
{
    QJsonArray list;
    for (const QString& f : feeds)
        list.append(f);
    return list;
}

PageReply readerPage(const NewsContext& context)
{
    // Checked here because NewsReply routes this page before its own context.news check; the
    // message is answered with status 200.
    if (!context.news)
        return MessagePage(QStringLiteral("News Reader"),
                           QStringLiteral("This copy of the site keeps no list of feeds (start wordmere-site with "
                                          "--data FOLDER to read news)."),
                           200);
    Page page;
    page.title = QStringLiteral("News Reader");
    page.body = PageFile(QStringLiteral("news.html"));
    page.script = PageFile(QStringLiteral("speech.js")) + PageFile(QStringLiteral("news.js"));
    page.style = PageFile(QStringLiteral("news.css"));
    page.data = QJsonObject{{QStringLiteral("key"), context.actionKey},
                            {QStringLiteral("feeds"), feedsJson(context.news->feeds())},
                            {QStringLiteral("autorefresh"), true}};
    // The policy every page has asks nothing of other sites but media files:
    // no remote script, picture, frame or style, whatever slips into an article.
    return HtmlPage(page);
}

PageReply changeFeeds(const NewsContext& context, const Query& query)
{
    // Edits a copy of the list and saves it whole; each reply reports the list as context.news
    // holds it afterwards, so a refused change still shows the current one.
    QStringList feeds = context.news->feeds();
    const auto answer = [&](bool ok, const QString& message) {
        return JsonReply(QJsonObject{{"ok", ok}, {"message", message}, {"feeds", feedsJson(context.news->feeds())}},
                         ok ? 200 : 400);
    };
    if (query.text(QStringLiteral("key")) != context.actionKey)
        return answer(false, QStringLiteral("The list was not changed: the request did not come from this page."));
    if (const auto added = query.value(QStringLiteral("add"))) {
        // CheckAddress gives the address to store, or empty when it refuses it; the duplicate
        // check compares against what it gives.
        const QString address = FeedList::CheckAddress(*added);
        if (address.isEmpty())
            return answer(false, QStringLiteral("Give the http or https address of an RSS or Atom feed."));
        if (feeds.contains(address))
            return answer(false, QStringLiteral("That feed is in the list already."));
        if (feeds.size() >= FeedList::kMaxFeeds)
            return answer(false, QStringLiteral("The list is full; remove a feed first."));
        feeds << address;
    } else {
        QString action;
        QString address;
        // When several of remove, up and down are given, the last present in that order wins, so
        // remove and down together moves the feed down.
        for (const char* a : {"remove", "up", "down"})
            if (const auto v = query.value(QString::fromLatin1(a)))
                action = QString::fromLatin1(a), address = *v;
        const qsizetype at = feeds.indexOf(address);
        if (action.isEmpty() || at < 0)
            return answer(false, QStringLiteral("That feed is not in the list."));
        // Moving the first feed up or the last one down changes nothing, yet the list is still
        // saved and reported as saved.
        if (action == QLatin1String("remove"))
            feeds.removeAt(at);
        else if (action == QLatin1String("up") && at > 0)
            feeds.move(at, at - 1);
        else if (action == QLatin1String("down") && at + 1 < feeds.size())
            feeds.move(at, at + 1);
    }
    QString why;
    if (!context.news->setFeeds(feeds, &why))
        return answer(false, QStringLiteral("The list of feeds was not saved: %1.").arg(why));
    return answer(true, QStringLiteral("The list is saved."));
}

PageReply meaningReply(const NewsContext& context, const Query& query)
{
    const QString word = query.text(QStringLiteral("word")).simplified();
    // The word is simplified first, so "  big   dog " counts as 7 characters; empty, or over 60,
    // is refused with 400.
    if (word.isEmpty() || word.size() > kMaxWordLength)
        return JsonReply(QJsonObject{{"word", word}, {"found", false}, {"html", QStringLiteral("<p>Choose one word.</p>")}},
                         400);
    const PairLookup found = LookUpPair(context.library, word, dictionaryOf(query), context.tools);
    return JsonReply(QJsonObject{
        {"word", word}, {"found", found.found}, {"base", found.base}, {"meaning", found.meaning}, {"html", found.html}});
}

PageReply addWordReply(const NewsContext& context, const Query& query)
{
    const auto answer = [](bool ok, const QString& message) {
        return JsonReply(QJsonObject{{"ok", ok}, {"message", message}}, ok ? 200 : 400);
    };
    if (query.text(QStringLiteral("key")) != context.actionKey)
        return answer(false, QStringLiteral("The word was not added: the request did not come from this page."));
    if (!context.tools.myWords)
        return answer(false, QStringLiteral("No list of words is kept here."));
    const QString word = query.text(QStringLiteral("word")).simplified();
    if (word.isEmpty() || word.size() > kMaxWordLength)
        return answer(false, QStringLiteral("Choose one word."));
    const QString dic = dictionaryOf(query);
    const PairLookup found = LookUpPair(context.library, word, dic, context.tools);
    if (!found.found)
        return answer(false, QStringLiteral("No meaning was found, so the word was not added."));
    // The sentence of the article the word was met in, kept with it.
    QString sentence = query.text(QStringLiteral("sentence")).simplified();
    // A sentence that is too long is dropped, not shortened, and the word is still added.
    if (sentence.size() > MyWords::kMaxSentence)
        sentence.clear();
    switch (context.tools.myWords->record(word, dic, found.base, found.meaning)) {
    case MyWords::Recorded::Yes:
        // The sentence is attached in a second step, by looking the new entry up again; if that
        // fails, the word stays added and the reply leaves the sentence out.
        if (!sentence.isEmpty()) {
            const auto kept = context.tools.myWords->find(word, dic);
            if (kept && context.tools.myWords->setSentence(kept->id, sentence))
                return answer(true, QStringLiteral("Added to My words with its sentence: ") + word);
        }
        return answer(true, QStringLiteral("Added to My words: ") + word);
    case MyWords::Recorded::Paused:
        return answer(false, QStringLiteral("My words is paused, so the word was not added."));
    case MyWords::Recorded::Failed:
        break;
    }
    return answer(false, QStringLiteral("My words is not available just now."));
}

}  // namespace

PageReply NewsReply(const NewsContext& context, const QString& page, const Query& query)
{
    if (page == QLatin1String("news.aspx"))
        return readerPage(context);
    if (page == QLatin1String("meaning.aspx"))
        return meaningReply(context, query);
    if (page == QLatin1String("addword.aspx"))
        return addWordReply(context, query);
    if (!context.news)
        return JsonReply(QJsonObject{{"message", QStringLiteral("No list of feeds is kept here.")}}, 404);
    if (page == QLatin1String("list.aspx")) {
        // A refresh is started only when refresh=1 and the key both match; either way the current
        // overview is returned.
        if (query.text(QStringLiteral("refresh")) == QLatin1String("1") &&
            query.text(QStringLiteral("key")) == context.actionKey)
            context.news->refresh();
        return JsonReply(context.news->overview());
    }
    if (page == QLatin1String("article.aspx")) {
        if (const auto article = context.news->article(query.text(QStringLiteral("id"))))
            return JsonReply(*article);
        return JsonReply(QJsonObject{{"message", QStringLiteral("That article is no longer in the feeds.")}}, 404);
    }
    if (page == QLatin1String("feeds.aspx"))
        return changeFeeds(context, query);
    // Any other page name gets an HTML message page, not JSON.
    return MessagePage(QStringLiteral("News Reader"), QStringLiteral("There is no such page."), 404);
}

}  // namespace wm::site
