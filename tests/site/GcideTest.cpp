// The Collaborative International Dictionary of English as a second English
// dictionary: its markup read into plain articles, rendered safely, and its
// function words on the English–English pages.
#include "lexicon/DictionaryLibrary.h"
#include "lexicon/dictd/GcideEntry.h"
#include "lexicon/morph/Morphology.h"
#include "site/DictionaryPages.h"
#include "site/EntryHtml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wm::site;

namespace {

// Replaces each tag with a space and collapses runs of whitespace, leaving entities encoded. For
// example, "<p>a</p><p>b</p>" becomes "a b", while "&lt;b&gt;" stays as it is.
QString Visible(const QString& html)
{
    QString text = html;
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    return text.simplified();
}

// Checks only the index file's standard dictd path. The test below reads the whole folder.
bool GcideInstalled()
{
    return QFileInfo::exists(QStringLiteral("/usr/share/dictd/gcide.index"));
}

}  // namespace

TEST(GcideEntry, ReadsHeaderSensesFormsAndLetterCodes)
{
    // Besides two numbered senses, the article carries a bracketed forms list, source tags, an
    // indented quotation with its attribution, and a Note that wraps across two lines. None of
    // these extras may become a sense.
    const Entry e = ParseEntry(QStringLiteral("Go \\Go\\ (g[=o]), v. i. [imp. {Went} (w[e^]nt); p. p. {Gone}\n"
                                              "   (g[o^]n). See {Wend}.]\n"
                                              "   [1913 Webster]\n"
                                              "   1. To pass from one place to another; to proceed.\n"
                                              "      [1913 Webster]\n"
                                              "\n"
                                              "            Quoted text that is not a sense.\n"
                                              "                                        --Milton.\n"
                                              "   [1913 Webster]\n"
                                              "\n"
                                              "   2. To be about to do; -- as, I am going to say.\n"
                                              "      [1913 Webster]\n"
                                              "\n"
                                              "   Note: Go is used in many phrases.\n"
                                              "         It is old.\n"
                                              "   [1913 Webster] gobang\n"),
                               EntryStyle::Gcide);
    EXPECT_EQ(e.headword, QStringLiteral("Go"));
    // The [=o] letter code becomes ō, as [e^] becomes ĕ in the forms note.
    EXPECT_EQ(e.pronunciation, QStringLiteral("gō"));
    EXPECT_EQ(e.grammar, QStringLiteral("v. i."));
    ASSERT_EQ(e.groups.size(), 1u);
    ASSERT_EQ(e.groups[0].senses.size(), 2);
    EXPECT_EQ(e.groups[0].senses[0], QStringLiteral("To pass from one place to another; to proceed."));
    EXPECT_EQ(e.groups[0].senses[1], QStringLiteral("To be about to do; -- as, I am going to say."));
    // The bracketed forms come first as a "Forms: " note, then the Note paragraph joined into one
    // line.
    ASSERT_EQ(e.notes.size(), 2);
    EXPECT_TRUE(e.notes[0].startsWith(QStringLiteral("Forms: imp. {Went} (wĕnt); p. p. {Gone}"))) << qPrintable(e.notes[0]);
    EXPECT_EQ(e.notes[1], QStringLiteral("Go is used in many phrases. It is old."));
    // Words in braces, such as {Went}, are collected as related words.
    EXPECT_TRUE(e.related.contains(QStringLiteral("Went")));
    for (const QString& s : e.groups[0].senses)
        EXPECT_FALSE(s.contains(QStringLiteral("Webster")) || s.contains(QStringLiteral("Milton")));
}

TEST(GcideEntry, HostileArticleIsRenderedAsText)
{
    const QString hostile =
        QStringLiteral("<script>alert(1)</script> \\x\\ (\"><img src=x onerror=alert(2)>), n. [imp. {<b>bold</b>}]\n"
                       "   1. A <iframe src=\"javascript:alert(3)\"></iframe> sense {\"><svg onload=alert(4)>} & more.\n"
                       "   Note: <style>body{display:none}</style>\n"
                       "\\\\\\ [=e] [[[ {{{ }}}\n");
    const Entry e = ParseEntry(hostile, EntryStyle::Gcide);
    // The link builder turns a word into a popup address on the en-en pages.
    const QString html = EntryHtml(e, [](const QString& w) { return QStringLiteral("popupdic.aspx?dic=en-en&word=") + w; });
    for (const char* tag : {"<script", "<img", "<iframe", "<svg", "<style", "<b>"})
        EXPECT_FALSE(html.contains(QString::fromLatin1(tag), Qt::CaseInsensitive)) << tag << "\n" << qPrintable(html);
    // At least one escaped tag must appear, showing the markup was kept as visible text rather
    // than dropped.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;")) || html.contains(QStringLiteral("&lt;iframe")));
    // Nothing of it is lost or crashes on the stray marks.
    EXPECT_TRUE(Visible(html).contains(QStringLiteral("sense")));
    // Results are discarded: these inputs pass as long as ParseEntry returns.
    ParseEntry(QStringLiteral("\\"), EntryStyle::Gcide);
    ParseEntry(QString(), EntryStyle::Gcide);
    ParseEntry(QStringLiteral("[[[[\n]]]]\n   1.\n   Note:\n"), EntryStyle::Gcide);
}

