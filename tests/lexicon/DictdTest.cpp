// The dictd layer: index numbers, dictzip random access, index look-ups and
// article parsing.
#include "lexicon/dictd/Base64Number.h"
#include "lexicon/dictd/DictData.h"
#include "lexicon/dictd/DictIndex.h"
#include "lexicon/dictd/Entry.h"
#include "lexicon/dictd/Fold.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wm::site;

namespace {

// The system dictd folder; the dictzip tests below read dictionaries installed there and stop at
// their first assertion when a file is absent.
const QString kDictd = QStringLiteral("/usr/share/dictd/");

// Returns an empty array when the file cannot be opened, so a missing dictionary shows up as a
// failed inflate in the caller rather than a crash.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace

// Each digit carries six bits, most significant first: "BA" is 1·64+0 = 64, and "Jg" is J=9, g=32,
// so 9·64+32 = 608.
TEST(Base64Number, DecodesIndexDigits)
{
    // A null value means the decoder must refuse the text: empty input, a character outside the
    // digit set, or eleven digits even though all are zero, so length alone decides that case.
    struct Case {
        const char* text;
        std::optional<std::uint64_t> value;
    } cases[] = {
        {"A", 0},
        {"B", 1},
        {"/", 63},
        {"BA", 64},
        {"Jg", 9 * 64 + 32},
        {"BMvHi", ((((1ull * 64 + 12) * 64 + 47) * 64 + 7) * 64 + 34)},
        {"", std::nullopt},
        {"A-B", std::nullopt},
        {"AAAAAAAAAAA", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeBase64Number(c.text), c.value) << c.text;
}

// Random reads through the chunk table must give exactly the bytes of the
// whole inflated file, also across chunk borders and at the very end.
class DictzipAgainstWhole : public testing::TestWithParam<const char*> {};

// Offsets fall in [0, size−2] and lengths in [1, min(200000, size−offset)], so every random read
// ends inside the file; the fixed seed 42 makes the 300 reads repeatable.
TEST_P(DictzipAgainstWhole, RandomReadsMatchWholeFile)
{
    const QString path = kDictd + QString::fromLatin1(GetParam());
    // The reference is the whole stream inflated in one go, independent of the chunk table that
    // read() uses.
    const auto whole = InflateWholeGzip(readAll(path));
    ASSERT_TRUE(whole.has_value()) << qPrintable(path);
    auto data = DictData::Open(path);
    ASSERT_TRUE(data);
    // Only chunked files exercise the random-access path, so a plain gzip here would make the loop
    // prove nothing.
    ASSERT_TRUE(data->isChunked());
    const std::uint64_t size = static_cast<std::uint64_t>(whole->size());
    QRandomGenerator random(42);
    for (int i = 0; i < 300; ++i) {
        const std::uint64_t offset = random.bounded(static_cast<quint32>(size - 1));
        const std::uint64_t length =
            1 + random.bounded(static_cast<quint32>(std::min<std::uint64_t>(200000, size - offset)));
        const auto got = data->read(offset, length);
        ASSERT_TRUE(got.has_value()) << offset << "+" << length;
        ASSERT_EQ(*got, whole->mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(length)))
            << offset << "+" << length;
    }
    // The last five bytes, the whole file and a single byte past the end: a read must fit
    // entirely, so size−5 plus 6 and any start beyond size are refused, not shortened.
    EXPECT_EQ(data->read(size - 5, 5), whole->right(5));
    EXPECT_EQ(data->read(0, size), *whole);
    EXPECT_FALSE(data->read(size - 5, 6).has_value());
    EXPECT_FALSE(data->read(size + 100, 1).has_value());
}

INSTANTIATE_TEST_SUITE_P(Installed, DictzipAgainstWhole,
                         testing::Values("wn.dict.dz", "freedict-eng-tur.dict.dz", "freedict-tur-eng.dict.dz"));

// Uncompressed files are read directly: "hello world" is 11 bytes, so 6+5 ends exactly at the end
// and gives "world", while 6+6 would need byte 12 and yields no value.
TEST(DictData, PlainAndBrokenFiles)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("x.dict");
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello world");
    f.close();
    auto data = DictData::Open(plain);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->read(6, 5), QByteArray("world"));
    EXPECT_FALSE(data->read(6, 6).has_value());

    const QString broken = dir.filePath("y.dict.dz");
    QFile g(broken);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(QByteArray("\x1f\x8b\x08\x04\x00\x00\x00\x00\x00\x03\xff\x7f", 12));  // extra field runs past the end
    g.close();
    // A header that cannot be parsed and a file that does not exist both make Open return nothing
    // instead of an object.
    EXPECT_FALSE(DictData::Open(broken));
    EXPECT_FALSE(DictData::Open(dir.filePath("missing.dict.dz")));
}

