// StarDict dictionaries: the article markup their entry types become, each
// variant of their files, damaged files, and their road through the library
// (converted once, several per pair in the user's order).
#include "lexicon/stardict/StarDict.h"
#include "lexicon/DictionaryLibrary.h"
#include "lexicon/own/ArticleMarkup.h"
#include "lexicon/own/OwnConversion.h"
#include "lexicon/own/OwnLanguages.h"

#include "StarDictFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wm::lexicon;
using wm::site::DictionaryLibrary;

namespace {

StarDictFixture EnglishTurkish()
{
    StarDictFixture f;
    f.articles = {{"book", "kitap; defter"}, {"house", "ev"}, {"peace", "barış\nhuzur"}};
    return f;
}

std::vector<OwnArticle> ReadAllArticles(const QString& ifo, QString* error, QStringList* notes = nullptr)
{
    std::vector<OwnArticle> out;
    const auto info = ReadStarDictInfo(ifo, error);
    if (!info)
        return out;
    *error = ReadStarDict(
        *info, [&out](OwnArticle&& a) { out.push_back(std::move(a)); }, {}, notes);
    return out;
}

}  // namespace

// Each case pairs a markup dialect with input and the exact output expected. Scripts, event
// attributes, javascript links, style blocks and unknown classes are dropped; bword links become
// ref anchors carrying the decoded word; unclosed tags are closed; stray closers and a cut-off tag
// at the end vanish; a surrogate character reference becomes U+FFFD and an unknown entity is
// escaped.
TEST(ArticleMarkup, SourcesBecomeTheSafeMarkup)
{
    struct Case {
        MarkupSource source;
        const char* in;
        const char* out;
    } cases[] = {
        {MarkupSource::Html, "<b>bold</b> <script>alert(1)</script>text", "<b>bold</b> text"},
        {MarkupSource::Html, "<img src=x onerror=alert(1)><i onclick=\"x()\">it</i>", "<i>it</i>"},
        {MarkupSource::Html, "<a href=\"bword://go%20on\">go on</a>", "<a class=\"ref\" data-word=\"go on\">go on</a>"},
        {MarkupSource::Html, "<a href=\"javascript:alert(1)\">x</a>", "x"},
        {MarkupSource::Html, "<b><i>open", "<b><i>open</i></b>"},
        {MarkupSource::Html, "a</b>c", "ac"},
        {MarkupSource::Html, "&lt;tag&gt; &amp; &#x130; &#55296; &bogus;", "&lt;tag&gt; &amp; İ \xEF\xBF\xBD &amp;bogus;"},
        {MarkupSource::Html, "<p>one</p><p>two</p>", "one<br>two"},
        {MarkupSource::Html, "<ul><li>x</li></ul>", "<div class=\"m1\">x<br></div>"},
        {MarkupSource::Html, "<style>b{}</style><font color=red>r</font>", "<span class=\"c\">r</span>"},
        {MarkupSource::Html, "x <b", "x "},
        {MarkupSource::Pango, "<span foreground=\"blue\">n.</span> line\nnext", "<span class=\"c\">n.</span> line<br>next"},
        {MarkupSource::Pango, "<big>big</big> <tt>t</tt>", "big t"},
        {MarkupSource::Xdxf, "<k>go</k> <tr>ɡəʊ</tr> <dtrn>gitmek</dtrn> <ex>let's go</ex> <kref>went</kref>",
         "<b>go</b> <span class=\"t\">ɡəʊ</span> <span class=\"trn\">gitmek</span> <span class=\"ex\">let&#39;s go</span> "
         "<a class=\"ref\" data-word=\"went\">went</a>"},
        {MarkupSource::Xdxf, "<abr>n.</abr><co>note</co><blockquote>a<blockquote>b</blockquote></blockquote>",
         "<span class=\"p\">n.</span><span class=\"com\">note</span><div class=\"m1\">a<div class=\"m2\">b</div></div>"},
        {MarkupSource::Markup, "<div class=\"m2\">x</div><span class=\"trn\">y</span><span class=\"evil\">z</span>",
         "<div class=\"m2\">x</div><span class=\"trn\">y</span>z"},
        {MarkupSource::Markup,
         "<a class=\"ref\" data-word=\"a&quot; onclick=&quot;x\">w</a><div class=\"m1\" style=\"x\">s</div>",
         "<a class=\"ref\" data-word=\"a&quot; onclick=&quot;x\">w</a><div class=\"m1\">s</div>"},
        {MarkupSource::Markup, "<a href=\"http://x\">w</a><iframe>hidden</iframe>", "w"},
    };
    for (const Case& c : cases) {
        QString expected = QString::fromUtf8(c.out);
        // The table writes the apostrophe as &#39; but the converter emits a plain apostrophe, so
        // the expected string is rewritten before comparing.
        expected.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
        // Streaming the input makes a failing case name itself in the test output.
        EXPECT_EQ(ToArticleMarkup(QString::fromUtf8(c.in), c.source), expected) << c.in;
    }
}

