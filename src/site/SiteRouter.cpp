/*
 * Routes every request for the built-in sites to a page builder. SchemeTarget and HttpTarget turn
 * a scheme address or an HTTP target into a Target: a site, a path, the raw query and whether
 * look-ups are recorded, or an answer ready at once. serve() dispatches on the site to the Babylon
 * search, the catalogue or serveHome's path table. serveLater() first checks whether the request
 * needs slow work (a gloss, speech, Anki, or dictionary tables not yet made). If so, it posts a
 * job to work_, and the result comes back to the router's thread through home_ before `done` is
 * called.
 */
#include "site/SiteRouter.h"

#include "site/DictionariesPage.h"
#include "site/DictionaryPages.h"
#include "site/InfoPages.h"
#include "site/Languages.h"
#include "site/ToolPages.h"
#include "site/learn/ProgressPage.h"
#include "site/news/NewsPages.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace wm::site {

namespace {

// Paths compare without regard to case, as the site's addresses come in
// both spellings ("/en/RSS-reader/" and "/en/rss-reader/").
QString NormalPath(QString path)
{
    // One pass of replace() turns "///" into "//", so the loop runs until no double slash is left;
    // an empty path becomes the root.
    if (path.isEmpty())
        path = QStringLiteral("/");
    while (path.contains(QStringLiteral("//")))
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return path.toLower();
}

// These are lowercase because they are compared with NormalPath's output. serveLater and serveHome
// both use them, so a gloss or Anki address is matched the same way on both paths.
const QLatin1String kGlossPath("/en/dictionary/gloss.aspx");
const QLatin1String kSayPath("/en/games/flashcards/say.aspx");
const QLatin1String kAnkiPath("/en/dictionary/anki.aspx");
const QLatin1String kAnkiExportPath("/en/dictionary/ankiexport.aspx");

// The answer when the workers have too much to do. The translator reads its
// gloss as JSON; other pages show the message.
PageReply BusyReply(bool json)
{
    const QString text = QStringLiteral("Wordmere is busy with other requests. Try again in a moment.");
    if (!json)
        return MessagePage(QStringLiteral("Busy"), text, 503);
    // The gloss reply carries the message as its text, and its status is then raised to 503 to
    // match the HTML page.
    PageReply reply = GlossReplyText(text);
    reply.status = 503;
    return reply;
}

}  // namespace

SiteRouter::SiteRouter(std::shared_ptr<DictionaryLibrary> library)
    : library_(std::move(library)), today_([] { return QDate::currentDate(); }), morphology_(std::make_shared<Morphology>()),
      stems_(std::make_unique<TypeStems>(*library_, *morphology_)), home_(std::make_unique<QObject>()),
      work_(std::make_unique<WorkQueue>())
{
    // The key is four random 32-bit words, each written as eight hex digits padded with zeros
    // (0x1a gives "0000001a"), so it is always 32 characters long.
    quint32 key[4];
    QRandomGenerator::system()->fillRange(key);
    for (quint32 part : key)
        actionKey_ += QString::number(part, 16).rightJustified(8, u'0');
}

// Resetting here runs before any member is destroyed. Jobs still queued capture `this` and `home`,
// and they finish while both still exist.
SiteRouter::~SiteRouter()
{
    // The work under way ends before what it reads goes.
    work_.reset();
}

void SiteRouter::setMorphology(std::shared_ptr<Morphology> morphology)
{
    morphology_ = std::move(morphology);
    // The stem lists are built from the morphology, so each new one gets new lists. A null
    // morphology leaves stems_ null too.
    stems_ = morphology_ ? std::make_unique<TypeStems>(*library_, *morphology_) : nullptr;
}

void SiteRouter::readStemLists()
{
    // Does nothing when there is no morphology, and so no stems.
    if (stems_)
        stems_->readLists();
}

LookupTools SiteRouter::lookUpTools(LookUp lookUp) const
{
    return LookupTools{morphology_.get(), lookUp == LookUp::Recorded ? myWords_.get() : nullptr, stems_.get()};
}

