// wordmere-site: serves the built-in site over HTTP on 127.0.0.1, for tests
// and for any browser.
//
//   wordmere-site --port N [--dicts FOLDER]... [--data FOLDER] [--anki-connect URL]
//
// With --data, the words looked up through the site's result pages are kept
// in FOLDER/mywords.sqlite (created when missing), as the program keeps them
// beside its settings: the "My words" page, the flash cards and the word
// lists work on that list. Without it nothing is recorded. The news reader's
// feeds are FOLDER/feeds.txt too, and their copies are kept in
// FOLDER/news-cache/; without --data the news page has no feeds.
// --anki-connect gives the address of Anki's AnkiConnect add-on for this run
// ("Send to Anki" on the My words page; an http address on this computer),
// over the one kept with the words (http://127.0.0.1:8765 unless changed).
//
// Home-site pages are at http://127.0.0.1:N/en/..., the multilingual search at
// http://127.0.0.1:N/cgi-bin/bis.fcgi?..., the catalogue site under
// http://127.0.0.1:N/catalog/. With --port 0 a free port is chosen. The first
// line written to standard output is the address to open, with the run's
// token:
//
//   Wordmere site: http://127.0.0.1:N/?token=T
//
// Only a browser that opened it (and so holds the token's cookie) is served;
// other local users and other web sites are not.

#include "core/ProgramInfo.h"
#include "lexicon/DictionaryLibrary.h"
#include "site/DictionaryWarmUp.h"
#include "site/HttpAccess.h"
#include "site/HttpServer.h"
#include "site/SiteRouter.h"
#include "site/learn/AnkiConnect.h"
#include "site/learn/MyWords.h"
#include "site/news/FeedList.h"
#include "site/news/NewsService.h"
#include "site/speech/WaveSpeech.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    const int answered =
        wm::AnswerInfoOptions(argc, argv, "wordmere-site",
                              "Usage: wordmere-site --port N [--dicts FOLDER]... [--data FOLDER] [--anki-connect URL]\n"
                              "\n"
                              "Serves Wordmere's built-in site over HTTP on 127.0.0.1 (port 0: a free one).\n"
                              "--dicts adds a folder of dictd dictionaries before /usr/share/dictd.\n"
                              "--data keeps the user's words and news feeds in FOLDER.\n"
                              "--anki-connect sends \"Send to Anki\" notes to the AnkiConnect add-on at URL\n"
                              "  (an http address on this computer; default http://127.0.0.1:8765).\n"
                              "\n"
                              "The first line printed is the address to open, with a token made for this run:\n"
                              "  Wordmere site: http://127.0.0.1:N/?token=T\n"
                              "Requests without the token (or the cookie it leaves) are refused.\n");
    if (answered >= 0)
        return answered;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int port = -1;
    QStringList folders;
    QString data;
    QString ankiConnect;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--port") && i + 1 < args.size()) {
            bool ok = false;
            port = args[++i].toInt(&ok);
            if (!ok || port < 0 || port > 65535)
                port = -2;
        } else if (args[i] == QLatin1String("--dicts") && i + 1 < args.size()) {
            folders << args[++i];
        } else if (args[i] == QLatin1String("--data") && i + 1 < args.size() && !args[i + 1].isEmpty()) {
            data = args[++i];
        } else if (args[i] == QLatin1String("--anki-connect") && i + 1 < args.size()) {
            ankiConnect = args[++i].trimmed();
            QString why;
            if (!wm::site::AnkiConnect::CheckAddress(ankiConnect, &why)) {
                std::fprintf(stderr, "wordmere-site: %s\n", qPrintable(why));
                return 2;
            }
        } else {
            port = -2;
            break;
        }
    }
    if (port < 0) {
        std::fprintf(stderr, "usage: wordmere-site --port N [--dicts FOLDER]... [--data FOLDER] [--anki-connect URL]\n");
        return 2;
    }
    // The data folder's own dictionaries first, and the choices made about
    // them kept beside its other files.
    if (!data.isEmpty())
        folders << QDir(data).filePath(QStringLiteral("dicts"));
    folders << wm::site::DictionaryLibrary::DefaultFolders();
    const QString cacheFolder = wm::site::DictionaryLibrary::DefaultCacheFolder();
    const QString choices = data.isEmpty() ? wm::site::DictionaryLibrary::DefaultChoicesPath()
                                           : QDir(data).filePath(QStringLiteral("dictionaries.json"));
    wm::site::SiteRouter router(std::make_shared<wm::site::DictionaryLibrary>(folders, cacheFolder, choices));
    router.setSpeaker(wm::site::SpeakToWave);
    router.setAnkiConnect(ankiConnect);
    if (!data.isEmpty()) {
        auto myWords = std::make_shared<wm::site::MyWords>(wm::site::MyWords::PathIn(data));
        // A file that cannot be used is reported here and on the pages;
        // the site serves look-ups all the same.
        if (!myWords->open())
            std::fprintf(stderr, "wordmere-site: my words are not recorded: %s\n", qPrintable(myWords->problem()));
        router.setMyWords(std::move(myWords));
        router.setNews(
            std::make_shared<wm::site::NewsService>(wm::site::FeedList::PathIn(data), data + QStringLiteral("/news-cache")));
    }
    wm::site::HttpServer server(router, wm::site::MakeAccessToken());
    if (!server.listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "wordmere-site: cannot listen on 127.0.0.1:%d: %s\n", port, qPrintable(server.errorString()));
        return 1;
    }
    std::printf("Wordmere site: %s\n", server.address().constData());
    std::fflush(stdout);
    // The dictionaries' tables, built on disk in the background a little
    // after the start, for the look-ups that have not come yet.
    wm::site::DictionaryWarmUp warmUp(folders, cacheFolder);
    warmUp.setAfterwards([&router] { router.readStemLists(); });
    QTimer::singleShot(3000, &app, [&warmUp] { warmUp.start(); });
    return app.exec();
}