// Ten thousand unclosed <b> tags must not exhaust the converter: the text survives and the tags
// stay paired.
TEST(ArticleMarkup, DeepNestingKeepsTheTextAndStaysBalanced)
{
    QString in;
    for (int i = 0; i < 10000; ++i)
        in += QStringLiteral("<b>");
    in += QStringLiteral("deep");
    const QString out = ToArticleMarkup(in, MarkupSource::Html);
    EXPECT_TRUE(out.contains(QStringLiteral("deep")));
    EXPECT_EQ(out.count(QStringLiteral("<b>")), out.count(QStringLiteral("</b>")));
    // Of the 10000 opened tags at most 32 may be kept, so nesting depth in the output is bounded
    // whatever the input.
    EXPECT_LE(out.count(QStringLiteral("<b>")), 32);
}

TEST(ArticleMarkup, TextAndTranslations)
{
    const QString markup =
        QStringLiteral("<b>go</b><br><span class=\"trn\">gitmek</span>, <span class=\"trn\"><i>yürümek</i></span>"
                       "<div class=\"m1\">&amp; more</div>");
    // Plain text turns <br> and div boundaries into newlines and unescapes &amp;, while inner tags
    // such as <i> are stripped.
    EXPECT_EQ(ArticleMarkupText(markup), QStringLiteral("go\ngitmek, yürümek\n& more"));
    // Only trn spans count as translations, in document order, with their inner markup removed.
    EXPECT_EQ(ArticleMarkupTranslations(markup), (QStringList{QStringLiteral("gitmek"), QStringLiteral("yürümek")}));
}

