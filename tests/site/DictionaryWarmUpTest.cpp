// The dictionaries' warm-up: it writes the cache files the first look-up of
// each dictionary type would write, a later library answers every type from
// them exactly as without a cache, fresh files are left alone, and a stop,
// an unwritable folder or a damaged dictionary does no harm.
#include "site/DictionaryWarmUp.h"
#include "lexicon/DictionaryLibrary.h"
#include "site/DictionaryPages.h"
#include "site/Query.h"

#include "DictdFiles.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

using namespace wm::site;

namespace {

const std::vector<std::pair<QByteArray, QByteArray>> kTurkishEnglish{
    {"ev", "ev <n>\nhouse\n"},      {"ışık", "ışık <n>\n1. light\n2. lamp\n"}, {"Işık", "Işık <prop>\nIşık (a name)\n"},
    {"kitap", "kitap <n>\nbook\n"}, {"barış", "barış <n>\npeace\n"},           {"00databaseinfo", "a test dictionary\n"}};

// English (WordNet), English–Turkish and Turkish–English, each of them read
// forwards by one type and backwards by another.
void putFixture(const QString& folder)
{
    PutPlainDictionary(folder, QStringLiteral("wn"),
                       {{"house", "house\n     n 1: a dwelling that serves as living quarters\n"},
                        {"peace", "peace\n     n 1: the state prevailing during the absence of war\n"},
                        {"light", "light\n     n 1: electromagnetic radiation that can produce a visual sensation\n"}});
    PutPlainDictionary(folder, QStringLiteral("freedict-eng-tur"),
                       {{"peace", "peace /piːs/ <n>\n1. barış\n2. huzur\n"},
                        {"peace treaty", "peace treaty <n>\nbarış antlaşması\n"},
                        {"light", "light /laɪt/ <n>\nışık\n"},
                        {"lamp", "lamp <n>\nlamba, ışık\n"},
                        {"house", "house /haʊs/ <n>\nev\n"},
                        {"home", "home <n>\nev, yuva\n"}});
    PutPlainDictionary(folder, QStringLiteral("freedict-tur-eng"), kTurkishEnglish);
}

const std::map<QString, QStringList> kWords{
    {QStringLiteral("en-en"), {QStringLiteral("house"), QStringLiteral("Peace"), QStringLiteral("hous")}},
    {QStringLiteral("en-tr"),
     {QStringLiteral("peace"), QStringLiteral("house"), QStringLiteral("light"), QStringLiteral("book"),
      QStringLiteral("zzz")}},
    {QStringLiteral("tr-en"),
     {QStringLiteral("barış"), QStringLiteral("ev"), QStringLiteral("IŞIK"), QStringLiteral("lamba"),
      QStringLiteral("huzur"), QStringLiteral("kita")}},
    {QStringLiteral("tr-tr"), {QStringLiteral("ev"), QStringLiteral("barış")}},
};

QString page(DictionaryLibrary& library, const QString& type, const QString& word)
{
    const Query query(QStringLiteral("dic=") + type + QStringLiteral("&word=") +
                      QString::fromLatin1(QUrl::toPercentEncoding(word)));
    const PageReply reply = ResultPage(library, query);
    return type + u' ' + word + u' ' + QString::number(reply.status) + u'\n' +
           wmtest::WithoutNonce(QString::fromUtf8(reply.body));
}

// Every type's result pages for its words, as the site makes them.
QStringList pages(const std::shared_ptr<DictionaryLibrary>& library)
{
    QStringList out;
    for (const QString& type : DictionaryTypes())
        for (const QString& word : kWords.at(type))
            out << page(*library, type, word);
    return out;
}

// The files in a cache folder, with their modification times.
std::map<QString, QDateTime> files(const QString& folder)
{
    std::map<QString, QDateTime> out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        out[f.fileName()] = f.lastModified();
    return out;
}

class DictionaryWarmUpTest : public DictdFolderTest {
protected:
    void putDictionaries(const QString& folder) override { putFixture(folder); }
    std::shared_ptr<DictionaryLibrary> library(const QString& cacheFolder = {}) const
    {
        return std::make_shared<DictionaryLibrary>(QStringList{dicts()}, cacheFolder);
    }
};

TEST_F(DictionaryWarmUpTest, EveryTypeAnswersFromItsFilesAsWithoutThem)
{
    const QStringList expected = pages(library());
    ASSERT_TRUE(expected.join(u'\n').contains(QStringLiteral("<li>peace</li>"))) << "the fixture answers";

    const WarmUpOutcome outcome = WarmDictionaryCaches({dicts()}, cache());
    EXPECT_FALSE(outcome.stopped);
    EXPECT_FALSE(outcome.unwritable);
    EXPECT_EQ(outcome.built, (QStringList{"wn index", "freedict-eng-tur index", "freedict-eng-tur reverse",
                                          "freedict-tur-eng index", "freedict-tur-eng reverse"}));

    // The files are those the types' own first look-ups write, no more.
    const QString byLookUps = dir.filePath(QStringLiteral("by-look-ups"));
    pages(library(byLookUps));
    std::map<QString, QDateTime> warmed = files(cache()), looked = files(byLookUps);
    ASSERT_EQ(warmed.size(), 5u);
    EXPECT_TRUE(std::equal(warmed.begin(), warmed.end(), looked.begin(), looked.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }));

