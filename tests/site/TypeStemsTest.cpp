// The dictionary types' cut-down Hunspell word lists: which words they keep,
// that they give every base form a look-up can show, that a change of any
// source makes a new list, and that the look-up pages use them without
// reading the language's whole word list.
#include "site/TypeStems.h"
#include "lexicon/DictionaryLibrary.h"
#include "lexicon/morph/HunspellDictionary.h"
#include "lexicon/morph/Morphology.h"
#include "site/DictionaryPages.h"
#include "site/DictionaryWarmUp.h"
#include "site/Query.h"
#include "site/SiteRouter.h"

#include "DictdFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>

using namespace wm::site;

namespace {

// Affix rules in the Turkish dictionary's manner: numeric flags, one of
// them on two levels ("kitaplarda": kitap + lar + da).
const QByteArray kAffixes = "SET UTF-8\n"
                            "FLAG num\n"
                            "SFX 1 Y 1\n"
                            "SFX 1 0 lar/3 .\n"
                            "SFX 2 Y 1\n"
                            "SFX 2 0 ler/4 .\n"
                            "SFX 3 Y 1\n"
                            "SFX 3 0 da .\n"
                            "SFX 4 Y 1\n"
                            "SFX 4 0 de .\n"
                            "SFX 5 Y 1\n"
                            "SFX 5 0 ı .\n";

// kitap and gitti have Turkish–English articles; masa and ışık are only
// among the English–Turkish translations; ev and deniz are in neither.
const QByteArray kWords = "7\n"
                          "kitap/1,5\n"
                          "masa/1\n"
                          "ışık/1,5\n"
                          "ev/2\n"
                          "deniz/2\n"
                          "gitti\n"
                          "a\\/b/1\n";

// The fixture fills its folder with a Turkish–English and an English–Turkish dictd dictionary, and
// puts tr_TR.aff and tr_TR.dic in a hunspell subfolder.
class TypeStemsTest : public DictdFolderTest {
protected:
    void putDictionaries(const QString& folder) override
    {
        PutPlainDictionary(folder, QStringLiteral("freedict-tur-eng"),
                           {{"kitap", "kitap <n>\nbook\n"}, {"gitti", "gitti <v>\nwent\n"}});
        // The English–Turkish translations contain "masa" and "Işık" only inside articles, and
        // Işık has a capital dotless I. The Turkish words in this dictionary can therefore be
        // found only by searching backwards through its translations, regardless of case.
        PutPlainDictionary(folder, QStringLiteral("freedict-eng-tur"),
                           {{"table", "table <n>\nmasa\n"}, {"light", "light <n>\nIşık\n"}});
        ASSERT_TRUE(QDir().mkpath(hunspellFolder()));
        put(hunspellFolder() + QStringLiteral("/tr_TR.aff"), kAffixes);
        put(hunspellFolder() + QStringLiteral("/tr_TR.dic"), kWords);
    }
    // A failed open ends only this helper and marks the test failed; the calling test continues.
    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString hunspellFolder() const { return dir.filePath(QStringLiteral("hunspell")); }
    // Only the fixture's hunspell folder is searched, so the full list is the seven-word one
    // above. Tests check that the result is not null before using it.
    std::unique_ptr<HunspellDictionary> turkish() const
    {
        return HunspellDictionary::ForLanguage(QStringLiteral("tur"), {hunspellFolder()});
    }
    // A file that is missing or cannot be read gives an empty QByteArray, so it compares as empty
    // content.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList stemFiles() const
    {
        // Lists the cut-down lists in the cache, sorted by name. Tests use this to check that
        // exactly one list, or none, remains.
        return QDir(cache()).entryList({QStringLiteral("stems-*.dic")}, QDir::Files, QDir::Name);
    }
};

TEST_F(TypeStemsTest, KeepsTheFlaggedWordsTheTypeHasArticlesFor)
{
    DictionaryLibrary library({dicts()}, cache());
    const auto full = turkish();
    ASSERT_TRUE(full);
    // The path is known before the file exists. Without a cache folder it would be empty, as a
    // later test shows.
    const QString path = TypeStemsPath(library, QStringLiteral("tr-en"), *full);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(QDir().mkpath(cache()));
    ASSERT_EQ(PrepareTypeStems(library, QStringLiteral("tr-en"), *full), StemsPrepared::Written);
    // kitap and gitti directly, masa and ışık backwards (whatever their
    // case); ev, deniz and a/b have no article.
    EXPECT_EQ(read(path), QByteArray("4\nkitap/1,5\nmasa/1\nışık/1,5\ngitti\n"));
    // A second call finds the list already current and writes nothing.
    EXPECT_EQ(PrepareTypeStems(library, QStringLiteral("tr-en"), *full), StemsPrepared::Fresh);
    // "tr-tr" reads what "tr-en" reads: the same list.
    EXPECT_EQ(TypeStemsPath(library, QStringLiteral("tr-tr"), *full), path);
    EXPECT_EQ(PrepareTypeStems(library, QStringLiteral("tr-tr"), *full), StemsPrepared::Fresh);
}

TEST_F(TypeStemsTest, GivesTheBaseFormsThePageCanShowAsTheWholeListDoes)
{
    DictionaryLibrary library({dicts()}, cache());
    const auto full = turkish();
    ASSERT_TRUE(QDir().mkpath(cache()));
    ASSERT_EQ(PrepareTypeStems(library, QStringLiteral("tr-en"), *full), StemsPrepared::Written);
    // The cut-down list is loaded with the full list's affix file, so both lists apply the same
    // rules.
    HunspellDictionary cut(full->affPath(), TypeStemsPath(library, QStringLiteral("tr-en"), *full));
    Morphology morphology(QString(), {hunspellFolder()});
    const TypeDictionaries reads = DictionariesOfType(library, QStringLiteral("tr-en"));
    // A base form counts as shown if it is a headword of the direct dictionary or appears among
    // the backward dictionary's translations.
    const auto shown = [&reads](const QString& base) {
        return reads.direct->hasHeadword(base) || reads.backwards->hasReverse(base);
    };
    // The words include inflected forms, the two-level affix form, a wrongly unsoftened "kitapı",
    // a capitalised word, an unknown word and the empty string.
    for (const char* word : {"kitaplar", "kitaplarda", "kitabı", "kitapı", "masalar", "masalarda", "Işıklar", "ışıkı",
                             "evler", "evlerde", "denizler", "gitti", "kitap", "zzz", ""}) {
        const QString w = QString::fromUtf8(word);
        QStringList whole, fromCut;
        // From the full list, only base forms the page would show are kept. The cut-down list's
        // forms are taken unfiltered, and the two lists must match in order.
        for (const auto& form : morphology.baseForms(w, QStringLiteral("tur")))
            if (shown(form.base))
                whole << form.base;
        for (const auto& form : morphology.baseForms(w, QStringLiteral("tur"), 4, &cut))
            fromCut << form.base;
        EXPECT_EQ(fromCut, whole) << word;
    }
    EXPECT_EQ(morphology.baseForms(QStringLiteral("kitaplarda"), QStringLiteral("tur"), 4, &cut).at(0).base,
              QStringLiteral("kitap"));
}

TEST_F(TypeStemsTest, AChangedSourceMakesANewListAndTheOldOneGoes)
{
    ASSERT_TRUE(QDir().mkpath(cache()));
    const auto full = turkish();
    QString first;
    {
        DictionaryLibrary library({dicts()}, cache());
        first = TypeStemsPath(library, QStringLiteral("tr-en"), *full);
        ASSERT_EQ(PrepareTypeStems(library, QStringLiteral("tr-en"), *full), StemsPrepared::Written);
    }
    struct Change {
        const char* what;
        std::function<void()> make;
        QByteArray kept;
    };
    // The changes build on one another, so each expected list reflects every change so far. For
    // example, deniz stays after the second change, while masa goes because the new
    // English–Turkish dictionary no longer has the table article.
    const std::vector<Change> changes{
        {"a new Turkish–English article",
         [&] {
             PutPlainDictionary(dicts(), QStringLiteral("freedict-tur-eng"),
                                {{"deniz", "deniz <n>\nsea\n"}, {"kitap", "kitap <n>\nbook\n"}});
         },
         "4\nkitap/1,5\nmasa/1\nışık/1,5\ndeniz/2\n"},
        {"an English–Turkish article gone",
         [&] {
             PutPlainDictionary(dicts(), QStringLiteral("freedict-eng-tur"), {{"light", "light <n>\nışık\n"}});
         },
         "3\nkitap/1,5\nışık/1,5\ndeniz/2\n"},
        {"a new word list", [&] { put(hunspellFolder() + QStringLiteral("/tr_TR.dic"), "2\nev/2\nkitap/1\n"); },
         "1\nkitap/1\n"},
    };
    QString previous = first;
    for (const Change& change : changes) {
        change.make();
        DictionaryLibrary library({dicts()}, cache());
        const QString path = TypeStemsPath(library, QStringLiteral("tr-en"), *full);
        // Each change to a source gives a different path, and the list at the new path has to be
        // written.
        EXPECT_NE(path, previous) << change.what;
        EXPECT_EQ(PrepareTypeStems(library, QStringLiteral("tr-en"), *full), StemsPrepared::Written) << change.what;
        EXPECT_EQ(read(path), change.kept) << change.what;
        // Only the newest list stays in the cache; the earlier one has been removed.
        EXPECT_EQ(stemFiles(), QStringList{QFileInfo(path).fileName()}) << change.what;
        previous = path;
    }
}

TEST_F(TypeStemsTest, AListNotWholeIsNotUsedAndIsMadeAgain)
{
    ASSERT_TRUE(QDir().mkpath(cache()));
    DictionaryLibrary library({dicts()}, cache());
    Morphology morphology(QString(), {hunspellFolder()});
    // The TypeStems object is made before any list exists and is kept across every damaged version
    // of the file.
    TypeStems stems(library, morphology);
    const auto full = turkish();
    const QString path = TypeStemsPath(library, QStringLiteral("tr-en"), *full);
    ASSERT_EQ(PrepareTypeStems(library, QStringLiteral("tr-en"), *full), StemsPrepared::Written);
    const QByteArray whole = read(path);
    for (const QByteArray& damaged :
         {whole.left(whole.size() / 2), whole.chopped(1), QByteArray("9\nkitap/1\n"), QByteArray("x\n"), QByteArray()}) {
        put(path, damaged);
        // A damaged list is not used, and Prepare writes it again with the same content as before.
        EXPECT_EQ(stems.forType(QStringLiteral("tr-en")), nullptr) << damaged.constData();
        EXPECT_EQ(PrepareTypeStems(library, QStringLiteral("tr-en"), *full), StemsPrepared::Written) << damaged.constData();
        EXPECT_EQ(read(path), whole);
    }
    // Once the file is whole again, the same object returns a list, and that list gives kitap for
    // "kitaplar".
    ASSERT_NE(stems.forType(QStringLiteral("tr-en")), nullptr);
    EXPECT_EQ(stems.forType(QStringLiteral("tr-en"))->stems(QStringLiteral("kitaplar")),
              QStringList{QStringLiteral("kitap")});
}

TEST_F(TypeStemsTest, NothingIsMadeWithoutACacheFolderOrWithAnUnreadableList)
{
    const auto full = turkish();
    DictionaryLibrary noCache({dicts()});
    // A library without a cache folder gives no path, and Prepare reports Failed.
    EXPECT_TRUE(TypeStemsPath(noCache, QStringLiteral("tr-en"), *full).isEmpty());
    EXPECT_EQ(PrepareTypeStems(noCache, QStringLiteral("tr-en"), *full), StemsPrepared::Failed);

    ASSERT_TRUE(QDir().mkpath(cache()));
    DictionaryLibrary library({dicts()}, cache());
    // A list in a character set the cut does not read is left whole.
    put(hunspellFolder() + QStringLiteral("/tr_TR.aff"), "SET ISO8859-9\nFLAG num\n");
    EXPECT_EQ(PrepareTypeStems(library, QStringLiteral("tr-en"), *full), StemsPrepared::Failed);
    // English has none: WordNet answers it first.
    const auto english = HunspellDictionary::ForLanguage(QStringLiteral("eng"), HunspellDictionary::DefaultFolders());
    ASSERT_TRUE(english);
    for (const char* type : {"en-en", "en-tr", "xx-yy"})
        EXPECT_TRUE(TypeStemsPath(library, QString::fromLatin1(type), *english).isEmpty()) << type;
    // A type without its dictionaries has no list.
    QDir(dicts()).removeRecursively();
    DictionaryLibrary none({dicts()}, cache());
    EXPECT_TRUE(TypeStemsPath(none, QStringLiteral("tr-en"), *full).isEmpty());
    EXPECT_TRUE(stemFiles().isEmpty());
}

TEST_F(TypeStemsTest, AStopWritesNothing)
{
    ASSERT_TRUE(QDir().mkpath(cache()));
    // Enough words for the stop to be looked at while they are read.
    QByteArray many = "20001\n";
    for (int i = 0; i < 20000; ++i)
        many += "kitap" + QByteArray::number(i) + "/1\n";
    put(hunspellFolder() + QStringLiteral("/tr_TR.dic"), many + "kitap/1\n");
    DictionaryLibrary library({dicts()}, cache());
    std::stop_source stop;
    // The stop is requested before the call, so Prepare reports Stopped and no list is written.
    stop.request_stop();
    EXPECT_EQ(PrepareTypeStems(library, QStringLiteral("tr-en"), *turkish(), stop.get_token()), StemsPrepared::Stopped);
    EXPECT_TRUE(stemFiles().isEmpty());
}

TEST_F(TypeStemsTest, TheResultPageUsesTheListWithoutReadingTheWholeOne)
{
    auto library = std::make_shared<DictionaryLibrary>(QStringList{dicts()}, cache());
    SiteRouter router(library);
    auto morphology = std::make_shared<Morphology>(QString(), QStringList{hunspellFolder()});
    router.setMorphology(morphology);
    const auto page = [&router](const char* word) {
        // The word is percent-encoded before it goes into the query string.
        return QString::fromUtf8(router
                                     .serve(SiteRouter::Site::Home, QStringLiteral("/en/dictionary/popupdic.aspx"),
                                            QStringLiteral("dic=tr-en&word=") +
                                                QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(word))))
                                     .body);
    };

    // The warm-up builds a list for tr-en only. tr-tr uses the same list, so it has no build of
    // its own.
    const WarmUpOutcome warm = WarmDictionaryCaches({dicts()}, cache(), {}, {hunspellFolder()});
    EXPECT_TRUE(warm.built.contains(QStringLiteral("tr-en stems"))) << warm.built.join(u',').toStdString();
    EXPECT_FALSE(warm.built.contains(QStringLiteral("tr-tr stems")));

    const QString kitaplar = page("kitaplarda");
    EXPECT_TRUE(kitaplar.contains(QStringLiteral("book"))) << kitaplar.toStdString();
    const QString masalar = page("masalar");
    EXPECT_TRUE(masalar.contains(QStringLiteral("table"))) << masalar.toStdString();
    // Both look-ups were answered from the cut-down list, and the full Turkish list was never
    // loaded.
    EXPECT_FALSE(morphology->hunspell(QStringLiteral("tur"))->loaded());

    // A word with no entry asks the whole list for spellings, and the
    // cut-down one still gives the stems.
    page("kitapz");
    EXPECT_TRUE(morphology->hunspell(QStringLiteral("tur"))->loaded());
    EXPECT_TRUE(page("kitaplar").contains(QStringLiteral("book")));
}