LearnContext SiteRouter::learnContext()
{
    // today_ is called on each request, so a date set by setToday applies from the next page on.
    return LearnContext{*library_, myWords_.get(), actionKey_, today_(), ankiAddress_};
}

std::function<PageReply()> SiteRouter::ankiWork(const QString& path, const Query& query) const
{
    // The list is held by the work, so it outlives a router that goes first.
    return [myWords = myWords_, key = actionKey_, speaker = speaker_, address = ankiAddress_, timeout = ankiTimeout_,
            exporting = path == kAnkiExportPath, query] {
        const AnkiContext context{myWords.get(), key, speaker, address, timeout};
        if (!exporting)
            return AnkiReply(context, query);
        // Beside the words: the site's data folder, or the program's.
        const QString folder =
            myWords ? QFileInfo(myWords->path()).absoluteDir().filePath(QStringLiteral("anki")) : QString();
        return AnkiExportReply(context, query, folder);
    };
}

SiteReply SiteRouter::respond(const QUrl& url)
{
    // Served at once with recording on; the status is dropped and only the type and body reach the
    // responder.
    PageReply page = serveSchemeUrl(url);
    return SiteReply{page.mimeType, page.body};
}

SiteReply SiteRouter::respondUnasked(const QUrl& url)
{
    // The same answer, but the look-up stays out of the user's list.
    PageReply page = serveSchemeUrl(url, LookUp::NotRecorded);
    return SiteReply{page.mimeType, page.body};
}

SiteRouter::Target SiteRouter::SchemeTarget(const QUrl& url, LookUp lookUp)
{
    // The host is lowercased before it picks the site. An unknown host gets its not-found page
    // here, and serve is never reached. The path is decoded, while the query stays encoded for
    // Query to decode.
    const QString host = url.host().toLower();
    Target out;
    out.path = url.path(QUrl::FullyDecoded);
    out.query = url.query(QUrl::FullyEncoded);
    out.lookUp = lookUp;
    if (host == QLatin1String("babylon"))
        out.site = Site::Babylon;
    else if (host == QLatin1String("catalog"))
        out.site = Site::Catalog;
    else if (host == QLatin1String("home"))
        out.site = Site::Home;
    else
        out.answer = NotFoundPage(url.toDisplayString());
    return out;
}

SiteRouter::Target SiteRouter::HttpTarget(const QString& target, Caller caller)
{
    // The target is split at the first "?". Only the path is percent-decoded here; the query stays
    // raw for Query.
    const qsizetype q = target.indexOf(u'?');
    const QString rawPath = q < 0 ? target : target.left(q);
    Target out;
    out.query = q < 0 ? QString() : target.mid(q + 1);
    const QString path = QUrl::fromPercentEncoding(rawPath.toUtf8());
    const QString lower = NormalPath(path);
    // Every changing request carries the key.
    if (caller == Caller::Foreign && Query(out.query).value(QStringLiteral("key"))) {
        out.answer = MessagePage(QStringLiteral("Refused"),
                                 QStringLiteral("Another web site asked for this change; it was refused. Open the page "
                                                "here and repeat."),
                                 403);
        return out;
    }
    // A foreign page's look-ups are answered but not recorded.
    out.lookUp = caller == Caller::Own ? LookUp::Recorded : LookUp::NotRecorded;
    // The eight characters of "/catalog" are cut from the decoded path:
    // "/catalog/listproducts.aspx" gives "/listproducts.aspx". A bare "/catalog" gives "", which
    // NormalPath later treats as "/".
    if (lower == QLatin1String("/catalog") || lower.startsWith(QLatin1String("/catalog/"))) {
        out.site = Site::Catalog;
        out.path = path.mid(8);
    } else {
        // The path is kept whole, because serve matches the Babylon page as "/cgi-bin/bis.fcgi".
        out.site = lower.startsWith(QLatin1String("/cgi-bin/")) ? Site::Babylon : Site::Home;
        out.path = path;
    }
    return out;
}

