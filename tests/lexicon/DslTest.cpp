// The DSL reader: headwords and article markup from DSL snippets, the
// encodings and compressed files, and bad input that must end in a clear
// error rather than a crash or a hang.
#include "ArticleMarkupCheck.h"
#include "lexicon/dsl/DslReader.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <ostream>
#include <vector>

// Failures print text, not code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace wm::lexicon;

namespace {

// Everything one ReadDsl call produces: the header fields, the articles in the order they were
// delivered, and the returned error text.
struct Result {
    OwnDictionaryInfo info;
    std::vector<OwnArticle> articles;
    QString error;
};

// Each test gets a fresh temporary folder, removed when the fixture ends, so file names can be
// reused across tests.
class DslFiles : public testing::Test {
protected:
    // Overwrites any file of the same name; the QFile closes when it leaves scope, so the bytes
    // are on disk before the path is returned.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QString path = dslFolder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // The callback always returns true, so reading goes on until the end of the file or an error.
    static Result read(const QString& path)
    {
        Result r;
        r.error = ReadDsl(path, r.info, [&](OwnArticle&& a) {
            r.articles.push_back(std::move(a));
            return true;
        });
        // Every delivered article, even one read before a failure, must pass the markup check with
        // no fault text.
        for (const OwnArticle& a : r.articles)
            EXPECT_EQ(ArticleMarkupFault(a.markup), QString()) << qPrintable(a.markup.left(300));
        return r;
    }

    // Snippets are written as UTF-8 to the same t.dsl, each call replacing the previous one.
    Result readText(const QString& text) { return read(write(QStringLiteral("t.dsl"), text.toUtf8())); }

    QTemporaryDir dslFolder;
};

// Writes each UTF-16 code unit in the chosen byte order, so characters outside the BMP such as the
// emoji go out as their surrogate pairs.
QByteArray Utf16(const QString& text, bool bigEndian, bool bom)
{
    QByteArray out;
    if (bom)
        out += bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

QByteArray Gzip(const QByteArray& data)
{
    z_stream zs{};
    // A window-bits value of 16+MAX_WBITS makes zlib write a gzip wrapper, which is what the .dz
    // readers expect.
    deflateInit2(&zs, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The buffer is the deflate bound plus a margin, so a single Z_FINISH call can write the whole
    // stream.
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(data.size()))) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // Trims the buffer to the bytes deflate actually produced.
    out.resize(static_cast<qsizetype>(zs.total_out));
    deflateEnd(&zs);
    return out;
}

}  // namespace