TEST(OwnLanguages, PairFromHeadersOrName)
{
    // name is the book title; index and contents are the header languages; from and to are the
    // expected three-letter codes, empty when no pair can be told.
    struct Case {
        const char* name;
        const char* index;
        const char* contents;
        const char* from;
        const char* to;
    } cases[] = {
        {"English-Turkish", "", "", "eng", "tur"},
        {"Türkçe-İngilizce Sözlük", "", "", "tur", "eng"},
        {"Big dictionary (En-Tr)", "", "", "eng", "tur"},
        {"Anything", "English", "Turkish", "eng", "tur"},
        {"German → English", "", "", "deu", "eng"},
        {"My words", "", "", "", ""},
        {"Klingon-English", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // The trailing 0 fills the last field of OwnDictionaryInfo, which this test does not
        // exercise.
        OwnDictionaryInfo info{QString::fromUtf8(c.name), QString::fromUtf8(c.index), QString::fromUtf8(c.contents), 0};
        const auto [from, to] = LanguagePair(info);
        EXPECT_EQ(from, QString::fromLatin1(c.from)) << c.name;
        EXPECT_EQ(to, QString::fromLatin1(c.to)) << c.name;
    }
}

// Every way the files may come gives the same articles.
struct Variant {
    // Used both as the failure label and, through the name generator below, as the suffix of the
    // test name.
    const char* name;
    // Alters the default English-Turkish fixture before it is written to disk.
    void (*change)(StarDictFixture&);
};

class StarDictVariants : public testing::TestWithParam<Variant> {};

// Whatever the variant, the same three articles must come back in index order with their markup
// unchanged.
TEST_P(StarDictVariants, ReadsEveryArticle)
{
    QTemporaryDir dir;
    StarDictFixture f = EnglishTurkish();
    GetParam().change(f);
    const QString ifo = StarDictWrite(dir.path(), QStringLiteral("en-tr"), f);
    QString error;
    const auto articles = ReadAllArticles(ifo, &error);
    ASSERT_EQ(error, QString());
    ASSERT_EQ(articles.size(), 3u);
    EXPECT_EQ(articles[0].headwords.front(), QStringLiteral("book"));
    EXPECT_EQ(articles[0].markup, QStringLiteral("kitap; defter"));
    // A newline in plain text becomes <br>, as the third fixture article shows.
    EXPECT_EQ(articles[2].markup, QStringLiteral("barış<br>huzur"));
}

// The last argument turns each Variant's name into the instantiated test's name, such as
// Files/StarDictVariants.ReadsEveryArticle/dictzip.
INSTANTIATE_TEST_SUITE_P(Files, StarDictVariants,
                         testing::Values(Variant{"plain", [](StarDictFixture&) {}},
                                         Variant{"dictzip", [](StarDictFixture& f) { f.dictzip = true; }},
                                         Variant{"gzipIndex", [](StarDictFixture& f) { f.gzipIndex = true; }},
                                         Variant{"offsets64",
                                                 [](StarDictFixture& f) {
                                                     // 64-bit offsets are set together with version
                                                     // 3.0.0, since the damage case SixtyFourIn242 shows
                                                     // that 2.4.2 files may not carry them.
                                                     f.offsets64 = true;
                                                     f.version = "3.0.0";
                                                 }},
                                         Variant{"all",
                                                 [](StarDictFixture& f) {
                                                     // Combines every variant at once, so gzip, dictzip
                                                     // and wide offsets must work together.
                                                     f.offsets64 = true;
                                                     f.version = "3.0.0";
                                                     f.gzipIndex = true;
                                                     f.dictzip = true;
                                                 }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StarDict, SynonymsAreHeadwordsOfTheirArticle)
{
    QTemporaryDir dir;
    StarDictFixture f = EnglishTurkish();
    // Each synonym names an article by its position in the index: 0 is book and 1 is house, and
    // peace gets none.
    f.synonyms = {{"tome", 0}, {"home", 1}, {"volume", 0}};
    QString error;
    const auto articles = ReadAllArticles(StarDictWrite(dir.path(), QStringLiteral("syn"), f), &error);
    ASSERT_EQ(error, QString());
    ASSERT_EQ(articles.size(), 3u);
    // The article's own word comes first, then its synonyms in the order they were given, so book,
    // tome, volume.
    EXPECT_EQ(articles[0].headwords, (QStringList{"book", "tome", "volume"}));
    EXPECT_EQ(articles[1].headwords, (QStringList{"house", "home"}));
}

TEST(StarDict, EachEntryType)
{
    // sequence is the sametypesequence letters; when it is empty, each part of data begins with
    // its own type letter. note is the expected joined notes, empty when nothing was skipped.
    struct Case {
        QByteArray sequence;
        QByteArray data;
        const char* markup;
        const char* note;
    } cases[] = {
        {"tm", QByteArray("ɡəʊ\0gitmek", 13), "<span class=\"t\">[ɡəʊ]</span><br>gitmek", ""},
        {"h", "<b>ev</b><script>x</script>", "<b>ev</b>", ""},
        {"g", "<i>ev</i>", "<i>ev</i>", ""},
        {"x", "<k>house</k> <dtrn>ev</dtrn>", "<b>house</b> <span class=\"trn\">ev</span>", ""},
        {"", QByteArray("mev\0h<u>yurt</u>\0", 15), "ev<br><u>yurt</u>", ""},
        {"", QByteArray("mev\0W\0\0\0\x02zz", 12), "ev", "sounds (type W) are not played"},
        {"mP", QByteArray("ev\0\0\0\0\x01p", 8), "ev", "pictures (type P) are not shown"},
        {"mk", QByteArray("ev\0<k/>", 7), "ev", "entries of type k are not shown"},
    };
    for (const Case& c : cases) {
        QStringList notes;
        // Streaming the sequence lets a failing case name itself in the test output.
        EXPECT_EQ(StarDictArticleMarkup(c.data, c.sequence, &notes), QString::fromUtf8(c.markup)) << c.sequence.constData();
        // Notes are joined with ';' so that a case with several skipped parts could still be
        // compared as one string.
        EXPECT_EQ(notes.join(u';'), QString::fromUtf8(c.note)) << c.sequence.constData();
    }
}

// Each damage named with its file, never a crash or a hang.
struct Damage {
    // Used both as the failure label and as the instantiated test's name suffix.
    const char* name;
    // Called twice: first with the plain folder to alter the fixture before writing, then with the
    // folder prefixed by "after:" to damage the written files.
    void (*change)(StarDictFixture&, const QString& folder);
    // Only a substring of the reader's message is required, so the wording around it may vary.
    const char* error;
};

class StarDictDamage : public testing::TestWithParam<Damage> {};

TEST_P(StarDictDamage, SaysWhichFileAndWhy)
{
    QTemporaryDir dir;
    StarDictFixture f = EnglishTurkish();
    GetParam().change(f, dir.path());
    // The dictionary is always named d, so the reader opens d.ifo in the temporary folder.
    const QString ifo = QDir(dir.path()).filePath(QStringLiteral("d.ifo"));
    // The fixture is written only when the first call has not already put a d.ifo in place.
    if (!QFile::exists(ifo))
        StarDictWrite(dir.path(), QStringLiteral("d"), f);
    // The second call may overwrite, truncate or remove the files that were just written.
    GetParam().change(f, QStringLiteral("after:") + dir.path());
    QString error;
    const auto articles = ReadAllArticles(ifo, &error);
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().error))) << qPrintable(error);
}

