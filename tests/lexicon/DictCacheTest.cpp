// The dictionaries' cache folder: answers from mapped cache files equal the
// answers built from the dictionary files, a changed dictionary is built
// again, and a damaged, foreign or unwritable cache only means building in
// memory.
#include "lexicon/DictionaryLibrary.h"
#include "lexicon/dictd/CacheFile.h"

#include "DictdFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace wm::site;

namespace {

// kNewArticle is passed to PutPlainDictionary for tur-eng only. GrowIndex later points a new index
// line at the last kNewArticle.size() bytes of the text, 15 bytes here, so those bytes are
// expected to be this article.
const QByteArray kNewArticle = "yeni <adj>\nnew\n";

// Turkish–English with the letters that fold differently in Turkish, and
// English–Turkish whose translations are read backwards for tr-en.
void putFixture(const QString& folder)
{
    // ev/Ev and ılık, Işık, ışık, İstanbul, iğne differ only in case or in the dotted and dotless
    // i, so the words in kTurkishWords probe how each is folded. kitap and kitaplık share a prefix
    // for the near-word answers.
    PutPlainDictionary(folder, QStringLiteral("freedict-tur-eng"),
                       {{"ev", "ev <n>\nhouse\n"},
                        {"Ev", "Ev <n>\nthe House (name)\n"},
                        {"ılık", "ılık <adj>\nlukewarm\n"},
                        {"Işık", "Işık <prop>\nIşık (a name)\n"},
                        {"ışık", "ışık <n>\n1. light\n2. lamp\n"},
                        {"İstanbul", "İstanbul <prop>\nIstanbul\n"},
                        {"iğne", "iğne <n>\nneedle\n"},
                        {"kitap", "kitap <n>\nbook\n"},
                        {"kitaplık", "kitaplık <n>\nbookcase\n"},
                        {"çocuk", "çocuk <n>\nchild\n"},
                        {"00databaseinfo", "a test dictionary\n"}},
                       kNewArticle);
    // The translations barış, ışık, iğne, ev and lamba are what reverseLookup reaches from Turkish
    // words, and "peace treaty" is a headword with a space.
    PutPlainDictionary(folder, QStringLiteral("freedict-eng-tur"),
                       {{"peace", "peace /piːs/ <n>\n1. barış\n2. huzur\n"},
                        {"peace treaty", "peace treaty <n>\nbarış antlaşması\n"},
                        {"light", "light /laɪt/ <n>\nışık\n"},
                        {"lamp", "lamp <n>\nlamba, ışık\n"},
                        {"needle", "needle <n>\niğne\n"},
                        {"Istanbul", "Istanbul <prop>\nİstanbul\n"},
                        {"house", "house /haʊs/ <n>\nev\n"},
                        {"home", "home <n>\nev, yuva\n"}});
}

// Puts one hit on one line: index|headword|pronunciation|grammar, then label:senses for each sense
// group, then related and notes, so any field that differs between a built and a cached table
// changes the line.
QString describe(const Dictionary::Hit& hit)
{
    QString s =
        QString::number(hit.index) + u'|' + hit.entry.headword + u'|' + hit.entry.pronunciation + u'|' + hit.entry.grammar;
    for (const SenseGroup& g : hit.entry.groups)
        s += u'|' + g.label + u':' + g.senses.join(u';');
    return s + u'|' + hit.entry.related.join(u',') + u'|' + hit.entry.notes.join(u',');
}

// Everything a page takes from one dictionary for `words`: look-ups, near
// words, the dictionary read backwards, and the damage note.
QStringList collectAnswers(Dictionary& d, const QStringList& words, bool backwards = true)
{
    // Each word adds its marker lines before its answers. A word with no hits still leaves "lookup
    // w", "nearest w" and "reverse w", and answers cannot slide from one word to the next
    // unnoticed.
    QStringList out;
    for (const QString& w : words) {
        out << QStringLiteral("lookup ") + w;
        for (const auto& hit : d.lookup(w))
            out << describe(hit);
        out << QStringLiteral("nearest ") + w;
        for (const QString& n : d.nearest(w, 8))
            out << n;
        // With backwards false the reverse table is never asked for, which
        // InstalledDictionariesAnswerTheSameFromTheCache uses for eng-deu.
        if (!backwards)
            continue;
        out << QStringLiteral("reverse ") + w;
        for (const auto& hit : d.reverseLookup(w))
            out << describe(hit);
    }
    // The damage note always ends the list, and CutText expects its text there.
    out << QStringLiteral("damage ") + d.damage();
    return out;
}

// The words come in several cases and spellings of the Turkish i, with prefixes (kitapl, kitapla),
// Turkish translations for the reverse side (barış, lamba), the article that only the index line
// added by GrowIndex names (yeni), and words with no entry, including the empty string.
const QStringList kTurkishWords{QStringLiteral("ev"),
                                QStringLiteral("EV"),
                                QStringLiteral("Ev"),
                                QStringLiteral("ılık"),
                                QStringLiteral("ILIK"),
                                QStringLiteral("ışık"),
                                QStringLiteral("IŞIK"),
                                QStringLiteral("Işık"),
                                QStringLiteral("istanbul"),
                                QStringLiteral("İSTANBUL"),
                                QStringLiteral("ISTANBUL"),
                                QStringLiteral("iğne"),
                                QStringLiteral("İĞNE"),
                                QStringLiteral("kitapl"),
                                QStringLiteral("kitapla"),
                                QStringLiteral("Çocuk"),
                                QStringLiteral("barış"),
                                QStringLiteral("BARIŞ"),
                                QStringLiteral("lamba"),
                                QStringLiteral("yeni"),
                                QStringLiteral("zzz"),
                                QStringLiteral(""),
                                QStringLiteral("00databaseinfo")};
// The English words come with case changes, prefixes and misspellings (peac, needl, hause),
// letters outside ASCII (ß, ï, İ) and the empty string.
const QStringList kEnglishWords{QStringLiteral("peace"),    QStringLiteral("Peace"),    QStringLiteral("PEACE TREATY"),
                                QStringLiteral("peac"),     QStringLiteral("house"),    QStringLiteral("House"),
                                QStringLiteral("Istanbul"), QStringLiteral("istanbul"), QStringLiteral("İstanbul"),
                                QStringLiteral("light"),    QStringLiteral("needl"),    QStringLiteral("hause"),
                                QStringLiteral("ışık"),     QStringLiteral("IŞIK"),     QStringLiteral("ev"),
                                QStringLiteral("Straße"),   QStringLiteral("naïve"),    QStringLiteral("zzz"),
                                QStringLiteral("")};

// A dictionary pair and the words asked of it. kBothWords lets eng-tur answer English look-ups and
// Turkish reverse look-ups alike.
struct Pair {
    const char* from;
    const char* to;
    const QStringList* words;
};
const QStringList kBothWords = kEnglishWords + kTurkishWords;
const Pair kPairs[] = {
    {"tur", "eng", &kTurkishWords}, {"eng", "tur", &kBothWords},  // Turkish words backwards: tr-en through eng-tur
};

class DictCache : public DictdFolderTest {
protected:
    void putDictionaries(const QString& folder) override { putFixture(folder); }
    QString indexFile(const char* from, const char* to) const
    {
        return dicts() + QStringLiteral("/freedict-%1-%2.index").arg(QLatin1String(from), QLatin1String(to));
    }
    QString dataFile(const char* from, const char* to) const
    {
        return dicts() + QStringLiteral("/freedict-%1-%2.dict").arg(QLatin1String(from), QLatin1String(to));
    }
    // The answers of a library without a cache folder.
    QStringList uncached(const Pair& p) const
    {
        DictionaryLibrary library({dicts()});
        return collectAnswers(*library.find(QLatin1String(p.from), QLatin1String(p.to)), *p.words);
    }
    // The answers with the cache folder, and whether both tables were read
    // from it rather than built. Tables that were built are held by the
    // cache files from then on when the folder takes them.
    std::pair<QStringList, bool> cached(const Pair& p, const QString& folder = {}) const
    {
        // An empty folder means the fixture's cache(). Each call makes a new library, so each call
        // opens the files anew.
        DictionaryLibrary library({dicts()}, folder.isEmpty() ? cache() : folder);
        Dictionary* d = library.find(QLatin1String(p.from), QLatin1String(p.to));
        QStringList answers = collectAnswers(*d, *p.words);
        // The built flags are needed: a table just built and written is also read back from its
        // file (BuiltTablesAreThenHeldByTheirFiles), so the FromCache flags alone would be true on
        // the cold run as well.
        return {answers, d->indexFromCache() && d->reverseFromCache() && !d->indexBuilt() && !d->reverseBuilt()};
    }
};

TEST_F(DictCache, CachedAnswersEqualBuiltOnes)
{
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(std::string(p.from) + "-" + p.to);
        const QStringList expected = uncached(p);
        // Markers alone make 3 lines per word plus the damage line. For the 23 Turkish words that
        // is 70, so more than 23*3+5 = 74 lines means at least five lines of real answers.
        ASSERT_GT(expected.size(), p.words->size() * 3 + 5) << "the fixture answers something";
        // The cold library finds no files and builds both tables. The warm one, a new library over
        // the same folder, must read both.
        const auto [cold, coldFromCache] = cached(p);
        EXPECT_FALSE(coldFromCache);
        EXPECT_EQ(cold, expected);
        const auto [warm, warmFromCache] = cached(p);
        EXPECT_TRUE(warmFromCache);
        EXPECT_EQ(warm, expected);
    }
    // The site's translation, which reads eng-tur backwards when tur-eng has no answer.
    DictionaryLibrary plain({dicts()});
    DictionaryLibrary mapped({dicts()}, cache());
    // via and terms must be the same whichever library answers, for every Turkish word, including
    // the empty one and words in neither dictionary.
    for (const QString& w : kTurkishWords) {
        const auto a = plain.translate(w, QStringLiteral("tur"), QStringLiteral("eng"));
        const auto b = mapped.translate(w, QStringLiteral("tur"), QStringLiteral("eng"));
        EXPECT_EQ(a.via, b.via) << w.toStdString();
        EXPECT_EQ(a.terms, b.terms) << w.toStdString();
    }
}