    // A fresh library maps every table it reads and answers the same.
    auto mapped = library(cache());
    EXPECT_EQ(pages(mapped), expected);
    for (const QString& type : DictionaryTypes()) {
        SCOPED_TRACE(type.toStdString());
        const TypeDictionaries reads = DictionariesOfType(*mapped, type);
        ASSERT_TRUE(reads.direct);
        EXPECT_TRUE(reads.direct->indexFromCache() && !reads.direct->indexBuilt());
        if (type == QLatin1String("en-en"))
            continue;
        ASSERT_TRUE(reads.backwards);
        EXPECT_TRUE(reads.backwards->indexFromCache() && !reads.backwards->indexBuilt());
        EXPECT_TRUE(reads.backwards->reverseFromCache() && !reads.backwards->reverseBuilt());
    }
    EXPECT_EQ(files(cache()), warmed) << "the look-ups wrote nothing";
}

TEST_F(DictionaryWarmUpTest, FreshFilesAreLeftAloneAndAChangedDictionaryIsBuiltAgain)
{
    ASSERT_EQ(WarmDictionaryCaches({dicts()}, cache()).built.size(), 5);
    const auto before = files(cache());
    // The file times would show a rewrite even within the same second.
    for (const auto& [name, time] : before) {
        QFile file(QDir(cache()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(file.setFileTime(time.addSecs(-100), QFileDevice::FileModificationTime));
    }
    const auto aged = files(cache());

    const WarmUpOutcome again = WarmDictionaryCaches({dicts()}, cache());
    EXPECT_TRUE(again.built.isEmpty()) << again.built.join(u',').toStdString();
    EXPECT_EQ(files(cache()), aged);

    // A dictionary package changed: its two files are written again, the
    // others stay as they were.
    auto articles = kTurkishEnglish;
    articles.emplace_back("yeni", "yeni <adj>\nnew\n");
    PutPlainDictionary(dicts(), QStringLiteral("freedict-tur-eng"), articles);
    const WarmUpOutcome changed = WarmDictionaryCaches({dicts()}, cache());
    EXPECT_EQ(changed.built, (QStringList{"freedict-tur-eng index", "freedict-tur-eng reverse"}));
    const auto after = files(cache());
    for (const auto& [name, time] : aged)
        EXPECT_EQ(after.at(name) == time, !name.startsWith(QLatin1String("freedict-tur-eng"))) << name.toStdString();

    // The new article is found forwards and backwards, from the files.
    auto mapped = library(cache());
    const QString forwards = page(*mapped, QStringLiteral("tr-en"), QStringLiteral("yeni"));
    const QString backwards = page(*mapped, QStringLiteral("en-tr"), QStringLiteral("new"));
    EXPECT_TRUE(forwards.contains(QStringLiteral("<li>new</li>"))) << forwards.toStdString();
    EXPECT_TRUE(backwards.contains(QStringLiteral(">yeni<"))) << backwards.toStdString();
    Dictionary* turkish = mapped->find(QStringLiteral("tur"), QStringLiteral("eng"));
    EXPECT_TRUE(turkish->indexFromCache() && !turkish->indexBuilt());
    EXPECT_TRUE(turkish->reverseFromCache() && !turkish->reverseBuilt());
}

TEST_F(DictionaryWarmUpTest, AStopAskedBeforehandBuildsNothing)
{
    std::stop_source stop;
    stop.request_stop();
    const WarmUpOutcome outcome = WarmDictionaryCaches({dicts()}, cache(), stop.get_token());
    EXPECT_TRUE(outcome.stopped);
    EXPECT_TRUE(outcome.built.isEmpty());
    EXPECT_TRUE(files(cache()).empty());

    // The reverse table, whose reading is the long step, stops as well.
    DictionaryLibrary lib({dicts()}, cache());
    Dictionary* d = lib.find(QStringLiteral("eng"), QStringLiteral("tur"));
    EXPECT_EQ(d->prepareReverseCache(stop.get_token()), Dictionary::Prepared::Stopped);
    EXPECT_FALSE(QFileInfo::exists(d->reverseCachePath()));
    EXPECT_EQ(d->prepareReverseCache(), Dictionary::Prepared::Written);
    EXPECT_EQ(d->prepareReverseCache(), Dictionary::Prepared::Fresh);

    // The background warm-up, once asked to stop, does not start.
    DictionaryWarmUp warmUp({dicts()}, dir.filePath(QStringLiteral("other")));
    warmUp.requestStop();
    warmUp.start();
    EXPECT_FALSE(warmUp.started());
}

TEST_F(DictionaryWarmUpTest, BackgroundRunWritesTheFilesAndEndsWithItsObject)
{
    const auto whole = [](const std::map<QString, QDateTime>& found) {
        for (const auto& [name, time] : found)
            if (!name.endsWith(QLatin1String(".index")) && !name.endsWith(QLatin1String(".reverse")))
                return false;
        return true;
    };
    {
        // No Hunspell folders: only the dictionaries' own tables are made.
        DictionaryWarmUp warmUp({dicts()}, cache(), {});
        warmUp.start();
        warmUp.start();  // once per object
        EXPECT_TRUE(warmUp.started());
        QElapsedTimer waited;
        waited.start();
        while (files(cache()).size() < 5 && waited.elapsed() < 60000)
            QThread::msleep(20);
    }
    EXPECT_EQ(files(cache()).size(), 5u);
    EXPECT_TRUE(whole(files(cache())));

    // Ended as soon as started: whatever it wrote is whole.
    const QString other = dir.filePath(QStringLiteral("other"));
    for (int round = 0; round < 3; ++round) {
        {
            DictionaryWarmUp warmUp({dicts()}, other, {});
            warmUp.start();
        }
        EXPECT_TRUE(whole(files(other)));
    }
}

TEST_F(DictionaryWarmUpTest, AnUnwritableFolderOrADamagedDictionaryChangesNoAnswer)
{
    const QStringList expected = pages(library());

    // A file where the folder should be: nothing can be made below it.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString below = blocker.fileName() + QStringLiteral("/wordmere");
    const WarmUpOutcome outcome = WarmDictionaryCaches({dicts()}, below);
    EXPECT_TRUE(outcome.unwritable);
    EXPECT_TRUE(outcome.built.isEmpty());
    EXPECT_EQ(pages(library(below)), expected);

    // English–Turkish cut short: the others are built, the pages say what
    // they said without a cache.
    QFile index(dicts() + QStringLiteral("/freedict-eng-tur.index"));
    ASSERT_TRUE(index.open(QIODevice::ReadWrite));
    ASSERT_TRUE(index.resize(index.size() - 3));
    index.close();
    const QStringList damaged = pages(library());
    ASSERT_TRUE(damaged.join(u'\n').contains(QStringLiteral("is damaged")));
    const WarmUpOutcome partial = WarmDictionaryCaches({dicts()}, cache());
    EXPECT_EQ(partial.built, (QStringList{"wn index", "freedict-tur-eng index", "freedict-tur-eng reverse"}));
    EXPECT_EQ(pages(library(cache())), damaged);
}

}  // namespace