namespace {
// Shrinks the file by `by` bytes, cutting its tail.
void Truncate(const QString& path, qint64 by)
{
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    f.resize(f.size() - by);
}
// WriteOnly truncates any existing file first, so the file ends up holding exactly `bytes`.
void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}
// Tells the two calls of a Damage change apart; on the second call it strips the 6-character
// "after:" prefix and leaves the bare folder in `folder`.
bool After(QString& folder)
{
    if (!folder.startsWith(QLatin1String("after:")))
        return false;
    folder = folder.mid(6);
    return true;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Files, StarDictDamage,
    testing::Values(
        Damage{"NotAnIfo",
               [](StarDictFixture&, const QString& given) {
                   QString d = given;
                   if (After(d))
                       Put(d + "/d.ifo", "hello\n");
               },
               "does not start as a StarDict description"},
        Damage{"OldVersion", [](StarDictFixture& f, const QString&) { f.version = "2.4.1"; }, "version \"2.4.1\""},
        Damage{"WrongWordCount", [](StarDictFixture& f, const QString&) { f.wordCountError = 2; },
               "the .idx file holds 3 words where the .ifo file says 5"},
        Damage{"WrongIdxSize", [](StarDictFixture& f, const QString&) { f.idxSizeError = 5; }, "the .idx file holds"},
        Damage{"TruncatedIdx",
               [](StarDictFixture& f, const QString& given) {
                   QString d = given;
                   // Lowers the declared index size by the same 3 bytes that are cut off below, so
                   // the size check agrees and the reader meets the cut entry itself.
                   f.idxSizeError = -3;
                   if (After(d))
                       Truncate(d + "/d.idx", 3);
               },
               "the .idx file ends inside an entry"},
        Damage{"TruncatedDict",
               [](StarDictFixture&, const QString& given) {
                   QString d = given;
                   // Removing 4 bytes from the end of the .dict leaves the last article's offset
                   // and size pointing beyond the file.
                   if (After(d))
                       Truncate(d + "/d.dict", 4);
               },
               "points past the end of the .dict file"},
        Damage{"Wide64In32",
               [](StarDictFixture& f, const QString&) {
                   // The index is written with 64-bit offsets and version 3.0.0, but ifoSays64
                   // makes the description claim 32-bit ones, so the reader must detect the
                   // mismatch from the .idx itself.
                   f.offsets64 = true;
                   f.version = "3.0.0";
                   f.ifoSays64 = true;
               },
               "the .idx file has 64-bit offsets where the .ifo file says 32"},
        Damage{"SixtyFourIn242", [](StarDictFixture& f, const QString&) { f.offsets64 = true; },
               "which version 2.4.2 does not have"},
        Damage{"SynOutside",
               [](StarDictFixture& f, const QString&) {
                   // Only three articles exist, so index 7 lies past the last one.
                   f.synonyms = {{"tome", 7}};
               },
               "the .syn file points outside the index"},
        Damage{"HugeArticle",
               [](StarDictFixture& f, const QString& given) {
                   QString d = given;
                   if (!After(d))
                       return;
                   // An entry declaring an article of 2 GB.
                   QByteArray idx = StarDictMake(f).idx;
                   // An index entry is the word, a zero byte, a 4-byte offset and a 4-byte size;
                   // skipping "book" (4 bytes), its zero byte and the offset gives +5+4, so
                   // exactly the size field is overwritten.
                   idx.replace(idx.indexOf("book") + 5 + 4, 4, QByteArray("\x7f\xff\xff\xff", 4));
                   Put(d + "/d.idx", idx);
               },
               "more than a dictionary article can be"},
        Damage{"HugeIndexDeclared",
               [](StarDictFixture& f, const QString& given) {
                   QString d = given;
                   if (After(d))
                       Put(d + "/d.ifo",
                           "StarDict's dict ifo file\nversion=2.4.2\nbookname=x\nwordcount=3\nidxfilesize=3000000000\n");
                   (void)f;
               },
               "declares an index of 3000000000 bytes"},
        Damage{"MissingDict",
               [](StarDictFixture&, const QString& given) {
                   QString d = given;
                   if (After(d))
                       QFile::remove(d + "/d.dict");
               },
               "its .dict file is missing"},
        Damage{"BombIdxGz",
               [](StarDictFixture& f, const QString& given) {
                   QString d = given;
                   f.gzipIndex = true;
                   if (After(d))
                       Put(d + "/d.idx.gz", StarDictGzip(QByteArray(qsizetype{10} * 1024 * 1024, 'a')));
               },
               "holds more than the .ifo file's idxfilesize"}),
    [](const auto& info) { return std::string(info.param.name); });