// Once written, a table just built is read back from its file, so that the
// file holds it rather than the program's memory; where nothing can be
// written, the built one stays.
TEST_F(DictCache, BuiltTablesAreThenHeldByTheirFiles)
{
    // A plain file named blocker means that a folder below it can never be made, so a library
    // given such a folder has nowhere to write.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(std::string(p.from) + "-" + p.to);
        const QStringList expected = uncached(p);
        for (const QString& folder : {cache(), blocker.fileName() + QStringLiteral("/wordmere")}) {
            // Only the real cache folder takes files. There both tables are built and then read
            // back; below blocker they are built and kept in memory.
            const bool writable = folder == cache();
            DictionaryLibrary library({dicts()}, folder);
            Dictionary* d = library.find(QLatin1String(p.from), QLatin1String(p.to));
            EXPECT_EQ(collectAnswers(*d, *p.words), expected);
            EXPECT_TRUE(d->indexBuilt() && d->reverseBuilt());
            EXPECT_EQ(d->indexFromCache(), writable);
            EXPECT_EQ(d->reverseFromCache(), writable);
        }
    }
}

// The installed dictionaries, when there: large indexes, all their letters.
TEST_F(DictCache, InstalledDictionariesAnswerTheSameFromTheCache)
{
    // Only this folder is searched. Pairs it lacks are skipped, and the whole test is skipped when
    // it has none of the three.
    const QStringList folders{QStringLiteral("/usr/share/dictd")};
    const QStringList words{QStringLiteral("house"),    QStringLiteral("House"),    QStringLiteral("HOUSE"),
                            QStringLiteral("housse"),   QStringLiteral("hou"),      QStringLiteral("Straße"),
                            QStringLiteral("barış"),    QStringLiteral("BARIŞ"),    QStringLiteral("ışık"),
                            QStringLiteral("İstanbul"), QStringLiteral("Istanbul"), QStringLiteral("çocuk"),
                            QStringLiteral("ev"),       QStringLiteral("peace"),    QStringLiteral("")};
    int tried = 0;
    // eng-deu, the largest, is not read backwards: that reads all its articles.
    for (const char* pair : {"eng-tur", "tur-eng", "eng-deu"}) {
        // "eng-tur" splits into "eng" from the first three characters and "tur" from the three
        // after the dash.
        const QString from = QString::fromLatin1(pair, 3), to = QString::fromLatin1(pair + 4, 3);
        const bool backwards = to != QLatin1String("deu");
        DictionaryLibrary plain(folders);
        if (!plain.find(from, to))
            continue;
        ++tried;
        SCOPED_TRACE(pair);
        const QStringList expected = collectAnswers(*plain.find(from, to), words, backwards);
        {
            DictionaryLibrary cold(folders, cache());
            EXPECT_EQ(collectAnswers(*cold.find(from, to), words, backwards), expected);
        }
        DictionaryLibrary warm(folders, cache());
        EXPECT_EQ(collectAnswers(*warm.find(from, to), words, backwards), expected);
        EXPECT_TRUE(warm.find(from, to)->indexFromCache());
        // A reverse table that was never asked for (eng-deu) is not written, so the warm library
        // cannot have it from the cache.
        EXPECT_EQ(warm.find(from, to)->reverseFromCache(), backwards);
    }
    if (tried == 0)
        GTEST_SKIP() << "no dictionaries installed";
}