TEST(Fold, TurkishDottedAndDotlessI)
{
    EXPECT_EQ(FoldKey("İSTANBUL", true), "istanbul");
    EXPECT_EQ(FoldKey("IŞIK", true), "ışık");
    EXPECT_EQ(FoldKey("BARIŞ", true), "barış");
    EXPECT_EQ(FoldKey("PEACE", false), "peace");
    EXPECT_EQ(FoldKey("Istanbul", false), "istanbul");
    EXPECT_EQ(FoldKey("İzmir", false), "izmir");
}

// Index lines are headword, offset and size separated by tabs, the numbers in the six-bit digits
// tested above.
TEST(DictIndex, ExactThenCaseFreeAndNearest)
{
    const QByteArray text = "00databaseinfo\tA\tB\n"
                            "Işık\tB\tC\n"
                            "ışık\tC\tD\n"
                            "istanbul\tD\tE\n"
                            "broken line without tabs\n"
                            "bad\t*\tA\n"
                            "kitap\tE\tF\n"
                            "kitaplık\tF\tG\n"
                            "kira\tG\tH\n";
    // Nine lines go in; the tabless line and the one with '*' as its offset are dropped, leaving
    // seven, and the 00databaseinfo entry is among them.
    DictIndex index(text, true);
    ASSERT_EQ(index.size(), 7u);  // the two damaged lines are skipped

    auto exact = index.exact("ışık");
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(index.headword(exact[0]), "ışık");
    // "ışık\tC\tD" gives offset C = 2 and size D = 3.
    EXPECT_EQ(index.entry(exact[0]).dataOffset, 2u);
    EXPECT_EQ(index.entry(exact[0]).dataSize, 3u);

    // Turkish folding turns IŞIK into ışık, which both Işık and ışık also fold to, so two entries
    // match.
    EXPECT_EQ(index.folded("IŞIK").size(), 2u);      // Işık and ışık
    EXPECT_EQ(index.folded("İSTANBUL").size(), 1u);  // dotted capital İ
    // Under the Turkish rule ISTANBUL folds to ıstanbul and finds nothing, so the single match
    // shows the look-up also tries the non-Turkish fold.
    EXPECT_EQ(index.folded("ISTANBUL").size(), 1u);  // typed without the dot: the other rule
    EXPECT_TRUE(index.folded("kalem").empty());

    // "kitab" is one letter from "kitap", so kitap must rank first among the three suggestions.
    const auto near = index.nearest("kitab", 3);
    ASSERT_FALSE(near.empty());
    EXPECT_EQ(near[0], "kitap");
    // Suggestions must never offer the 00databaseinfo entry, even for a prefix of it.
    for (const auto& w : index.nearest("00data", 10))
        EXPECT_NE(w, "00databaseinfo");
}

