#pragma once

#include "lexicon/DictionaryLibrary.h"
#include "lexicon/morph/Morphology.h"
#include "site/DictionaryPages.h"
#include "site/Html.h"
#include "site/TypeStems.h"
#include "site/WorkQueue.h"
#include "site/learn/AnkiReply.h"
#include "site/learn/LearnPages.h"
#include "site/learn/MyWords.h"
#include "site/news/NewsService.h"

#include "core/SiteResponder.h"

#include <QDate>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace wm::site {

// The built-in sites. One router serves both ways in:
// - the program's own scheme, where the host picks the site:
//   wordmere://home/..., wordmere://babylon/..., wordmere://catalog/...;
// - plain HTTP (wordmere-site), where the path alone picks the page:
//   "/cgi-bin/bis.fcgi" is the multilingual search, "/catalog/..." the
//   catalogue site, everything else the home site.
// Every link in the pages is relative, so each page works under both.
//
// The "Later" ways in keep the serving thread free: glosses and speech are
// made on worker threads (see WorkQueue), and a page whose dictionaries'
// tables are not made yet has them made there first. The answer comes back
// on the thread that made the router; every other page is answered at once.
// When the workers have too much to do, the answer is "busy" (503).
class SiteRouter : public wm::SiteResponder {
public:
    enum class Site { Home, Babylon, Catalog };

    // Base forms and suggestions come from the system's WordNet and Hunspell
    // files unless setMorphology() says otherwise.
    explicit SiteRouter(std::shared_ptr<DictionaryLibrary> library);
    ~SiteRouter() override;

    // Whether a request's look-up goes into the user's list (see MyWords):
    // not for a page the program shows on its own.
    enum class LookUp { Recorded, NotRecorded };

    SiteReply respond(const QUrl& url) override;
    SiteReply respondUnasked(const QUrl& url) override;
    // A request of the custom scheme, with its status.
    PageReply serveSchemeUrl(const QUrl& url, LookUp lookUp = LookUp::Recorded);
    // Who sends an HTTP request: the site's own pages (or the user at the
    // browser's address bar, or a program), or a page of another site.
    enum class Caller { Own, Foreign };
    // An HTTP request target ("/path?query"). Another site's page changes
    // nothing: its requests that carry the pages' key are refused, and its
    // look-ups are answered but not recorded.
    PageReply serveHttpTarget(const QString& target, Caller caller = Caller::Own);
    PageReply serve(Site site, const QString& path, const QString& rawQuery, LookUp lookUp = LookUp::Recorded);

    // The same answers, given to `done` later when they take long (see above).
    using PageDone = std::function<void(PageReply)>;
    void respondLater(const QUrl& url, Asked asked, const Done& done) override;
    void serveSchemeUrlLater(const QUrl& url, LookUp lookUp, PageDone done);
    void serveHttpTargetLater(const QString& target, Caller caller, PageDone done);
    void serveLater(Site site, const QString& path, const QString& rawQuery, LookUp lookUp, PageDone done);
    // The workers (tests hold their work back through its gate).
    WorkQueue& work() { return *work_; }
    // Replaces the workers with `threads` of them and room for `waiting` jobs.
    // Only while no work is under way.
    void setWork(int threads, int waiting) { work_ = std::make_unique<WorkQueue>(threads, waiting); }

    // The date the daily pages use (today unless a test says otherwise).
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

    DictionaryLibrary& library() { return *library_; }

    void setMorphology(std::shared_ptr<Morphology> morphology);
    // Reads the dictionary types' cut-down stem lists that are made (see
    // TypeStems), so that the first look-up of each type finds them read.
    // Safe on another thread while pages are served.
    void readStemLists();
    Morphology* morphology() const { return morphology_.get(); }
    // The user's list of looked-up words (none: look-ups are not recorded).
    void setMyWords(std::shared_ptr<MyWords> myWords) { myWords_ = std::move(myWords); }
    MyWords* myWords() const { return myWords_.get(); }
    // The news reader's feeds and their copies (none: the news page says
    // that no feeds are kept).
    void setNews(std::shared_ptr<NewsService> news) { news_ = std::move(news); }
    NewsService* news() const { return news_.get(); }
    // What speaks the flash cards' "Listen" (none: the page says speech is
    // not available).
    void setSpeaker(Speaker speaker) { speaker_ = std::move(speaker); }
    // Where "Send to Anki" finds AnkiConnect for this run (wordmere-site
    // --anki-connect), over the user's setting; and how long it is waited for.
    void setAnkiConnect(QString address) { ankiAddress_ = std::move(address); }
    void setAnkiTimeout(std::chrono::milliseconds timeout) { ankiTimeout_ = timeout; }
    // The key the pages put in their changing links (random per router).
    const QString& actionKey() const { return actionKey_; }

private:
    // Where a request goes, or its answer when that is known at once.
    struct Target {
        Site site = Site::Home;
        QString path, query;
        LookUp lookUp = LookUp::Recorded;
        std::optional<PageReply> answer;
    };
    static Target SchemeTarget(const QUrl& url, LookUp lookUp);
    static Target HttpTarget(const QString& target, Caller caller);
    void serveTargetLater(Target target, PageDone done);
    // The language pairs whose tables a page reads and that are not made yet.
    std::vector<std::pair<QString, QString>> unmadeTables(Site site, const QString& path, const Query& query) const;
    PageReply serveHome(const QString& path, const QString& rawQuery, LookUp lookUp);
    PageReply serveCatalog(const QString& path);

    LearnContext learnContext();
    // "Send to Anki" and the export for Anki's import, which wait for Anki
    // and speech: answered on a worker.
    std::function<PageReply()> ankiWork(const QString& path, const Query& query) const;
    // The look-up pages' tools; the user's list only for recorded look-ups.
    LookupTools lookUpTools(LookUp lookUp) const;

    std::shared_ptr<DictionaryLibrary> library_;
    std::function<QDate()> today_;
    std::shared_ptr<Morphology> morphology_;
    // The look-ups' cut-down stem lists, for morphology_.
    std::unique_ptr<TypeStems> stems_;
    std::shared_ptr<MyWords> myWords_;
    std::shared_ptr<NewsService> news_;
    Speaker speaker_;
    QString ankiAddress_;
    std::chrono::milliseconds ankiTimeout_{5000};
    QString actionKey_;
    // Lives in the router's thread: the workers' answers come back through it.
    std::unique_ptr<QObject> home_;
    // Last: gone first, waiting for the work under way.
    std::unique_ptr<WorkQueue> work_;
};

}  // namespace wm::site