TEST(GcideEntry, HostileDictionaryOnThePageStaysText)
{
    // A whole dictionary of one hostile article, found by the library as GCIDE.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Tags sit in the pronunciation, in the braced forms and links, and in the sense text itself.
    const QByteArray article = "would \\would\\ (<img src=x onerror=alert(1)>), v. [imp. {<script>x</script>}]\n"
                               "   1. Past of <b>will</b>; see {\"><script>alert(2)</script>}.\n";
    QFile data(QDir(dir.path()).filePath(QStringLiteral("gcide.dict")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(article);
    data.close();
    QFile index(QDir(dir.path()).filePath(QStringLiteral("gcide.index")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // Offsets in dictd's base64 digits: 0 and the article's length.
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray size;
    for (qsizetype n = article.size(); n > 0; n /= 64)
        size.prepend(digits[n % 64]);
    // A dictd index line holds the headword, offset and length, separated by tabs.
    index.write("would\tA\t" + size + "\n");
    index.close();
    // The temporary folder is listed first, beside the system folder.
    DictionaryLibrary library(QStringList{dir.path(), QStringLiteral("/usr/share/dictd")});
    // The file named gcide must be recognised as GCIDE for the page to use its markup reader.
    ASSERT_NE(library.gcide(), nullptr);
    const PairLookup page = LookUpPair(library, QStringLiteral("would"), QStringLiteral("en-en"), LookupTools{});
    ASSERT_TRUE(page.found) << qPrintable(page.html);
    EXPECT_FALSE(page.html.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) << qPrintable(page.html);
    EXPECT_FALSE(page.html.contains(QStringLiteral("<img"), Qt::CaseInsensitive));
    // Checked in the raw HTML: the tag may appear only escaped.
    EXPECT_FALSE(page.html.contains(QStringLiteral("<b>will")));
    EXPECT_TRUE(Visible(page.html).contains(QStringLiteral("Past of <b>will</b>")) ||
                page.html.contains(QStringLiteral("Past of &lt;b&gt;will&lt;/b&gt;")));
}

TEST(GcidePages, FunctionWordsAreAnsweredAndWordNetStaysFirst)
{
    // Reads the real installed dictionaries, so the expected texts below depend on that package.
    if (!GcideInstalled())
        GTEST_SKIP() << "dict-gcide is not installed";
    DictionaryLibrary library(QStringList{QStringLiteral("/usr/share/dictd")});
    Morphology morphology;
    const LookupTools tools{&morphology, nullptr, nullptr};
    const PairLookup would = LookUpPair(library, QStringLiteral("would"), QStringLiteral("en-en"), tools);
    ASSERT_TRUE(would.found) << qPrintable(Visible(would.html).left(300));
    // "would" is the past of "will": that article before one that only names it.
    EXPECT_TRUE(would.html.contains(QStringLiteral("<h1 class=\"headword\">Will")));
    // Weld may be absent from the page. The order is checked only when it is there.
    const qsizetype will = would.html.indexOf(QStringLiteral("<h1 class=\"headword\">Will"));
    const qsizetype weld = would.html.indexOf(QStringLiteral("<h1 class=\"headword\">Weld"));
    if (weld >= 0) {
        EXPECT_LT(will, weld);
    }
    // Articles that only point elsewhere come after those that explain.
    struct PointerCase {
        const char* word;
        const char* explained;
        const char* pointer;
    };
    for (const PointerCase& c : {PointerCase{"would", "Commonly used as an auxiliary verb", "See 2d Weld"},
                                 PointerCase{"would", "To wish; to desire", "See 2d Weld"},
                                 PointerCase{"the", "A word placed before nouns", "See Thee"}}) {
        // Each case is looked up again, and its visible text is searched for both phrases.
        const QString text = Visible(LookUpPair(library, QString::fromUtf8(c.word), QStringLiteral("en-en"), tools).html);
        const qsizetype explained = text.indexOf(QString::fromUtf8(c.explained));
        const qsizetype pointer = text.indexOf(QString::fromUtf8(c.pointer));
        ASSERT_GE(explained, 0) << c.word << ": " << c.explained;
        ASSERT_GE(pointer, 0) << c.word << ": " << c.pointer;
        EXPECT_LT(explained, pointer) << c.word << ": " << c.explained << " should come before " << c.pointer;
    }

    const PairLookup itself = LookUpPair(library, QStringLiteral("itself"), QStringLiteral("en-en"), tools);
    ASSERT_TRUE(itself.found);
    EXPECT_TRUE(Visible(itself.html).contains(QStringLiteral("reflexive pronoun")));

    // A word WordNet knows: its articles first, GCIDE's folded after them.
    const PairLookup peace = LookUpPair(library, QStringLiteral("peace"), QStringLiteral("en-en"), tools);
    const qsizetype wordNet = peace.html.indexOf(QStringLiteral("the state prevailing during the absence of war"));
    // The GCIDE articles for a word WordNet knows are expected inside this collapsible block,
    // after WordNet's own text.
    const qsizetype more = peace.html.indexOf(QStringLiteral("<details class=\"gcide\">"));
    ASSERT_GE(wordNet, 0);
    ASSERT_GE(more, 0);
    EXPECT_LT(wordNet, more);
}