// The library converts a StarDict dictionary once, answers from it like a
// dictd one, and makes it again when its files change.
TEST(StarDictLibrary, ConvertedOnceAndAgainWhenChanged)
{
    QTemporaryDir dir;
    const QString dicts = dir.filePath(QStringLiteral("dicts"));
    const QString cache = dir.filePath(QStringLiteral("cache"));
    QDir().mkpath(dicts + QStringLiteral("/mine"));
    StarDictFixture f;
    f.bookname = QStringLiteral("Türkçe-İngilizce");
    // With sametypesequence h, every article is read as HTML and sanitised, which is why the
    // script disappears below.
    f.sameTypeSequence = "h";
    f.articles = {{"ev", "<b>house</b>, home"}, {"kitap", "book<script>x</script>"}};
    // Maps "Kitap" onto article 1, kitap, adding a second headword that differs only in case.
    f.synonyms = {{"Kitap", 1}};
    f.dictzip = true;
    const QString ifo = StarDictWrite(dicts + QStringLiteral("/mine"), QStringLiteral("tr-en"), f);
    {
        DictionaryLibrary library({dicts}, cache);
        wm::site::Dictionary* d = library.find(QStringLiteral("tur"), QStringLiteral("eng"));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->name(), QStringLiteral("Türkçe-İngilizce"));
        const auto hits = d->lookup(QStringLiteral("kitap"));
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].entry.headword, QStringLiteral("kitap"));
        // The script part has been stripped by the HTML conversion.
        EXPECT_EQ(hits[0].entry.markup, QStringLiteral("book"));
        EXPECT_EQ(wm::site::TranslationTerms(hits[0].entry), QStringList{QStringLiteral("book")});
        // The first library had to convert the StarDict files and build its index.
        EXPECT_TRUE(d->indexBuilt());
        // Read backwards, English to Turkish, through its translations.
        const auto reverse = library.translate(QStringLiteral("house"), QStringLiteral("eng"), QStringLiteral("tur"));
        ASSERT_EQ(reverse.via, QStringLiteral("reverse"));
        EXPECT_EQ(reverse.terms, QStringList{QStringLiteral("ev")});
    }
    // The conversion in the cache must be recorded as current against every source file, including
    // the dictzipped data and the synonyms.
    EXPECT_TRUE(
        ConvertedFresh(cache, {ifo, dicts + "/mine/tr-en.idx", dicts + "/mine/tr-en.dict.dz", dicts + "/mine/tr-en.syn"}));
    {
        DictionaryLibrary library({dicts}, cache);
        wm::site::Dictionary* d = library.find(QStringLiteral("tur"), QStringLiteral("eng"));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->lookup(QStringLiteral("ev")).size(), 1u);
        EXPECT_FALSE(d->indexBuilt());  // the converted files and their index as the first library left them
    }
    // Adding an article and rewriting the files makes the cached conversion stale, so the next
    // library must convert again for okul to be found.
    f.articles.push_back({"okul", "school"});
    StarDictWrite(dicts + QStringLiteral("/mine"), QStringLiteral("tr-en"), f);
    {
        DictionaryLibrary library({dicts}, cache);
        wm::site::Dictionary* d = library.find(QStringLiteral("tur"), QStringLiteral("eng"));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->lookup(QStringLiteral("okul")).size(), 1u);
    }
}