// Each case is one article; the headword list and markup must match exactly, including the order
// of alternative headwords (the full form before the shortened one).
TEST_F(DslFiles, SnippetsGiveHeadwordsAndMarkup)
{
    struct Case {
        const char* name;
        QString dsl;
        QStringList headwords;
        QString markup;
    } cases[] = {
        {"indented translation",
         u"cat\n\t[m1][trn]kedi[/trn][/m]\n"_qs,
         {u"cat"_qs},
         uR"(<div class="m1"><span class="trn">kedi</span></div>)"_qs},
        {"several headword lines share an article", u"colour\ncolor\n\trenk\n"_qs, {u"colour"_qs, u"color"_qs}, u"renk"_qs},
        {"unsorted part is shown, not found", u"{(}to{)} go\n\tgitmek\n"_qs, {u"go"_qs}, u"<b>(to) go</b><br>gitmek"_qs},
        {"optional part gives both", u"colo(u)r\n\trenk\n"_qs, {u"colour"_qs, u"color"_qs}, u"renk"_qs},
        {"optional word", u"go (out)\n\tçıkmak\n"_qs, {u"go out"_qs, u"go"_qs}, u"çıkmak"_qs},
        {"stress in the headword", u"ca{[']}t{[/']}\n\tkedi\n"_qs, {u"cat"_qs}, u"kedi"_qs},
        {"escaped characters",
         u"a\\[b\\] \\(c\\)\n\t\\[x\\] \\{y\\} \\~ \\@ \\\\\n"_qs,
         {u"a[b] (c)"_qs},
         u"[x] {y} ~ @ \\"_qs},
        {"tilde is the headword", u"give\n\t[ex]~ up[/ex]\n"_qs, {u"give"_qs}, uR"(<span class="ex">give up</span>)"_qs},
        {"comments anywhere",
         u"{{a note}}cat{{x}}\n\tkedi{{ hidden }} evcil\n\t{{whole line}}\n"_qs,
         {u"cat"_qs},
         u"kedi evcil"_qs},
        {"comment over lines", u"cat\n\tkedi {{one\nmore\n}}\n\tevcil\n"_qs, {u"cat"_qs}, u"kedi <br>evcil"_qs},
        {"lines join with breaks, paragraphs with divs",
         u"a\n\tone\n\ttwo\n\t[m2]three[/m]\n\tfour\n"_qs,
         {u"a"_qs},
         uR"(one<br>two<div class="m2">three</div>four)"_qs},
        {"[m] and [m0] are no indent", u"a\n\t[m]one\n\t[m0]two\n"_qs, {u"a"_qs}, u"one<br>two"_qs},
        {"text styles",
         u"a\n\t[b]b[/b][i]i[/i][u]u[/u][sub]1[/sub][sup]2[/sup]\n"_qs,
         {u"a"_qs},
         u"<b>b</b><i>i</i><u>u</u><sub>1</sub><sup>2</sup>"_qs},
        {"labelled spans",
         u"a\n\t[p]n.[/p] [t]kæt[/t] [c red]r[/c] [c]c[/c] [com]m[/com] [!trs]s[/!trs]\n"_qs,
         {u"a"_qs},
         uR"(<span class="p">n.</span> <span class="t">kæt</span> <span class="c">r</span> <span class="c">c</span> <span class="com">m</span> <span class="trn">s</span>)"_qs},
        {"frames keep their text", u"a\n\t[*]more[/*] [lang id=2]kedi[/lang]\n"_qs, {u"a"_qs}, u"more kedi"_qs},
        {"links",
         u"a\n\tsee [ref]dog[/ref] and <<cat & co>>\n"_qs,
         {u"a"_qs},
         uR"(see <a class="ref" data-word="dog">dog</a> and <a class="ref" data-word="cat &amp; co">cat &amp; co</a>)"_qs},
        {"address and media as text",
         u"a\n\t[url]http://x/?a=1&b=2[/url] [s]cat.wav[/s]\n"_qs,
         {u"a"_qs},
         u"http://x/?a=1&amp;b=2 cat.wav"_qs},
        {"stress mark", u"a\n\tca[']t[/']\n"_qs, {u"a"_qs}, u"cat\u0301"_qs},
        {"HTML in the text is text",
         u"a\n\t<script>alert(\"x\")</script> & co\n"_qs,
         {u"a"_qs},
         u"&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; co"_qs},
        {"unknown tags are text", u"a\n\t[foo]x[/foo] [b\n"_qs, {u"a"_qs}, u"[foo]x[/foo] [b"_qs},
        {"tag left open is closed at the line's end", u"a\n\t[b]open\n\tnext\n"_qs, {u"a"_qs}, u"<b>open</b><br>next"_qs},
        {"stray close dropped", u"a\n\tclose[/b][/ref][/m]\n"_qs, {u"a"_qs}, u"close"_qs},
        {"misnested tags reopened", u"a\n\t[b]x[i]y[/b]z[/i]\n"_qs, {u"a"_qs}, u"<b>x<i>y</i></b><i>z</i>"_qs},
        {"unclosed link keeps its text", u"a\n\t[ref]dog\n"_qs, {u"a"_qs}, u"dog"_qs},
        {"Windows line ends", u"a\r\n\tbir\r\n"_qs, {u"a"_qs}, u"bir"_qs},
    };
    // SCOPED_TRACE puts the case name on every failure inside the loop, since all cases share the
    // same assertions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = readText(c.dsl);
        EXPECT_EQ(r.error, QString());
        ASSERT_EQ(r.articles.size(), 1u);
        EXPECT_EQ(r.articles[0].headwords, c.headwords);
        EXPECT_EQ(r.articles[0].markup, c.markup);
    }
}