TEST_F(TypeStemsTest, WithoutAListTheWholeOneAnswers)
{
    auto library = std::make_shared<DictionaryLibrary>(QStringList{dicts()}, cache());
    SiteRouter router(library);
    auto morphology = std::make_shared<Morphology>(QString(), QStringList{hunspellFolder()});
    router.setMorphology(morphology);
    // No warm-up has run, so no list exists. The page falls back to the full list and does not
    // write one itself.
    const QString body = QString::fromUtf8(router
                                               .serve(SiteRouter::Site::Home, QStringLiteral("/en/dictionary/popupdic.aspx"),
                                                      QStringLiteral("dic=tr-en&word=kitaplar"))
                                               .body);
    EXPECT_TRUE(body.contains(QStringLiteral("book"))) << body.toStdString();
    EXPECT_TRUE(morphology->hunspell(QStringLiteral("tur"))->loaded());
    EXPECT_TRUE(stemFiles().isEmpty());
}

}  // namespace

namespace {

TEST_F(TypeStemsTest, TheWarmUpMakesTheListThenItIsReadAheadOfTheFirstLookUp)
{
    DictionaryLibrary library({dicts()}, cache());
    Morphology morphology(QString(), {hunspellFolder()});
    TypeStems stems(library, morphology);
    EXPECT_EQ(stems.forType(QStringLiteral("tr-en")), nullptr);  // not made yet
    // The callback runs while this thread waits, so done is atomic. The loop polls every 10 ms and
    // gives up after 60 s.
    std::atomic<bool> done{false};
    {
        // The warm-up object is destroyed at the end of this block, before done is checked.
        DictionaryWarmUp warmUp({dicts()}, cache(), {hunspellFolder()});
        warmUp.setAfterwards([&] {
            stems.readLists();
            done = true;
        });
        warmUp.start();
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 60000)
            QThread::msleep(10);
    }
    ASSERT_TRUE(done);
    // The list was read by readLists, before any look-up. tr-tr gets the same object, en-tr gets
    // none, and the full Turkish list stays unloaded.
    HunspellDictionary* list = stems.forType(QStringLiteral("tr-en"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->loaded());
    EXPECT_EQ(stems.forType(QStringLiteral("tr-tr")), list);
    EXPECT_EQ(stems.forType(QStringLiteral("en-tr")), nullptr);
    EXPECT_FALSE(morphology.hunspell(QStringLiteral("tur"))->loaded());
    EXPECT_EQ(list->stems(QStringLiteral("masalarda")), QStringList{QStringLiteral("masa")});
}

}  // namespace