PageReply SiteRouter::serveSchemeUrl(const QUrl& url, LookUp lookUp)
{
    const Target t = SchemeTarget(url, lookUp);
    // The scheme path is always synchronous: even slow pages are made on the calling thread.
    return t.answer ? *t.answer : serve(t.site, t.path, t.query, t.lookUp);
}

PageReply SiteRouter::serveHttpTarget(const QString& target, Caller caller)
{
    const Target t = HttpTarget(target, caller);
    return t.answer ? *t.answer : serve(t.site, t.path, t.query, t.lookUp);
}

void SiteRouter::respondLater(const QUrl& url, Asked asked, const Done& done)
{
    // An unasked request maps to an unrecorded look-up. The callback keeps only the type and body
    // of the page.
    serveSchemeUrlLater(url, asked == Asked::Unasked ? LookUp::NotRecorded : LookUp::Recorded,
                        [done](const PageReply& page) {
                            done(SiteReply{page.mimeType, page.body});
                        });
}

void SiteRouter::serveSchemeUrlLater(const QUrl& url, LookUp lookUp, PageDone done)
{
    serveTargetLater(SchemeTarget(url, lookUp), std::move(done));
}

void SiteRouter::serveHttpTargetLater(const QString& target, Caller caller, PageDone done)
{
    serveTargetLater(HttpTarget(target, caller), std::move(done));
}

void SiteRouter::serveTargetLater(Target target, PageDone done)
{
    // An answer known at once is handed to `done` right away on the calling thread, and no worker
    // is used.
    if (target.answer)
        done(std::move(*target.answer));
    else
        serveLater(target.site, target.path, target.query, target.lookUp, std::move(done));
}

std::vector<std::pair<QString, QString>> SiteRouter::unmadeTables(Site site, const QString& path, const Query& query) const
{
    // Works out the language pairs a page will read. Babylon takes them from "uil" and "tl" when
    // both name known languages. The home dictionary pages take them from "dic", where "tr-tr"
    // also reads the Turkish-English tables. The daily and game pages always read English-Turkish.
    const QString english = QStringLiteral("eng"), turkish = QStringLiteral("tur");
    std::vector<std::pair<QString, QString>> pairs;
    if (site == Site::Babylon) {
        const Language* from = FindLanguage(query.text(QStringLiteral("uil")).trimmed());
        const Language* to = FindLanguage(query.text(QStringLiteral("tl")).trimmed());
        if (from && to)
            pairs.emplace_back(from->iso3, to->iso3);
    } else if (site == Site::Home) {
        if (path == QLatin1String("/en/dictionary/popupdic.aspx") ||
            path == QLatin1String("/en/dictionary/dictionary.aspx")) {
            const QString dic = query.text(QStringLiteral("dic")).trimmed().toLower();
            if (dic == QLatin1String("en-en"))
                pairs.emplace_back(english, english);
            else if (dic == QLatin1String("en-tr"))
                pairs.emplace_back(english, turkish);
            else if (dic == QLatin1String("tr-en") || dic == QLatin1String("tr-tr"))
                pairs.emplace_back(turkish, english);
        } else if (path == QLatin1String("/en/dictionary/wordofthedayscript.aspx") ||
                   path == QLatin1String("/en/games/games.aspx") ||
                   path == QLatin1String("/en/games/awwg/popup_highscore.aspx")) {
            pairs.emplace_back(english, turkish);
        }
    }
    // Pairs whose tables are ready are dropped. With "dic=en-tr" and eng→tur already made the list
    // is empty, and the page is served at once.
    std::erase_if(pairs, [this](const auto& pair) { return library_->ready(pair.first, pair.second); });
    return pairs;
}