TEST_F(DslFiles, HeadersArticlesAndSubEntries)
{
    // Header values are quoted and separated by either a tab or a space; "@ ~ up" opens a
    // sub-entry whose headword replaces ~ with "give", and a bare "@" ends it.
    const Result r =
        readText(u"#NAME\t\"English-Turkish Learner\"\n#INDEX_LANGUAGE \"English\"\n#CONTENTS_LANGUAGE\t\"Turkish\"\n"
                 "#SOUND_DICTIONARY \"x.zip\"\n\n"
                 "give\n\t[m1]vermek[/m]\n\t@ ~ up\n\t[m1]bırakmak[/m]\n\t@\n\t[m1]sunmak[/m]\n\n"
                 "headless\n\n"
                 "take\n\talmak\n"_qs);
    EXPECT_EQ(r.error, QString());
    EXPECT_EQ(r.info.name, u"English-Turkish Learner"_qs);
    EXPECT_EQ(r.info.indexLanguage, u"English"_qs);
    EXPECT_EQ(r.info.contentsLanguage, u"Turkish"_qs);
    ASSERT_EQ(r.articles.size(), 3u);
    // The sub-entry comes out as its own article before its parent, and the parent keeps a link to
    // it inside the same m1 div.
    EXPECT_EQ(r.articles[0].headwords, QStringList{u"give up"_qs});
    EXPECT_EQ(r.articles[0].markup, uR"(<div class="m1">bırakmak</div>)"_qs);
    EXPECT_EQ(r.articles[1].headwords, QStringList{u"give"_qs});
    EXPECT_EQ(
        r.articles[1].markup,
        uR"(<div class="m1">vermek</div><div class="m1"><a class="ref" data-word="give up">give up</a></div><div class="m1">sunmak</div>)"_qs);
    // "headless" has no body: it shares the article that follows.
    EXPECT_EQ(r.articles[2].headwords, (QStringList{u"headless"_qs, u"take"_qs}));
}

// The same text in eight forms (UTF-8 with and without BOM, UTF-16 in both byte orders with and
// without BOM, and two gzip files) must read identically, so the reader has to detect the encoding
// even without a BOM.
TEST_F(DslFiles, EveryEncodingAndCompressionReadsTheSame)
{
    const QString text = u"#NAME \"Türkçe\"\n\nkedi\n\t[trn]cat 😀 ğüşİ[/trn]\nçiçek\n\tflower\n"_qs;
    const std::pair<const char*, QByteArray> files[] = {
        {"utf8.dsl", text.toUtf8()},
        {"utf8bom.dsl", "\xEF\xBB\xBF" + text.toUtf8()},
        {"le.dsl", Utf16(text, false, true)},
        {"le-nobom.dsl", Utf16(text, false, false)},
        {"be.dsl", Utf16(text, true, true)},
        {"be-nobom.dsl", Utf16(text, true, false)},
        {"le.dsl.dz", Gzip(Utf16(text, false, true))},
        {"utf8.dsl.dz", Gzip(text.toUtf8())},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const Result r = read(write(QString::fromLatin1(name), bytes));
        EXPECT_EQ(r.error, QString());
        EXPECT_EQ(r.info.name, u"Türkçe"_qs);
        ASSERT_EQ(r.articles.size(), 2u);
        EXPECT_EQ(r.articles[0].headwords, QStringList{u"kedi"_qs});
        EXPECT_EQ(r.articles[0].markup, uR"(<span class="trn">cat 😀 ğüşİ</span>)"_qs);
        EXPECT_EQ(r.articles[1].headwords, QStringList{u"çiçek"_qs});
    }
}