TEST(Entry, FreeDictArticles)
{
    // The /…/ part becomes the pronunciation, and numbered lines become senses of one group;
    // TranslationTerms then splits each sense at commas.
    const Entry peace =
        ParseEntry(QStringLiteral("peace /pˈiːs/\n1. huzur, sükun, rahat\n2. barış, hazar, sulh\n"), EntryStyle::FreeDict);
    EXPECT_EQ(peace.headword, "peace");
    EXPECT_EQ(peace.pronunciation, "pˈiːs");
    ASSERT_EQ(peace.groups.size(), 1u);
    EXPECT_EQ(peace.groups[0].senses, QStringList({"huzur, sükun, rahat", "barış, hazar, sulh"}));
    EXPECT_EQ(TranslationTerms(peace), QStringList({"huzur", "sükun", "rahat", "barış", "hazar", "sulh"}));

    // A trailing <n> on a sense line becomes the group's label, a "Synonym: {…}" line goes to
    // related, and a "Note:" line goes to notes, each leaving the senses.
    const Entry aachener = ParseEntry(QStringLiteral("Aachener /ˈɑːxənɜ/ <masc, n, sg>\nAachen resident <n>\n"
                                                     "   Synonym: {Aachenerin}\n\n         Note: Bewohner Aachens\n"),
                                      EntryStyle::FreeDict);
    EXPECT_EQ(aachener.grammar, "masc, n, sg");
    ASSERT_EQ(aachener.groups.size(), 1u);
    EXPECT_EQ(aachener.groups[0].label, "n");
    EXPECT_EQ(aachener.groups[0].senses, QStringList({"Aachen resident"}));
    EXPECT_EQ(aachener.related, QStringList({"Aachenerin"}));
    EXPECT_EQ(aachener.notes, QStringList({"Bewohner Aachens"}));

    // Sense numbers can sit at a line's end with their text on the next line ("2.\n…"); the first
    // sense must still be "maison", and no term may keep a number.
    const Entry haus = ParseEntry(QStringLiteral("Haus /haʊ̯s/ <n, neut>\n1. maison 2.\nzu einem Zweck erbautes Gebäude\n"
                                                 " 3.\nzum Wohnen dienendes Gebäude\n"),
                                  EntryStyle::FreeDict);
    ASSERT_EQ(haus.groups.size(), 1u);
    EXPECT_EQ(haus.groups[0].senses.value(0), "maison");
    EXPECT_EQ(TranslationTerms(haus).value(0), "maison");
    for (const QString& t : TranslationTerms(haus))
        EXPECT_FALSE(t.front().isDigit()) << qPrintable(t);

    // The English–Turkish file's slips: a stray full stop before a term, and
    // greetings written as sentences. A sense translates in its first
    // sentence; the phrases and examples after it are no translations of
    // the headword.
    const Entry play = ParseEntry(QStringLiteral("play /pleɪ/\n1. .oynamak\n"), EntryStyle::FreeDict);
    EXPECT_EQ(TranslationTerms(play), QStringList({"oynamak"}));
    // The parenthesised "( ünlem)" and "(müz.)" are dropped; exclamation marks split sense 7 into
    // three terms, while sense 8 keeps only its first sentence.
    const Entry welcome = ParseEntry(QStringLiteral("welcome /ˈwelkəm/\n7. ( ünlem) Hoş geldiniz! Safa geldiniz! Buyurun!\n"
                                                    "8. (müz.) telli çalgıları çalmak. pick a fight kavga etmek\n"),
                                     EntryStyle::FreeDict);
    EXPECT_EQ(TranslationTerms(welcome),
              QStringList({"Hoş geldiniz", "Safa geldiniz", "Buyurun", "telli çalgıları çalmak"}));
    const Entry milk = ParseEntry(QStringLiteral("milk /mɪlk/\n1. süt. milk fever (tıb.) loğusa ateşi. milk teeth süt "
                                                 "dişleri, süt damarı.\n"),
                                  EntryStyle::FreeDict);
    // Everything after "süt." is phrases and examples, so one term remains.
    EXPECT_EQ(TranslationTerms(milk), QStringList({"süt"}));
    const Entry sorry = ParseEntry(QStringLiteral("sorry /ˈsɒri/\n5. acı, müteessif. I feel sorry for her. Ona acıyorum. "
                                                  "I'm sorry, but I can't come. Özür dilerim, gelemem.\n"),
                                   EntryStyle::FreeDict);
    // Only "acı, müteessif." counts; the English example sentences and their Turkish renderings
    // after it are left out.
    EXPECT_EQ(TranslationTerms(sorry), QStringList({"acı", "müteessif"}));
    const Entry tooth =
        ParseEntry(QStringLiteral("tooth /tuːθ/\n1. (çoğ.) teeth)  diş\n2. diş gibi çıkıntı\n"), EntryStyle::FreeDict);
    EXPECT_EQ(TranslationTerms(tooth).value(0), "diş") << "the rest of a note cut short is no part of it";
    // A full stop inside a note ends no sentence.
    EXPECT_EQ(TranslationPart(QStringLiteral("(k. dili) adam, çocuk. a boy's game")),
              QStringLiteral("(k. dili) adam, çocuk."));
}

// "n 1:" and "v 1:" open the noun and verb groups, while a bare "2:" continues the current group.
TEST(Entry, WordNetArticle)
{
    const Entry e = ParseEntry(QStringLiteral("peace\n"
                                              "    n 1: the state prevailing during the absence of war [ant: {state\n"
                                              "         of war}, {war}]\n"
                                              "    2: harmonious relations; freedom from disputes\n"
                                              "    v 1: to make quiet\n"),
                               EntryStyle::WordNet);
    EXPECT_EQ(e.headword, "peace");
    ASSERT_EQ(e.groups.size(), 2u);
    EXPECT_EQ(e.groups[0].label, "noun");
    ASSERT_EQ(e.groups[0].senses.size(), 2);
    // The continuation line is joined with a single space, so the brace reference that was split
    // across lines reads "{state of war}" in the sense.
    EXPECT_TRUE(e.groups[0].senses[0].startsWith("the state prevailing during the absence of war [ant: {state of war}"));
    EXPECT_EQ(e.groups[1].label, "verb");
    // Brace references inside the sense text are also collected into related, which is where "war"
    // comes from.
    EXPECT_TRUE(e.related.contains("war"));
}
