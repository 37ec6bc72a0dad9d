// Every file the program writes, written where there is no room for it: a
// child process writes under a file size limit far smaller than the new
// file (RLIMIT_FSIZE, with SIGXFSZ ignored so that the write fails with
// EFBIG as a full disk fails with ENOSPC). Each writer must say it failed,
// and the file that was there must be exactly as it was, with no temporary
// left beside it.
#include "core/IniFile.h"
#include "lexicon/DictionaryLibrary.h"
#include "lexicon/dictd/CacheFile.h"
#include "lexicon/morph/HunspellDictionary.h"
#include "platform/espeak/WaveFileWriter.h"
#include "site/SiteRouter.h"
#include "site/TypeStems.h"
#include "site/news/FeedList.h"
#include "site/news/NewsCache.h"
#include "site/news/NewsService.h"

#include "DictdFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wm::site;

namespace {

// Each writer below makes a file far larger than this: 4096 or 8192 bytes of filler, or a list of
// twenty feed addresses. So every one of them is cut off. The old files are planted by the parent,
// which has no limit.
constexpr rlim_t kRoom = 16;  // bytes a file may grow to in the child

// What a writer answered: whether it wrote, and the reason it gave when
// it gives one.
struct Answer {
    // Read back from the child's one-byte flag, so a child that never answers cannot leave it true
    // by default.
    bool ok = false;
    QString error;
};

// Runs `write` in a child process that may not write more than kRoom bytes
// into any file.
Answer WriteWithoutRoom(const std::function<Answer()>& write)
{
    // [0] is the read end, kept by the parent; [1] is the write end, kept by the child.
    int channel[2];
    if (::pipe(channel) != 0)
        return {true, QStringLiteral("no pipe")};
    // Limits and signal dispositions are per process, so the parent and the later "with room"
    // write keep full room.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Without this, the first oversized write would kill the child. The parent would then read
        // nothing and report the no-answer case instead of the writer's result.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both kRoom, so nothing the writer does in the child can raise
        // them again.
        const rlimit room{kRoom, kRoom};
        ::setrlimit(RLIMIT_FSIZE, &room);
        // Runs on the child's copy of the fixture. Only what reaches the disk is visible to the
        // parent afterwards.
        const Answer answer = write();
        // Wire format is one flag byte and then the UTF-8 reason. For example, a failure with
        // reason "disk full" is sent as "0disk full".
        const QByteArray out = (answer.ok ? "1" : "0") + answer.error.toUtf8();
        (void)!::write(channel[1], out.constData(), std::size_t(out.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray got;
    char buffer[4096];
    // End of file comes only when every write end is closed. The parent closed its own copy just
    // above, so the loop ends once the child exits; without that close it would block forever.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        got.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Same convention as the pipe failure: a child that died before writing its answer counts as
    // "written", so the test fails and shows the wait status.
    if (got.isEmpty())
        return {true, QStringLiteral("the child ended without an answer (status %1)").arg(status)};
    // Anything not starting with '1' is a failure. The rest is the reason, possibly empty.
    return {got.startsWith('1'), QString::fromUtf8(got.mid(1))};
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    // A missing file reads as "(missing)", never as empty bytes, so a deleted target can never
    // equal the old contents it should still hold.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void Put(const QString& path, const QByteArray& bytes)
{
    // Targets such as data/news may not exist yet, so their folders are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A fatal assertion in this void helper ends only Put. The calling test goes on with the
    // failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A Hunspell affix file with numeric flags. Flag 1 is a suffix adding "lar" to the bare stem.
const QByteArray kAffixes = "SET UTF-8\nFLAG num\nSFX 1 Y 1\nSFX 1 0 lar .\n";
// The .dic file starts with its word count, five, matching the five entries that follow. Only
// "gitti" carries no flag.
const QByteArray kWords = "5\nkitap/1\nmasa/1\ngitti\nkalem/1\ndeniz/1\n";

class FullDiskTest : public DictdFolderTest {
public:
    using DictdFolderTest::cache;
    using DictdFolderTest::dicts;
    QString hunspell() const { return dir.filePath(QStringLiteral("hunspell")); }
    QString data() const { return dir.filePath(QStringLiteral("data")); }

protected:
    // Besides the base folder's dictd files, puts a four-article Turkish–English dictionary and
    // the Hunspell pair beside it. "masa" is in the Hunspell list but has no article.
    void putDictionaries(const QString& folder) override
    {
        PutPlainDictionary(folder, QStringLiteral("freedict-tur-eng"),
                           {{"deniz", "deniz <n>\nsea\n"},
                            {"gitti", "gitti <v>\nwent\n"},
                            {"kalem", "kalem <n>\npen\n"},
                            {"kitap", "kitap <n>\nbook\n"}});
        // Named so that the stem writer's ForLanguage("tur") lookup can find them. If it does not,
        // the stem list target is empty and the loop stops at its isEmpty assertion.
        Put(hunspell() + QStringLiteral("/tr_TR.aff"), kAffixes);
        Put(hunspell() + QStringLiteral("/tr_TR.dic"), kWords);
    }
};

// One writer: the file it replaces, what was in it, and the write.
struct Writer {
    const char* name;
    // Worked out from the fixture in the parent, so every run of the writer aims at the same path.
    std::function<QString(FullDiskTest&)> target;
    // Planted before each write. It must differ from what a successful write leaves, or the
    // closing check that the file changed would fail.
    QByteArray old;
    std::function<Answer(FullDiskTest&, const QString& target)> write;
    // Whether the writer gives its reason (those that answer only true or
    // false report to a caller that has its own words).
    bool givesReason;
};

TEST_F(FullDiskTest, EveryWriterReportsTheFailureAndKeepsTheOldFileWhole)
{
    // Twenty addresses of about thirty bytes each, far past kRoom.
    const QStringList manyFeeds = [] {
        QStringList feeds;
        for (int i = 0; i < 20; ++i)
            feeds << QStringLiteral("https://example.org/feed-%1.rss").arg(i);
        return feeds;
    }();
    const QString feedAddress = QStringLiteral("https://example.org/news.rss");
    // The lambdas capture manyFeeds and feedAddress by reference. Both outlive the array, since
    // all three are locals of this test.
    const Writer writers[] = {
        {"feed list", [](FullDiskTest& t) { return FeedList::PathIn(t.data()); },
         "# old list\nhttps://example.org/old.rss\n",
         [&](FullDiskTest&, const QString& target) {
             Answer a;
             a.ok = FeedList(target).save(manyFeeds, &a.error);
             return a;
         },
         true},
        {"feed list through the news page", [](FullDiskTest& t) { return FeedList::PathIn(t.data()); },
         "https://example.org/old.rss\n",
         [](FullDiskTest& t, const QString& target) {
             // The router and news service are built inside each call, so the child has its own
             // and nothing from an earlier run is reused.
             SiteRouter router(std::make_shared<DictionaryLibrary>(QStringList{t.dicts()}));
             router.setNews(std::make_shared<NewsService>(target, t.data() + QStringLiteral("/news-cache")));
             const PageReply reply = router.serveSchemeUrl(
                 QUrl(QStringLiteral("wordmere://home/en/news/feeds.aspx?add=https%3A%2F%2Fexample.org%2Fnew.rss&key=") +
                      router.actionKey()));
             const QJsonObject json = QJsonDocument::fromJson(reply.body).object();
             // A reply without "ok" counts as success, so only an explicit false together with a
             // status other than 200 is read as a reported failure.
             return Answer{json.value(QStringLiteral("ok")).toBool(true) || reply.status == 200,
                           json.value(QStringLiteral("message")).toString()};
         },
         true},
        {"news copy", [&](FullDiskTest& t) { return NewsCache(t.data() + QStringLiteral("/news")).fileFor(feedAddress); },
         "{\"old\":true}",
         [&](FullDiskTest& t, const QString&) {
             // store answers only true or false, so no reason is expected.
             return Answer{NewsCache(t.data() + QStringLiteral("/news")).store(feedAddress, QByteArray(4096, 'n')), {}};
         },
         false},
        {"dictionary cache file", [](FullDiskTest& t) { return t.cache() + QStringLiteral("/index.cache"); },
         "an older cache file",
         [](FullDiskTest&, const QString& target) {
             return Answer{CacheFile::Write(target, CacheFile::Kind::Index, "identity", {QByteArray(4096, 'c')}), {}};
         },
         false},
        {"stem list",
         [](FullDiskTest& t) {
             // Builds its own library and Hunspell dictionary, as the write below does on each
             // call.
             DictionaryLibrary library({t.dicts()}, t.cache());
             const auto full = HunspellDictionary::ForLanguage(QStringLiteral("tur"), {t.hunspell()});
             return full ? TypeStemsPath(library, QStringLiteral("tr-en"), *full) : QString();
         },
         "9\nkitap/1\n",  // not whole: it is made again
         [](FullDiskTest& t, const QString&) {
             DictionaryLibrary library({t.dicts()}, t.cache());
             const auto full = HunspellDictionary::ForLanguage(QStringLiteral("tur"), {t.hunspell()});
             // Any result other than Failed counts as written.
             return Answer{PrepareTypeStems(library, QStringLiteral("tr-en"), *full) != StemsPrepared::Failed, {}};
         },
         false},
        {"wave export", [](FullDiskTest& t) { return t.data() + QStringLiteral("/speech.wav"); }, "RIFF an older recording",
         [](FullDiskTest&, const QString& target) {
             wm::WaveFileWriter wave;
             // Open can fail before anything is written; its reason is passed on as is.
             if (!wave.Open(target, *wm::SaftFormatByNumber(18)))
                 return Answer{false, wave.errorString()};
             // Write's result is not checked. The failure is expected to surface from Close, which
             // is read together with the error text.
             wave.Write(QByteArray(8192, '\x10'));
             Answer a;
             a.ok = wave.Close();
             a.error = wave.errorString();
             return a;
         },
         true},
        {"settings", [](FullDiskTest& t) { return t.data() + QStringLiteral("/dicini.ini"); }, "[ayarlar]\nfromlng=1\n",
         [](FullDiskTest&, const QString& target) {
             Answer a;
             a.ok =
                 wm::WriteIniFile(target, QStringLiteral("ayarlar"), QStringLiteral("tolng"), QStringLiteral("2"), &a.error);
             return a;
         },
         true},
    };
    // For each writer: plant the old file, list its folder, fail the write in a child, then write
    // again with room in the parent.
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const QString target = w.target(*this);
        ASSERT_FALSE(target.isEmpty());
        Put(target, w.old);
        // The settings' lock file may be new; nothing else.
        const auto files = [&] {
            // Hidden files are listed too, so a dot-named temporary left behind is caught.
            QStringList names = QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden);
            names.removeIf([](const QString& name) { return name.endsWith(QLatin1String(".lock")); });
            return names;
        };
        const QStringList before = files();

        const Answer answer = WriteWithoutRoom([&] { return w.write(*this, target); });
        EXPECT_FALSE(answer.ok) << "reported as written: " << answer.error.toStdString();
        if (w.givesReason) {
            EXPECT_FALSE(answer.error.isEmpty());
        }
        // A byte-for-byte comparison. Truncated or half-replaced content fails it as surely as a
        // deleted file does.
        EXPECT_EQ(Read(target), w.old);
        EXPECT_EQ(files(), before) << "a temporary was left behind";

        // With room, the same write goes through.
        const Answer withRoom = w.write(*this, target);
        EXPECT_TRUE(withRoom.ok) << withRoom.error.toStdString();
        EXPECT_NE(Read(target), w.old);
    }
}

// Goes beyond the table above: the reason must reach the page word for word.
TEST_F(FullDiskTest, TheNewsPageSaysTheListWasNotSavedAndWhy)
{
    const QString list = FeedList::PathIn(data());
    Put(list, "https://example.org/old.rss\n");
    const Answer answer = WriteWithoutRoom([&] {
        SiteRouter router(std::make_shared<DictionaryLibrary>(QStringList{dicts()}));
        router.setNews(std::make_shared<NewsService>(list, data() + QStringLiteral("/news-cache")));
        const PageReply reply = router.serveSchemeUrl(
            QUrl(QStringLiteral("wordmere://home/en/news/feeds.aspx?add=https%3A%2F%2Fexample.org%2Fnew.rss&key=") +
                 router.actionKey()));
        const QJsonObject json = QJsonDocument::fromJson(reply.body).object();
        // Here a missing "ok" reads as false, unlike the table entry that defaults it to true.
        return Answer{json.value(QStringLiteral("ok")).toBool(), json.value(QStringLiteral("message")).toString()};
    });
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.error,
              QStringLiteral("The list of feeds was not saved: the file is larger than may be written there."));
}

}  // namespace