TEST_F(DslFiles, BadInputEndsInAClearErrorKeepingWhatCameBefore)
{
    QString many;
    for (int i = 0; i < 3000; ++i)
        many += QStringLiteral("word%1\n\tmeaning %1 of some length to fill the stream\n").arg(i);
    // 3000 articles compressed, so halving the file still leaves well over 100 complete articles
    // before the cut.
    const QByteArray gz = Gzip(Utf16(many, false, true));
    QByteArray damaged = gz;
    // Flipping 64 bytes in the middle spoils the stream there; the reader must report a line and
    // keep the articles it had already read.
    for (qsizetype i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);
    // 64 KiB of bytes from a seeded generator, repeatable between runs; the reader must reject it
    // without delivering any article.
    QByteArray junk(qsizetype{64} * 1024, '\0');
    QRandomGenerator random(33);
    for (char& b : junk)
        b = char(random.bounded(256));
    QByteArray surrogates = Utf16(u"a\n\tb\n"_qs, false, true);
    // Offset 2 lies just after the two-byte BOM, so the lone high surrogate comes before the first
    // headword.
    surrogates.insert(2, QByteArray("\x00\xD8", 2));  // a high surrogate alone before "a"
    surrogates.append(QByteArray("\x00\xDC", 2));     // a low one alone after the body
    // 10000 opening tags closed in a different pattern, then a 1 MiB line of '[', a headword line
    // of '(' and a 1 MiB line of '<': the reader must finish without an error and without
    // exhausting the stack or time.
    QByteArray nestedBytes = "deep\n\t";
    for (int i = 0; i < 10000; ++i)
        nestedBytes += i % 2 ? "[b]" : "[i]";
    nestedBytes += "x";
    for (int i = 0; i < 10000; ++i)
        nestedBytes += i % 3 ? "[/b]" : "[/i]";
    nestedBytes += "\n\t" + QByteArray(1 << 20, '[') + "\n(((((" + QByteArray(1 << 20, '(') + "\n\t<<" +
                   QByteArray(1 << 20, '<') + "\n";

    struct Case {
        const char* name;
        const char* file;
        QByteArray bytes;
        const char* error;  // part of the error; '' for none
        // A lower bound, since how much can be read before a fault depends on where decoding
        // fails.
        int minArticles;    // read before the fault at least
    } cases[] = {
        {"compressed file cut short", "cut.dsl.dz", gz.left(gz.size() / 2), "compressed file ends early", 100},
        {"damaged compressed data", "bad.dsl.dz", damaged, "line ", 1},
        {"UTF-16 cut inside a character", "odd.dsl", Utf16(u"a\n\tb\nc\n\td"_qs, false, true) + "x",
         "ends in the middle of a character", 1},
        {"lone surrogates", "sur.dsl", surrogates, "", 1},
        {"invalid UTF-8", "bad8.dsl", "a\n\tb\xFF\xC3 c\n", "", 1},
        {"binary junk", "junk.dsl", junk, "not a DSL text file", 0},
        {"NUL inside text", "nul.dsl", QByteArray("a\n\tb\nc\n\td\0e\n", 13), "line 4: not a DSL text file", 1},
        {"comment never closed", "comment.dsl", "a\n\tb\nc\n\td {{ open\n\nmore\n", "line 4: the comment", 1},
        {"empty file", "empty.dsl", "", "the file is empty", 0},
        {"deep and unbalanced nesting", "deep.dsl", nestedBytes, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = read(write(QString::fromLatin1(c.file), c.bytes));
        // An empty expected text means the file must read without an error; otherwise the error
        // has only to contain the given part.
        if (*c.error)
            EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.error))) << qPrintable(r.error);
        else
            EXPECT_EQ(r.error, QString());
        EXPECT_GE(static_cast<int>(r.articles.size()), c.minArticles);
    }

    // Reads again the file the loop left in the folder, to check the content and not only that
    // there was no error.
    const Result sur = read(dslFolder.filePath(QStringLiteral("sur.dsl")));
    ASSERT_EQ(sur.articles.size(), 1u);
    // The lone high surrogate is replaced by U+FFFD and stays attached to the headword.
    EXPECT_EQ(sur.articles[0].headwords, QStringList{u"\uFFFDa"_qs});
    EXPECT_EQ(sur.articles[0].markup, u"b"_qs);  // the lone low surrogate is a line of its own, a headword without body

    // Even with the unbalanced tags, the article's text must survive inside its markup.
    const Result deep = read(dslFolder.filePath(QStringLiteral("deep.dsl")));
    ASSERT_FALSE(deep.articles.empty());
    EXPECT_TRUE(deep.articles[0].markup.contains(u'x'));

    // This file is never written, so opening it fails and the error begins with that reason.
    const Result missing = read(dslFolder.filePath(QStringLiteral("none.dsl")));
    EXPECT_TRUE(missing.error.startsWith(u"cannot open the file"_qs)) << qPrintable(missing.error);
}