// Each change alters a dictionary file and leaves the cache files alone: two change the size, two
// only the modification time, and one cuts the text.
enum class Change { GrowIndex, TouchIndex, GrowText, TouchText, CutText };
struct ChangeCase {
    const char* name;
    Change change;
};

class DictCacheSourceChange : public DictCache, public testing::WithParamInterface<ChangeCase> {};

TEST_P(DictCacheSourceChange, IsBuiltAgainAndAnswersTheNewFiles)
{
    for (const Pair& p : {kPairs[0], kPairs[1]}) {
        SCOPED_TRACE(std::string(p.from) + "-" + p.to + " " + GetParam().name);
        // The first call builds and writes, and the second shows that the cache is good, so a
        // later miss comes from the change alone.
        ASSERT_FALSE(cached(p).second);
        ASSERT_TRUE(cached(p).second);

        const QString index = indexFile(p.from, p.to), data = dataFile(p.from, p.to);
        // Only the modification time moves, an hour back, while size and bytes stay.
        // QFile::setFileTime needs the file open, hence ReadWrite.
        auto touch = [](const QString& path) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const QDateTime was = f.fileTime(QFileDevice::FileModificationTime);
            ASSERT_TRUE(f.setFileTime(was.addSecs(-3600), QFileDevice::FileModificationTime));
        };
        // Opening for Append adds the bytes at the end, so the file grows.
        auto append = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(bytes);
        };
        switch (GetParam().change) {
        case Change::GrowIndex: {
            // Points to the article at the end of the text that no line named.
            const qsizetype size = QFileInfo(data).size();
            // With a 500-byte text, the line names yeni at offset 485 with length 15.
            append(index, DictdIndexLine("yeni", size - kNewArticle.size(), kNewArticle.size()));
            break;
        }
        case Change::TouchIndex:
            touch(index);
            break;
        case Change::GrowText:
            append(data, "more text\n");
            break;
        case Change::TouchText:
            touch(data);
            break;
        case Change::CutText: {
            QFile f(data);
            // The text shrinks to 20 bytes, so the index lines point past its end.
            ASSERT_TRUE(f.resize(20));
            break;
        }
        }
        // The answers are taken afresh from the changed files and compared with those of a library
        // over the old cache.
        const QStringList expected = uncached(p);
        const auto [after, fromCache] = cached(p);
        EXPECT_FALSE(fromCache);
        EXPECT_EQ(after, expected);
        // Only tur-eng's text ends in kNewArticle, so only there must the added line bring up yeni
        // with its article.
        if (GetParam().change == Change::GrowIndex && std::strcmp(p.from, "tur") == 0) {
            EXPECT_FALSE(after.filter(QStringLiteral("|yeni|")).isEmpty()) << "the new line is read";
        }
        // With the text cut, the dictionary reports damage. For the other changes a third library
        // must read the rebuilt tables.
        if (GetParam().change == Change::CutText) {
            EXPECT_EQ(after.last(), QStringLiteral("damage its index points past the end of its text"));
        } else {
            const auto [again, againFromCache] = cached(p);
            EXPECT_TRUE(againFromCache) << "the new files' tables were kept";
            EXPECT_EQ(again, expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, DictCacheSourceChange,
                         testing::Values(ChangeCase{"GrowIndex", Change::GrowIndex},
                                         ChangeCase{"TouchIndex", Change::TouchIndex},
                                         ChangeCase{"GrowText", Change::GrowText},
                                         ChangeCase{"TouchText", Change::TouchText}, ChangeCase{"CutText", Change::CutText}),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

enum class Damage {
    Empty,
    HeaderOnly,
    Half,
    LastByteMissing,
    ByteFlipped,
    NotOurs,
    NewerVersion,
    OtherKind,
    OtherSources,
    BoundsBrokenChecksumRight,
    BeyondTheTextChecksumRight,
    Folder
};
struct DamageCase {
    const char* name;
    Damage damage;
};

// The bytes are copied rather than read through a cast, so any offset works, and the value comes
// out in the machine's own byte order.
std::uint32_t readU32(const QByteArray& b, qsizetype at)
{
    std::uint32_t v;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}
std::uint64_t readU64(const QByteArray& b, qsizetype at)
{
    std::uint64_t v;
    std::memcpy(&v, b.constData() + at, 8);
    return v;
}
void putU64(QByteArray& b, qsizetype at, std::uint64_t v)
{
    std::memcpy(b.data() + at, &v, 8);
}
// The checksum covers everything after the header and sits at kChecksumOffset. Recomputing it lets
// a file with a changed version, kind, source or entry pass that check, so another check has to
// reject it.
void fixChecksum(QByteArray& b)
{
    const auto header = qsizetype(CacheFile::kHeaderSize);
    putU64(b, CacheFile::kChecksumOffset, CacheFile::Checksum(b.constData() + header, std::size_t(b.size() - header)));
}

class DictCacheDamage : public DictCache, public testing::WithParamInterface<DamageCase> {};

// Each cache file damaged in turn: the answers are those built from the
// dictionary, and the damaged file is replaced by a good one.
TEST_P(DictCacheDamage, IsBuiltAgainWithTheSameAnswers)
{
    // eng-tur is used because both its index and its reverse table get cache files.
    const Pair& p = kPairs[1];
    const QStringList expected = uncached(p);
    ASSERT_FALSE(cached(p).second);
    // names is only asked for the two cache file paths.
    DictionaryLibrary names({dicts()}, cache());
    const Dictionary* d = names.find(QLatin1String(p.from), QLatin1String(p.to));
    // Each file is damaged in its own round while the other stays good.
    for (const QString& path : {d->indexCachePath(), d->reverseCachePath()}) {
        SCOPED_TRACE(path.toStdString());
        const bool isIndex = path == d->indexCachePath();
        // Every round starts with both files good.
        ASSERT_TRUE(cached(p).second);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        switch (GetParam().damage) {
        case Damage::Empty:
            bytes.clear();
            break;
        case Damage::HeaderOnly:
            bytes.truncate(qsizetype(CacheFile::kHeaderSize));
            break;
        case Damage::Half:
            bytes.truncate(bytes.size() / 2);
            break;
        case Damage::LastByteMissing:
            bytes.chop(1);
            break;
        case Damage::ByteFlipped: {
            // The first letter of the headwords (index) or the terms (reverse
            // table): without the checksum, a look-up would miss.
            const qsizetype table = qsizetype(CacheFile::kHeaderSize) + ((qsizetype(readU32(bytes, 32)) + 7) & ~7);
            // The 64-bit value at table+16 for the index, or at table for the reverse table, is
            // used as an offset into the file, and flipping the lowest bit of the byte there
            // changes that letter.
            const auto text = qsizetype(readU64(bytes, table + (isIndex ? 16 : 0)));
            bytes[text] = char(bytes[text] ^ 0x01);
            break;
        }
        case Damage::NotOurs:
            // The bytes of another kind of file, repeated 40 times, leave nothing of the cache
            // header.
            bytes = QByteArray("PK\x03\x04 some other program's file").repeated(40);
            break;
        case Damage::NewerVersion:
            bytes[8] = char(bytes[8] + 1);
            fixChecksum(bytes);
            break;
        case Damage::OtherKind:
            bytes[12] = char(bytes[12] ^ 3);  // index <-> reverse
            fixChecksum(bytes);
            break;
        case Damage::OtherSources:
            bytes[qsizetype(CacheFile::kHeaderSize) + 2] = char(bytes[qsizetype(CacheFile::kHeaderSize) + 2] ^ 1);
            fixChecksum(bytes);
            break;
        case Damage::BoundsBrokenChecksumRight:
        case Damage::BeyondTheTextChecksumRight: {
            // The first entry of the entry table (the index's records, the
            // reverse table's items) made to point far away: at a headword or
            // term outside its section, or at an article beyond the text or
            // an entry beyond the index.
            const bool bounds = GetParam().damage == Damage::BoundsBrokenChecksumRight;
            const qsizetype table = qsizetype(CacheFile::kHeaderSize) + ((qsizetype(readU32(bytes, 32)) + 7) & ~7);
            // The entry table starts at the 64-bit value read at table for the index and at
            // table+16 for the reverse table.
            const auto entries = qsizetype(readU64(bytes, table + (isIndex ? 0 : 16)));
            // Index with bounds: 8 bytes at entries+8; index beyond the text: 8 bytes at entries;
            // reverse with bounds: 8 bytes at entries; reverse beyond: 4 bytes at entries+8.
            const qsizetype at = entries + (isIndex ? (bounds ? 8 : 0) : (bounds ? 0 : 8));
            // Every byte becomes 0x7f, so 8 bytes read as 0x7f7f7f7f7f7f7f7f and 4 bytes as
            // 0x7f7f7f7f, far past anything in files this small.
            for (qsizetype i = 0; i < (isIndex || bounds ? 8 : 4); ++i)
                bytes[at + i] = char(0x7f);
            fixChecksum(bytes);
            break;
        }
        case Damage::Folder:
            // A folder where the file was can be neither read as a cache file nor replaced by one,
            // so the library builds in memory. The folder is removed after the check so that the
            // next call can write again.
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        }
        // Folder leaves nothing to write back.
        if (GetParam().damage != Damage::Folder) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
        }
        const auto [answers, fromCache] = cached(p);
        EXPECT_FALSE(fromCache);
        EXPECT_EQ(answers, expected);
        if (GetParam().damage == Damage::Folder) {
            ASSERT_TRUE(QDir(path).removeRecursively());
        } else {
            // The library that met the damage wrote new tables in its place.
            EXPECT_TRUE(cached(p).second) << "a good file took the damaged one's place";
        }
        cached(p);  // both files good again for the next round
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DictCacheDamage,
    testing::Values(DamageCase{"Empty", Damage::Empty}, DamageCase{"HeaderOnly", Damage::HeaderOnly},
                    DamageCase{"Half", Damage::Half}, DamageCase{"LastByteMissing", Damage::LastByteMissing},
                    DamageCase{"ByteFlipped", Damage::ByteFlipped}, DamageCase{"NotOurs", Damage::NotOurs},
                    DamageCase{"NewerVersion", Damage::NewerVersion}, DamageCase{"OtherKind", Damage::OtherKind},
                    DamageCase{"OtherSources", Damage::OtherSources},
                    DamageCase{"BoundsBrokenChecksumRight", Damage::BoundsBrokenChecksumRight},
                    DamageCase{"BeyondTheTextChecksumRight", Damage::BeyondTheTextChecksumRight},
                    DamageCase{"Folder", Damage::Folder}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(DictCache, UnwritableFolderBuildsInMemory)
{
    // A file where the folder should be: nothing can be made below it.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a plain file, which can never become a folder.
    const QString below = blocker.fileName() + QStringLiteral("/wordmere");
    for (const Pair& p : kPairs) {
        const QStringList expected = uncached(p);
        // The second run gets no cache either, since the first wrote nothing.
        for (int run = 0; run < 2; ++run) {
            const auto [answers, fromCache] = cached(p, below);
            EXPECT_FALSE(fromCache);
            EXPECT_EQ(answers, expected);
        }
    }
    // Nothing was made below the blocker, not even the folder itself.
    EXPECT_FALSE(QFileInfo::exists(below));

    // A folder without write permission (the owner may write anyway when it is root).
    const QString readOnly = dir.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // With read and search only, the folder can be listed and its files opened, but no file can be
    // created in it.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    for (const Pair& p : kPairs)
        EXPECT_EQ(cached(p, readOnly).first, uncached(p));
    // Write permission comes back so that the temporary folder can be removed with whatever is in
    // it.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Two programs building the same tables at once: each renames its own
// complete file, and the one left is whole.
TEST_F(DictCache, TwoBuildersAtOnceLeaveAWholeFile)
{
    // 7919 and 20000 share no factor, so i*7919 % 20000 runs through each number from 0 to 19999
    // once, out of order: i=1 gives word7919 and i=3 gives word3757. The translation keeps i, so
    // "kelime 5" belongs to word19595.
    std::vector<std::pair<QByteArray, QByteArray>> many;
    for (int i = 0; i < 20000; ++i) {
        const QByteArray word = "word" + QByteArray::number(i * 7919 % 20000);
        many.emplace_back(word, word + " <n>\nkelime " + QByteArray::number(i) + "\n");
    }
    PutPlainDictionary(dicts(), QStringLiteral("freedict-eng-tur"), many);
    // The words are an exact headword, one in upper case, a translation for the reverse table, and
    // a misspelling for near words.
    const QStringList words{QStringLiteral("word17"), QStringLiteral("WORD1999"), QStringLiteral("kelime 5"),
                            QStringLiteral("wrd")};
    const Pair q{"eng", "tur", &words};
    const QStringList expected = uncached(q);
    for (int round = 0; round < 3; ++round) {
        // With the folder gone, both threads find nothing and build and write the same two files
        // at once.
        QDir(cache()).removeRecursively();
        QStringList a, b;
        // Each thread makes its own library through cached() and writes only its own list.
        std::thread one([&] { a = cached(q).first; });
        std::thread two([&] { b = cached(q).first; });
        one.join();
        two.join();
        EXPECT_EQ(a, expected);
        EXPECT_EQ(b, expected);
        // Once both are done, a new library reads both tables from the files that were left.
        const auto [after, fromCache] = cached(q);
        EXPECT_TRUE(fromCache);
        EXPECT_EQ(after, expected);
        // The index and the reverse table make two files, and a leftover temporary file would make
        // a third.
        EXPECT_EQ(QDir(cache()).entryList(QDir::Files).size(), 2) << "no temporary files left behind";
    }
}

// Compose writes the sections behind a header for a kind and an identity. FromBytes must give them
// back only for that kind and identity and the exact bytes.
TEST(CacheFile, SectionsComeBackAsWritten)
{
    // Sections of 3, 0, 1000 and 9 bytes, so most of them end off an 8-byte boundary.
    const std::vector<QByteArray> sections{QByteArray("abc"), QByteArray(), QByteArray(1000, 'x'),
                                           QByteArray("\0\1\2\3\4\5\6\7\x08", 9)};
    const QByteArray bytes = CacheFile::Compose(CacheFile::Kind::Index, "me", sections);
    const auto file = CacheFile::FromBytes(bytes, CacheFile::Kind::Index, "me");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->sectionCount(), sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(file->section(i).toByteArray(), sections[i]);
        // Each section starts on an 8-byte boundary whatever the length of the one before it.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(file->section(i).data()) % 8, 0u);
    }
    // Another kind, another identity ("mf") or a longer identity ("me2") is refused.
    EXPECT_FALSE(CacheFile::FromBytes(bytes, CacheFile::Kind::Reverse, "me"));
    EXPECT_FALSE(CacheFile::FromBytes(bytes, CacheFile::Kind::Index, "mf"));
    EXPECT_FALSE(CacheFile::FromBytes(bytes, CacheFile::Kind::Index, "me2"));
    // A file with one byte missing or one byte extra is refused too.
    EXPECT_FALSE(CacheFile::FromBytes(bytes.left(bytes.size() - 1), CacheFile::Kind::Index, "me"));
    EXPECT_FALSE(CacheFile::FromBytes(bytes + '\0', CacheFile::Kind::Index, "me"));
    // Every single changed byte is noticed.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Flips the lowest bit of each byte in turn, the header included.
        QByteArray damaged = bytes;
        damaged[i] = char(damaged[i] ^ 0x01);
        EXPECT_FALSE(CacheFile::FromBytes(damaged, CacheFile::Kind::Index, "me")) << "byte " << i;
    }
}

TEST(CacheFile, IdentityFollowsTheSourceFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("one");
    f.close();
    // The identity depends on the files and on the extra string, and one missing file makes it
    // empty.
    const QByteArray first = SourceIdentity({path}, "b");
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(SourceIdentity({path}, "b"), first);
    EXPECT_NE(SourceIdentity({path}, "c"), first);
    EXPECT_TRUE(SourceIdentity({path, dir.filePath(QStringLiteral("missing"))}, "b").isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // A new modification time changes the identity while the content stays "one".
    ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(1000000), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_NE(SourceIdentity({path}, "b"), first);
}

TEST(CacheFile, DefaultFolderFollowsXdgCacheHome)
{
    const QByteArray was = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/somewhere/cache");
    EXPECT_EQ(DefaultDictionaryCacheFolder(), QStringLiteral("/somewhere/cache/wordmere"));
    // A relative XDG_CACHE_HOME is not used, as the XDG base directory rules require, and the
    // folder falls back to .cache in the home folder, the same as when the variable is unset.
    qputenv("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(DefaultDictionaryCacheFolder(), QDir::homePath() + QStringLiteral("/.cache/wordmere"));
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(DefaultDictionaryCacheFolder(), QDir::homePath() + QStringLiteral("/.cache/wordmere"));
    // The earlier value is put back when there was one; otherwise the variable stays unset.
    if (!was.isNull())
        qputenv("XDG_CACHE_HOME", was);
}

}  // namespace