TEST(StarDictLibrary, SeveralPerPairInTheUsersOrderAndOnlyThoseSwitchedOn)
{
    QTemporaryDir dir;
    const QString dicts = dir.filePath(QStringLiteral("dicts"));
    QDir().mkpath(dicts);
    StarDictFixture a = EnglishTurkish();
    a.bookname = QStringLiteral("Alpha English-Turkish");
    StarDictFixture b = EnglishTurkish();
    b.bookname = QStringLiteral("Beta (en-tr)");
    const QString alpha = StarDictWrite(dicts, QStringLiteral("a"), a);
    const QString beta = StarDictWrite(dicts, QStringLiteral("b"), b);
    StarDictFixture unknown = EnglishTurkish();
    unknown.bookname = QStringLiteral("Mystery");
    const QString mystery = StarDictWrite(dicts, QStringLiteral("c"), unknown);
    Put(dicts + QStringLiteral("/broken.ifo"), "garbage");
    // The user's order, enabled flags and chosen pairs are stored in this file and read back by
    // later libraries.
    const QString choices = dir.filePath(QStringLiteral("config/dictionaries.json"));
    const auto names = [](const std::vector<wm::site::Dictionary*>& ds) {
        QStringList out;
        for (auto* d : ds)
            out << d->name();
        return out;
    };
    const QString eng = QStringLiteral("eng"), tur = QStringLiteral("tur");
    {
        DictionaryLibrary library({dicts}, dir.filePath(QStringLiteral("cache")), choices);
        // Mystery does not appear because its title gives no pair, and broken.ifo is not usable,
        // so only the two recognised dictionaries are listed, in discovery order.
        EXPECT_EQ(names(library.dictionaries(eng, tur)), (QStringList{a.bookname, b.bookname}));
        QString error;
        // A step of -1 moves beta one place earlier in the pair's list.
        ASSERT_TRUE(library.move(beta, -1, &error)) << qPrintable(error);
        EXPECT_EQ(names(library.dictionaries(eng, tur)), (QStringList{b.bookname, a.bookname}));
        // A switched-off dictionary drops out of the list and out of find, which then returns the
        // first enabled one.
        ASSERT_TRUE(library.setEnabled(beta, false, &error));
        EXPECT_EQ(names(library.dictionaries(eng, tur)), (QStringList{a.bookname}));
        EXPECT_EQ(library.find(eng, tur)->name(), a.bookname);
        // Found, but its pair not known until the user says.
        const auto list = library.catalogue();
        const auto m = std::find_if(list.begin(), list.end(), [&](const auto& l) { return l.id == mystery; });
        ASSERT_NE(m, list.end());
        // The catalogue still lists a dictionary whose pair is unknown, carrying a problem text
        // instead of hiding it.
        EXPECT_FALSE(m->problem.isEmpty());
        const auto bad = std::find_if(list.begin(), list.end(), [](const auto& l) { return l.path.endsWith("broken.ifo"); });
        ASSERT_NE(bad, list.end());
        EXPECT_TRUE(bad->problem.contains(QStringLiteral("does not start as a StarDict description")));
        ASSERT_TRUE(library.setPair(mystery, eng, tur, &error));
    }
    // The choices are kept.
    DictionaryLibrary library({dicts}, dir.filePath(QStringLiteral("cache")), choices);
    // The new library reloads the choices: beta is still switched off, and mystery now sits in
    // English-Turkish after alpha.
    EXPECT_EQ(names(library.dictionaries(eng, tur)), (QStringList{a.bookname, unknown.bookname}));
    QString error;
    ASSERT_TRUE(library.setEnabled(beta, true, &error));
    // Switching beta back on restores the first place it was moved to.
    EXPECT_EQ(names(library.dictionaries(eng, tur)), (QStringList{b.bookname, a.bookname, unknown.bookname}));
    // Every dictionary's answer is there, each named.
    const auto t = library.translate(QStringLiteral("house"), eng, tur);
    // Each enabled dictionary contributes a hit, paired with its name, in the user's order.
    ASSERT_EQ(t.hits.size(), 3u);
    EXPECT_EQ(t.hits[0].first, b.bookname);
    (void)alpha;
}