void SiteRouter::serveLater(Site site, const QString& path, const QString& rawQuery, LookUp lookUp, PageDone done)
{
    // `p` is used only to choose the work. The raw path is passed on, and serve normalizes it
    // again.
    const QString p = NormalPath(path);
    const Query query(rawQuery);
    // What a worker makes: the whole answer, or only the tables the page reads.
    std::function<PageReply()> answer;
    std::vector<std::pair<QString, QString>> tables;
    // Gloss, speech and Anki always go to a worker. Any other page goes there only when it has
    // tables still to make.
    if (site == Site::Home && p == kGlossPath)
        answer = [library = library_, morphology = morphology_, query] {
            return GlossReply(*library, query, morphology.get());
        };
    else if (site == Site::Home && p == kSayPath)
        answer = [speaker = speaker_, query] { return SayReply(speaker, query); };
    else if (site == Site::Home && (p == kAnkiPath || p == kAnkiExportPath))
        answer = ankiWork(p, query);
    else
        tables = unmadeTables(site, p, query);
    // Nothing slow is needed, so the page is made now on this thread.
    if (!answer && tables.empty()) {
        done(serve(site, path, rawQuery, lookUp));
        return;
    }
    QObject* home = home_.get();
    auto job = [this, home, answer = std::move(answer), tables = std::move(tables), library = library_, site, path, rawQuery,
                lookUp, done]() mutable {
        std::optional<PageReply> page;
        // With `answer`, the worker makes the whole page. Otherwise it only prepares the tables,
        // and the page is then made by serve() back on the router's thread, where it finds them
        // ready.
        if (answer)
            page = answer();
        else
            for (const auto& [from, to] : tables)
                library->prepare(from, to);
        // Back on the router's thread. The router waits for its workers
        // before it goes, so `home` is still there.
        QMetaObject::invokeMethod(
            home,
            [this, page = std::move(page), site, path, rawQuery, lookUp, done = std::move(done)]() mutable {
                done(page ? std::move(*page) : serve(site, path, rawQuery, lookUp));
            },
            Qt::QueuedConnection);
    };
    // post() refuses when the queue has no room. The request is then answered 503 at once, as JSON
    // only for the gloss.
    if (!work_->post(std::move(job)))
        done(BusyReply(p == kGlossPath));
}

PageReply SiteRouter::serve(Site site, const QString& path, const QString& rawQuery, LookUp lookUp)
{
    // Babylon answers only its one search page. The home site leaves the switch and goes to
    // serveHome.
    switch (site) {
    case Site::Babylon:
        if (NormalPath(path) == QLatin1String("/cgi-bin/bis.fcgi"))
            return BabylonPage(*library_, Query(rawQuery), lookUpTools(lookUp));
        return NotFoundPage(path);
    case Site::Catalog:
        return serveCatalog(path);
    case Site::Home:
        break;
    }
    return serveHome(path, rawQuery, lookUp);
}

PageReply SiteRouter::serveCatalog(const QString& path)
{
    const QString p = NormalPath(path);
    // Both the catalogue's root and its product list give the same offline notice; every other
    // catalogue path is not found.
    if (p == QLatin1String("/") || p == QLatin1String("/listproducts.aspx"))
        return OfflinePage(QStringLiteral("Education and language software"),
                           QStringLiteral("The catalogue of education and language software is an online page. "
                                          "Everything Wordmere needs for learning is already in this program: the "
                                          "dictionaries, the translator, text to speech and the vocabulary tools."));
    return NotFoundPage(path);
}