TEST_F(DslFiles, AVeryLongLineIsRefused)
{
    const QString path = dslFolder.filePath(QStringLiteral("long.dsl"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The fourth line is a body line of 100 MiB written in 1 MiB blocks; the inner braces
        // close the file before it is read.
        f.write("first\n\tone\nlong\n\t");
        const QByteArray block(1 << 20, 'x');
        for (int i = 0; i < 100; ++i)
            f.write(block);
        f.write("\n");
    }
    const Result r = read(path);
    EXPECT_TRUE(r.error.startsWith(u"line 4: longer than"_qs)) << qPrintable(r.error);
    // "first" was complete before the long line and is still delivered; "long" never is.
    ASSERT_EQ(r.articles.size(), 1u);
    EXPECT_EQ(r.articles[0].headwords, QStringList{u"first"_qs});
}

TEST_F(DslFiles, EachAndStopEndTheReading)
{
    const QString path = write(QStringLiteral("s.dsl"), "a\n\t1\nb\n\t2\nc\n\t3\n");
    OwnDictionaryInfo info;
    int seen = 0;
    // The callback returns true after the first article and false after the second, so exactly two
    // are seen, and stopping this way is not an error.
    EXPECT_EQ(ReadDsl(path, info, [&](OwnArticle&&) { return ++seen < 2; }), QString());
    EXPECT_EQ(seen, 2);

    // Stop is requested before reading starts, so ReadDsl returns "stopped" without calling the
    // callback once.
    std::stop_source source;
    source.request_stop();
    seen = 0;
    EXPECT_EQ(ReadDsl(
                  path, info, [&](OwnArticle&&) { return ++seen, true; }, source.get_token()),
              u"stopped"_qs);
    EXPECT_EQ(seen, 0);
}

TEST_F(DslFiles, AnnotationAndAbbreviationsBesideTheDictionary)
{
    // Without side files there is no annotation and no abbreviations, and the dictionary alone is
    // its only source file.
    const QString dsl = write(QStringLiteral("tr.dsl.dz"), Gzip("a\n\t[p]n.[/p] bir\n"));
    EXPECT_EQ(ReadDslAnnotation(dsl), QString());
    EXPECT_TRUE(ReadDslAbbreviations(dsl).isEmpty());
    EXPECT_EQ(DslSourceFiles(dsl), QStringList{dsl});

    // The side files are named after the dictionary without ".dsl.dz"; the annotation is UTF-16
    // with CRLF line ends, which must come back as "\n" with the trailing line end dropped.
    write(QStringLiteral("tr.ann"), Utf16(u"A small Turkish dictionary.\r\nSecond line.\r\n"_qs, false, true));
    // Abbreviation markup is reduced to plain text, "&" included, and "v." and "vt." share the
    // body that follows them.
    write(QStringLiteral("tr_abrv.dsl"), "n.\n\t[c]noun[/c] & [i]isim[/i]\nv.\nvt.\n\tverb\n");
    EXPECT_EQ(ReadDslAnnotation(dsl), u"A small Turkish dictionary.\nSecond line."_qs);
    EXPECT_EQ(DslSourceFiles(dsl), (QStringList{dsl, dslFolder.filePath(QStringLiteral("tr.ann")),
                                                dslFolder.filePath(QStringLiteral("tr_abrv.dsl"))}));
    QString error;
    const auto abbreviations = ReadDslAbbreviations(dsl, &error);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(abbreviations.value(u"n."_qs), u"noun & isim"_qs);
    EXPECT_EQ(abbreviations.value(u"vt."_qs), u"verb"_qs);
    EXPECT_EQ(abbreviations.value(u"v."_qs), u"verb"_qs);

    write(QStringLiteral("tr_abrv.dsl"), QByteArray("n.\n\tno\0un\n", 11));
    ReadDslAbbreviations(dsl, &error);
    EXPECT_TRUE(error.startsWith(u"tr_abrv.dsl: line 2"_qs)) << qPrintable(error);
}