TEST(StarDictLibrary, DamagedDictionaryLeavesTheOthersAlone)
{
    QTemporaryDir dir;
    const QString dicts = dir.filePath(QStringLiteral("dicts"));
    QDir().mkpath(dicts);
    StarDictFixture good = EnglishTurkish();
    good.bookname = QStringLiteral("Good English-Turkish");
    StarDictWrite(dicts, QStringLiteral("good"), good);
    StarDictFixture bad = EnglishTurkish();
    bad.bookname = QStringLiteral("Bad English-Turkish");
    // Index 99 is outside the three articles, so this dictionary fails while it is being read.
    bad.synonyms = {{"x", 99}};
    StarDictWrite(dicts, QStringLiteral("bad"), bad);
    DictionaryLibrary library({dicts}, dir.filePath(QStringLiteral("cache")));
    // Only the undamaged dictionary answers; the damaged one gives no hit and raises nothing.
    const auto t = library.translate(QStringLiteral("peace"), QStringLiteral("eng"), QStringLiteral("tur"));
    ASSERT_EQ(t.hits.size(), 1u);
    EXPECT_EQ(t.hits[0].first, good.bookname);
    for (const auto& l : library.catalogue()) {
        if (l.name == bad.bookname) {
            // The damaged dictionary's reason is reported through the catalogue instead.
            EXPECT_TRUE(l.problem.contains(QStringLiteral("the .syn file points outside the index")))
                << qPrintable(l.problem);
        }
    }
}

// A DSL dictionary takes the same road: found beside the StarDict ones,
// its pair from its headers, converted once.
TEST(OwnLibrary, DslDictionaryAnswersLikeTheOthers)
{
    QTemporaryDir dir;
    const QString dicts = dir.filePath(QStringLiteral("dicts"));
    QDir().mkpath(dicts);
    // The headers give the title and the pair; the entry is a headword line followed by a
    // tab-indented body in DSL tags.
    Put(dicts + QStringLiteral("/mine.dsl"),
        "#NAME \"My DSL\"\n#INDEX_LANGUAGE \"Turkish\"\n#CONTENTS_LANGUAGE \"English\"\n\n"
        "okul\n\t[m1][trn]school[/trn][/m1]\n");
    DictionaryLibrary library({dicts}, dir.filePath(QStringLiteral("cache")));
    wm::site::Dictionary* d = library.find(QStringLiteral("tur"), QStringLiteral("eng"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name(), QStringLiteral("My DSL"));
    const auto hits = d->lookup(QStringLiteral("okul"));
    // On failure, the dictionary's damage text is printed to explain the missing hit.
    ASSERT_EQ(hits.size(), 1u) << qPrintable(d->damage());
    // The [trn] tag ends up as a translation term, as trn spans do in the markup tests.
    EXPECT_EQ(wm::site::TranslationTerms(hits[0].entry), QStringList{QStringLiteral("school")});
    const auto list = library.catalogue();
    ASSERT_FALSE(list.empty());
    // This folder holds only the DSL file, so the first catalogue entry must be that dictionary.
    EXPECT_EQ(list.front().format, QStringLiteral("DSL"));
}