PageReply SiteRouter::serveHome(const QString& path, const QString& rawQuery, LookUp lookUp)
{
    const QString p = NormalPath(path);
    const Query query(rawQuery);
    // The lowered path is checked against each page in turn. The first match answers, and the
    // not-found page at the end shows the path as it was asked.
    if (p == QLatin1String("/") || p == QLatin1String("/index.html") || p == QLatin1String("/default.aspx"))
        return HomeIndexPage();
    if (p == QLatin1String("/en/dictionary/searchbox.aspx"))
        return SearchBoxPage();
    if (p == QLatin1String("/en/dictionary/popupdic.aspx") || p == QLatin1String("/en/dictionary/dictionary.aspx"))
        return ResultPage(*library_, query, lookUpTools(lookUp));
    if (p == QLatin1String("/en/dictionary/mywords.aspx"))
        return MyWordsPage(learnContext(), query);
    if (p == QLatin1String("/en/dictionary/dictionaries.aspx"))
        return DictionariesPage(*library_, query, actionKey_);
    if (p == QLatin1String("/en/dictionary/progress.aspx"))
        return ProgressPage(learnContext(), query);
    // On the synchronous path the Anki work runs on the calling thread, which waits for Anki and
    // speech up to the timeout.
    if (p == kAnkiPath || p == kAnkiExportPath)
        return ankiWork(p, query)();
    if (p == QLatin1String("/en/dictionary/translator.aspx"))
        return TranslatorPage();
    if (p == QLatin1String("/en/dictionary/gloss.aspx"))
        return GlossReply(*library_, query, morphology_.get());
    if (p == QLatin1String("/en/dictionary/wordofthedayscript.aspx"))
        return WordsOfTheDayPage(*library_, query, today_(), myWords_.get());
    if (p == QLatin1String("/about/voa.htm"))
        return VersionPage();
    if (p == QLatin1String("/en/games/flashcards/flashcards.aspx"))
        return FlashCardsPage(learnContext(), query);
    if (p == QLatin1String("/en/games/flashcards/say.aspx"))
        return SayReply(speaker_, query);
    if (p == QLatin1String("/en/games/games.aspx") || p == QLatin1String("/en/games/awwg/popup_highscore.aspx"))
        return WordGamePage(*library_, myWords_.get());
    if (p == QLatin1String("/en/products/wordmere/wordmere.aspx"))
        return HelpPage();
    if (p == QLatin1String("/en/dictionary468x60.html"))
        return BannerPage(today_());
    // Matches "/en/news/" followed by one name with no further slash; mid(9) drops those nine
    // characters, so "/en/news/news.aspx" passes "news.aspx". News look-ups are always built with
    // recording tools.
    if (p.startsWith(QLatin1String("/en/news/")) && !p.mid(9).contains(u'/'))
        return NewsReply(NewsContext{news_.get(), *library_, lookUpTools(LookUp::Recorded), actionKey_}, p.mid(9), query);
    // The reader's old address forwards at once to ../news/news.aspx through a meta refresh, with
    // a link for when the refresh does not run.
    if (p == QLatin1String("/en/rss-reader/default.aspx"))
        return HtmlPage(QStringLiteral("News Reader"),
                        QStringLiteral("<p id=\"moved\">The news reader is at <a href=\"../news/news.aspx\">"
                                       "News Reader</a>.</p>"),
                        {}, 200, QStringLiteral("<meta http-equiv=\"refresh\" content=\"0; url=../news/news.aspx\">"));
    if (p == QLatin1String("/en/video/videolessons.aspx"))
        return OfflinePage(QStringLiteral("Video Lessons"),
                           QStringLiteral("Video lessons are streamed from the internet and are not part of the "
                                          "offline site. The text-to-speech window reads any English text aloud "
                                          "for listening practice."));
    if (p == QLatin1String("/en/vocabulary/esl-gre-gmat-toefl-uds-kpds-ielts-vocabulary.aspx"))
        return OfflinePage(QStringLiteral("Most Common English Words"),
                           QStringLiteral("The exam word lists are not part of the offline site. Words of the Day, "
                                          "FlashCards and the Word Game draw their words from the installed "
                                          "English–Turkish dictionary."));
    if (p == QLatin1String("/en/products/wordmerepro/wordmerepro.aspx"))
        return OfflinePage(QStringLiteral("Wordmere"),
                           QStringLiteral("This copy of Wordmere includes every feature; there is nothing more to "
                                          "buy or download."));
    if (p == QLatin1String("/en/affiliates/att_natural_voices/att_natural_voices.aspx"))
        return OfflinePage(QStringLiteral("Voices"),
                           QStringLiteral("More voices come from the speech engine installed on this computer. "
                                          "Install further voices with your system's package manager; the speech "
                                          "settings panel lists every voice it finds."));
    return NotFoundPage(path);
}

}  // namespace wm::site
