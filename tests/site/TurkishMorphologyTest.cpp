// The Turkish analyser and generator: real forms as a grammar book gives
// them, the round trip over every verb and noun of the installed
// Turkish–English dictionaries, hostile input, and the result page's line.
#include "lexicon/DictionaryLibrary.h"
#include "site/DictionaryPages.h"
#include "site/SiteRouter.h"
#include "site/Html.h"
#include "site/TypeStems.h"
#include "lexicon/morph/TurkishMorphology.h"

#include <QRegularExpression>
#include <QSet>

#include <span>

#include <gtest/gtest.h>

#include <ostream>

// PrintTo is declared inside Qt's namespace so that googletest finds it by argument-dependent
// lookup and prints a QString in a failed expectation as quoted UTF-8 text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace wm::site;
using turkish::Suffix;

namespace {

// The dictionary words the hand-written table needs, and a few that could mislead.
const QSet<QString>& Lexicon()
{
    // The set is built once, on the first call, by an immediately invoked lambda. Each entry goes
    // through fromUtf8 so that ş, ğ, ı, İ, ö and ü reach the set as the right characters.
    static const QSet<QString> words = [] {
        QSet<QString> w;
        for (const char* s :
             {"gitmek", "gelmek", "okumak", "oynamak", "yapmak", "etmek", "demek", "yemek", "olmak", "almak",
              "söylemek", "beklemek", "anlamak", "görmek", "içmek", "bilmek", "kaybetmek", "çalışmak", "yürümek",
              "vermek", "sevmek", "ev", "kitap", "çocuk", "ağaç", "renk", "göz", "su", "ağız", "burun", "oğul", "isim",
              "şehir", "hak", "his", "ben", "sen", "o", "biz", "siz", "bu", "araba", "okul", "gün", "saat", "iş",
              "öğretmen", "öğrenci", "güzel", "Türk", "İstanbul", "Ankara", "yol", "kalem", "baş", "el", "dil", "at",
              "yaz", "gece", "kapı", "masa", "ad", "ses", "ekmek", "yer", "tat", "git", "gözlemek", "bilemek"})
            w.insert(QString::fromUtf8(s));
        return w;
    }();
    return words;
}

// Adapts the table to the entry test that Analyse takes. The robustness test also wraps it in
// TurkishMorphology::HasEntry.
bool InLexicon(const QString& w)
{
    return Lexicon().contains(w);
}

// Keeps the analyser's order, so front() of the result is the reading the analyser puts first.
QStringList Lemmas(const std::vector<TurkishMorphology::Analysis>& analyses)
{
    QStringList out;
    for (const auto& a : analyses)
        out << a.lemma;
    return out;
}

// Keeps only the text between the first <main> and the next </main>, then deletes every tag. For
// example, "<main><p>gel → <b>gelmek</b></p></main>" becomes "gel → gelmek". Entities are left as
// they are. A page with no <main> gives an empty string, so any contains() check on it fails.
QString Visible(const QByteArray& html)
{
    QString main = QString::fromUtf8(html).section(QStringLiteral("<main>"), 1).section(QStringLiteral("</main>"), 0, 0);
    main.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return main;
}

}  // namespace

// Forms written from the grammar, each with the dictionary word it belongs to.
TEST(TurkishMorphology, RealFormsFindTheirDictionaryWord)
{
    struct Case {
        const char* form;
        const char* lemma;
    };
    // Each form is a UTF-8 literal paired with the headword that must come first among its
    // readings. Two forms contain a space, because the question particle is a separate word.
    const Case cases[] = {
        // Present continuous, with the softened t and the narrowed vowel.
        {"gidiyorum", "gitmek"}, {"geliyor", "gelmek"}, {"oynuyor", "oynamak"}, {"ediyorsun", "etmek"},
        {"diyor", "demek"}, {"yiyor", "yemek"}, {"oluyor", "olmak"}, {"söylüyorlar", "söylemek"},
        {"bekliyoruz", "beklemek"}, {"anlıyorsunuz", "anlamak"}, {"okuyor", "okumak"}, {"yürüyor", "yürümek"},
        {"kaybediyor", "kaybetmek"},
        // Past, reported past, future.
        {"geldim", "gelmek"}, {"gitti", "gitmek"}, {"okudum", "okumak"}, {"yaptık", "yapmak"}, {"dedi", "demek"},
        {"gördünüz", "görmek"}, {"geldiler", "gelmek"}, {"gelmiş", "gelmek"}, {"gitmişler", "gitmek"},
        {"gideceğim", "gitmek"}, {"gelecekler", "gelmek"}, {"yapacaksın", "yapmak"}, {"diyecek", "demek"},
        {"yiyeceğiz", "yemek"}, {"olacak", "olmak"},
        // Aorist, positive and negative.
        {"gelir", "gelmek"}, {"gider", "gitmek"}, {"biliyor", "bilmek"}, {"okur", "okumak"}, {"yapar", "yapmak"}, {"olur", "olmak"},
        {"alırım", "almak"}, {"eder", "etmek"}, {"der", "demek"}, {"gelmez", "gelmek"}, {"gelmem", "gelmek"},
        {"gitmeyiz", "gitmek"}, {"bilmezsin", "bilmek"},
        // Negation, ability.
        {"gitmedim", "gitmek"}, {"gelmiyor", "gelmek"}, {"okumuyorum", "okumak"}, {"yapabilirsin", "yapmak"},
        {"gidebilir", "gitmek"}, {"gidemem", "gitmek"}, {"yapamaz", "yapmak"}, {"gelemiyorum", "gelmek"},
        {"gitmeyebilir", "gitmek"}, {"yapamadım", "yapmak"},
        // Must, if, copula.
        {"gitmeliyim", "gitmek"}, {"gelmeli", "gelmek"}, {"gelse", "gelmek"}, {"gitsem", "gitmek"},
        {"geliyordu", "gelmek"}, {"gidiyordum", "gitmek"}, {"gelmişti", "gelmek"}, {"gelirdi", "gelmek"},
        {"geliyormuş", "gelmek"}, {"gelmiştir", "gelmek"}, {"giderken", "gitmek"},
        // Imperatives, wishes, verbs as nouns.
        {"gel", "gelmek"}, {"git", "gitmek"}, {"gelin", "gelmek"}, {"gelsin", "gelmek"}, {"gidelim", "gitmek"},
        {"gelen", "gelmek"}, {"gidip", "gitmek"}, {"gelince", "gelmek"}, {"gitmeden", "gitmek"},
        {"geldiğimde", "gelmek"}, {"yaparak", "yapmak"},
        // The question particle, written apart.
        {"geliyor musun", "gelmek"}, {"geldin mi", "gelmek"},
        // Nouns: plural, possessive, cases, softening, dropped vowels.
        {"evlerimizden", "ev"}, {"kitaplar", "kitap"}, {"kitabı", "kitap"}, {"kitabım", "kitap"},
        {"çocuğu", "çocuk"}, {"ağacın", "ağaç"}, {"rengi", "renk"}, {"ağzı", "ağız"}, {"burnu", "burun"},
        {"oğlu", "oğul"}, {"ismi", "isim"}, {"şehre", "şehir"}, {"hakkı", "hak"}, {"suyu", "su"},
        {"arabası", "araba"}, {"arabasını", "araba"}, {"arabaya", "araba"}, {"arabayla", "araba"},
        {"evinde", "ev"}, {"okula", "okul"}, {"günler", "gün"}, {"gözler", "göz"}, {"gözlerim", "göz"}, {"saatler", "saat"}, {"evdeki", "ev"},
        {"evdekiler", "ev"}, {"İstanbul'da", "İstanbul"}, {"Ankara'ya", "Ankara"},
        // Nouns as predicates.
        {"öğretmenim", "öğretmen"}, {"öğrenciyiz", "öğrenci"}, {"evdeyim", "ev"}, {"evdeydi", "ev"},
        {"güzeldir", "güzel"},
        // Derivations.
        {"evsiz", "ev"}, {"evli", "ev"}, {"güzellik", "güzel"}, {"kitapçı", "kitap"}, {"işçiler", "iş"},
        {"güzelliği", "güzel"},
        // Pronouns.
        {"bana", "ben"}, {"sana", "sen"}, {"beni", "ben"}, {"benim", "ben"}, {"bizim", "biz"}, {"onu", "o"},
        {"ona", "o"}, {"ondan", "o"}, {"onun", "o"}, {"onlar", "o"}, {"bunu", "bu"}, {"benimle", "ben"},
        {"seninle", "sen"},
        // Capital at the start of a sentence.
        {"Gidiyorum", "gitmek"}, {"GELDİM", "gelmek"},
    };
    for (const Case& c : cases) {
        const QString form = QString::fromUtf8(c.form);
        // Only words in the small table count as entries, so a lemma outside it can never be
        // proposed.
        const auto analyses = TurkishMorphology::Analyse(form, InLexicon);
        const QStringList lemmas = Lemmas(analyses);
        // ADD_FAILURE records the miss and lets the remaining cases run. The continue keeps
        // front() from being called on an empty list.
        if (lemmas.isEmpty()) {
            ADD_FAILURE() << c.form << ": no analysis";
            continue;
        }
        // Only the first reading must match. The failure message lists all the lemmas, joined by
        // commas, to show what came first instead.
        EXPECT_EQ(lemmas.front(), QString::fromUtf8(c.lemma)) << c.form << ": " << qPrintable(lemmas.join(u','));
        // Each reading spelt by the rules, put together again, gives the word.
        for (const auto& a : analyses) {
            // Only readings with no penalty must rebuild the word exactly; readings with a nonzero
            // penalty are not held to the round trip.
            if (a.penalty == 0) {
                // Both sides pass through turkish::TurkishLower, so "GELDİM" and "Gidiyorum" fail
                // only on letters and never on case alone.
                EXPECT_EQ(turkish::TurkishLower(TurkishMorphology::Generate(a.lemma, a.verb, a.suffixes)),
                          turkish::TurkishLower(QString::fromUtf8(c.form)))
                    << c.form << " as " << qPrintable(a.lemma) << " (" << qPrintable(a.path()) << ")";
            }
        }
    }
}

// path() puts the meaning of each ending into words, separated by ", ". The same wording appears
// in brackets on the result page, which the last test checks.
TEST(TurkishMorphology, ThePathSaysWhatTheEndingsMean)
{
    struct Case {
        const char* form;
        const char* lemma;
        const char* path;
    };
    const Case cases[] = {
        {"gidiyorum", "gitmek", "present continuous, I"},
        {"gitmedim", "gitmek", "past, negative, I"},
        {"yapabilirsin", "yapmak", "simple present, can, you"},
        {"gideceğim", "gitmek", "future, I"},
        {"oynuyor", "oynamak", "present continuous, he/she/it"},
        {"geliyordu", "gelmek", "past continuous, he/she/it"},
        {"gel", "gelmek", "imperative, you"},
        {"gelmem", "gelmek", "simple present, negative, I"},
        {"geliyor musun", "gelmek", "present continuous, question, you"},
        {"evlerimizden", "ev", "plural, our, ablative: from"},
        {"bana", "ben", "dative: to"},
        {"evsiz", "ev", "-sız: without"},
    };
    for (const Case& c : cases) {
        const auto analyses = TurkishMorphology::Analyse(QString::fromUtf8(c.form), InLexicon);
        // ASSERT ends the test at the first form with no reading, because front() would otherwise
        // be read from an empty vector.
        ASSERT_FALSE(analyses.empty()) << c.form;
        EXPECT_EQ(analyses.front().lemma, QString::fromUtf8(c.lemma)) << c.form;
        EXPECT_EQ(analyses.front().path(), QString::fromUtf8(c.path)) << c.form;
    }
}

TEST(TurkishMorphology, TheGeneratorWritesWhatTheGrammarSays)
{
    struct Case {
        const char* lemma;
        bool verb;
        std::vector<Suffix> suffixes;
        // Generate is expected to return an empty QString for these cases, not a best attempt.
        const char* form;  // "": the endings cannot come in this order
    };
    const Case cases[] = {
        {"gitmek", true, {Suffix::Progressive, Suffix::Person1sg}, "gidiyorum"},
        {"oynamak", true, {Suffix::Progressive}, "oynuyor"},
        {"demek", true, {Suffix::Progressive}, "diyor"},
        {"yemek", true, {Suffix::Future, Suffix::Person1pl}, "yiyeceğiz"},
        {"etmek", true, {Suffix::Aorist}, "eder"},
        {"gelmek", true, {Suffix::Aorist}, "gelir"},
        {"yapmak", true, {Suffix::Aorist}, "yapar"},
        {"okumak", true, {Suffix::Negative, Suffix::Progressive, Suffix::Person1sg}, "okumuyorum"},
        {"gitmek", true, {Suffix::NegativeAbility, Suffix::NegAorist1sg}, "gidemem"},
        {"gelmek", true, {Suffix::Progressive, Suffix::CopulaPast, Suffix::Short1pl}, "geliyorduk"},
        {"kitap", false, {Suffix::Poss3sg}, "kitabı"},
        {"ev", false, {Suffix::Plural, Suffix::Poss1pl, Suffix::Ablative}, "evlerimizden"},
        {"araba", false, {Suffix::Poss3sg, Suffix::Accusative}, "arabasını"},
        {"ağız", false, {Suffix::Poss3sg}, "ağzı"},
        {"ben", false, {Suffix::Dative}, "bana"},
        {"o", false, {Suffix::Locative}, "onda"},
        {"İstanbul", false, {Suffix::Locative}, "İstanbul'da"},
        {"kitap", false, {Suffix::Lik, Suffix::Poss3sg}, "kitaplığı"},
        // Orders the language does not have.
        {"gelmek", true, {Suffix::Person1sg, Suffix::Past}, ""},
        {"gelmek", true, {Suffix::Ability}, ""},
        {"ev", false, {Suffix::Ablative, Suffix::Plural}, ""},
        {"ev", false, {Suffix::Progressive}, ""},
        {"kitap", true, {Suffix::Past}, ""},
    };
    // The comparison is exact, with no case folding, so the capital İ and the apostrophe in
    // "İstanbul'da" must come out as written.
    for (const Case& c : cases)
        EXPECT_EQ(TurkishMorphology::Generate(QString::fromUtf8(c.lemma), c.verb, c.suffixes), QString::fromUtf8(c.form))
            << c.lemma << " -> " << c.form;
}

TEST(TurkishMorphology, OnlyWordsWithAnEntryAreProposed)
{
    // Without "gelmek" among the entries, no verb is proposed (a noun "gel" would be: "I was a gel").
    const auto withoutVerb = TurkishMorphology::Analyse(
        QStringLiteral("geldim"), [](const QString& w) { return w == QLatin1String("gel"); });
    for (const auto& a : withoutVerb)
        EXPECT_FALSE(a.verb) << qPrintable(a.lemma);
    // Here the bare stems "git" and "gid" are accepted but the infinitive "gitmek" is not, and
    // "gidiyorum" gets no reading at all. A verb is proposed only through its infinitive's entry.
    EXPECT_TRUE(TurkishMorphology::Analyse(QStringLiteral("gidiyorum"), [](const QString& w) {
                    return w == QLatin1String("git") || w == QLatin1String("gid");
                }).empty());
    // With the real table, each proposed lemma must itself be in the table.
    for (const auto& a : TurkishMorphology::Analyse(QStringLiteral("gidiyorum"), InLexicon))
        EXPECT_TRUE(InLexicon(a.lemma)) << qPrintable(a.lemma);
    EXPECT_TRUE(TurkishMorphology::Analyse(QStringLiteral("qzxvw"), InLexicon).empty());
}

TEST(TurkishMorphology, BadInputGivesNothingAndEnds)
{
    // A 5000-letter word of one repeated vowel. It stresses the search because every prefix is a
    // candidate stem.
    const QString longWord = QString(5000, u'a');
    // "ev" followed by thirty copies of an ending chain, so that a great many ways of splitting
    // the word are possible.
    const QString manyEndings = QStringLiteral("ev") + QStringLiteral("lerimizdekiler").repeated(30);
    const QString repeated = QStringLiteral("gidiyorum").repeated(7);
    // The inputs include the empty and null strings, whitespace only, bare apostrophes, a doubled
    // question particle, a tab, digits, Cyrillic and CJK text, mixed scripts, a lone high
    // surrogate and an embedded NUL.
    const QString cases[] = {
        QString(), QStringLiteral(" "), QStringLiteral("'"), QStringLiteral("''da"), QStringLiteral("ev'"),
        QStringLiteral("ev de mi mi"), QStringLiteral("ev\tde"), QStringLiteral("42"), QStringLiteral("дом"),
        QStringLiteral("家"), QStringLiteral("evдом"), QString(QChar(0xD800)) + QStringLiteral("ev"),
        QStringLiteral("ev\u0000ler"), longWord, manyEndings, repeated,
        QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"),
        QStringLiteral("lerlerlerlerlerlerlerlerlerlerlerlerlerlerlerlerlerlerlerler"),
    };
    // Every beginning of a word has an entry: the most work the search can be given.
    const auto everything = [](const QString&) { return true; };
    for (const QString& c : cases) {
        // Each input is run with both the small table and the accept-everything test, built as
        // HasEntry values from the function and the lambda.
        for (const auto& hasEntry : {TurkishMorphology::HasEntry(InLexicon), TurkishMorphology::HasEntry(everything)}) {
            const auto analyses = TurkishMorphology::Analyse(c, hasEntry);
            // Even when every substring is an entry, the number of readings stays within
            // kMaxAnalyses.
            EXPECT_LE(analyses.size(), TurkishMorphology::kMaxAnalyses);
            for (const auto& a : analyses) {
                if (a.penalty == 0) {
                    // simplified() trims the input and collapses inner whitespace. For example,
                    // "ev\tde" is compared as "ev de" and " " as the empty string.
                    EXPECT_EQ(turkish::TurkishLower(TurkishMorphology::Generate(a.lemma, a.verb, a.suffixes)),
                              turkish::TurkishLower(c.simplified()))
                        << qPrintable(c.left(40)) << " as " << qPrintable(a.lemma) << " (" << qPrintable(a.path()) << ")";
                }
            }
        }
    }
    // The all-vowel word gets no reading even when every prefix is an entry.
    EXPECT_TRUE(TurkishMorphology::Analyse(longWord, everything).empty());
    // A default-constructed, empty entry test gives no readings.
    EXPECT_TRUE(TurkishMorphology::Analyse(QStringLiteral("gidiyorum"), {}).empty());
}

namespace {

DictionaryLibrary& Installed()
{
    // One library over the system dictd folder, built on first use and shared by every test that
    // calls this.
    static DictionaryLibrary library(QStringList{QStringLiteral("/usr/share/dictd")});
    return library;
}

SiteRouter& Router()
{
    // The router gets its own DictionaryLibrary over the same folder, not the one Installed()
    // returns.
    static SiteRouter router(std::make_shared<DictionaryLibrary>(QStringList{QStringLiteral("/usr/share/dictd")}));
    return router;
}

}  // namespace

// Every verb (an infinitive) and every other one-word headword of the
// installed Turkish–English dictionary, in each of a set of forms: the
// analyser, asking the installed dictionaries, finds the word again.
TEST(TurkishMorphology, RoundTripOverTheInstalledDictionary)
{
    const TypeDictionaries reads = DictionariesOfType(Installed(), QStringLiteral("tr-en"));
    // The test stops if the Turkish–English dictionary is not installed or does not load. The
    // message names the package to install.
    ASSERT_TRUE(reads.direct && reads.direct->load()) << "dict-freedict-tur-eng";
    // Entries are checked against the installed dictionaries of the type, not against the
    // hand-written table.
    const auto hasEntry = [&reads](const QString& w) { return TypeHasArticlesFor(reads, w); };
    using V = std::vector<Suffix>;
    // Each row is one ending sequence that Generate applies to every verb headword.
    const V verbForms[] = {
        {Suffix::Progressive, Suffix::Person1sg}, {Suffix::Progressive}, {Suffix::Past, Suffix::Short1sg},
        {Suffix::Past}, {Suffix::Reported, Suffix::Person3pl}, {Suffix::Future, Suffix::Person1sg},
        {Suffix::Future}, {Suffix::Aorist}, {Suffix::Aorist, Suffix::Person2sg}, {Suffix::Negative, Suffix::Past},
        {Suffix::Negative, Suffix::Progressive, Suffix::Person1pl}, {Suffix::Negative, Suffix::NegAorist},
        {Suffix::Negative, Suffix::NegAorist1sg}, {Suffix::Ability, Suffix::Aorist, Suffix::Person2sg},
        {Suffix::NegativeAbility, Suffix::Past, Suffix::Short1sg}, {Suffix::Necessity, Suffix::Person1sg},
        {Suffix::Conditional, Suffix::Short1pl}, {Suffix::Progressive, Suffix::CopulaPast, Suffix::Short1sg},
        {Suffix::Reported, Suffix::CopulaPast}, {Suffix::Optative1pl}, {Suffix::Imperative2pl},
        {Suffix::ParticipleAn, Suffix::Plural}, {Suffix::ParticipleDik, Suffix::Poss1sg, Suffix::Locative},
        {Suffix::ConverbIp}, {Suffix::Progressive, Suffix::Question, Suffix::Person2sg},
    };
    // The noun rows include endings that make a noun into a predicate (person, copula) or derive a
    // new word (-siz, -lik).
    const V nounForms[] = {
        {Suffix::Plural}, {Suffix::Poss1sg}, {Suffix::Poss3sg}, {Suffix::Accusative}, {Suffix::Dative},
        {Suffix::Locative}, {Suffix::Ablative}, {Suffix::Genitive}, {Suffix::Instrumental},
        {Suffix::Plural, Suffix::Poss1pl, Suffix::Ablative}, {Suffix::Poss3sg, Suffix::Accusative},
        {Suffix::Plural, Suffix::Locative, Suffix::Ki}, {Suffix::Person1sg}, {Suffix::CopulaPast},
        {Suffix::CopulaDir}, {Suffix::WithoutSiz}, {Suffix::Lik, Suffix::Poss3sg}, {Suffix::Locative, Suffix::Question},
    };
    const DictIndex* index = reads.direct->index();
    ASSERT_NE(index, nullptr);
    int verbs = 0, nouns = 0, forms = 0;
    QStringList lost;
    for (std::uint32_t i = 0; i < index->size(); ++i) {
        // Records the index marks as info records are skipped.
        if (index->isInfoRecord(i))
            continue;
        const QString word = QString::fromUtf8(index->headword(i));
        // Only non-empty headwords made entirely of letters are tried. Phrases, hyphenated words,
        // apostrophes and digits are left out.
        bool plain = !word.isEmpty();
        for (QChar c : word)
            plain = plain && c.isLetter();
        if (!plain)
            continue;
        // A headword is treated as a verb exactly when turkish::VerbStem returns a non-empty root;
        // every other plain headword is treated as a noun.
        const bool verb = !turkish::VerbStem(word).root.isEmpty();
        verb ? ++verbs : ++nouns;
        // std::span lets one loop walk whichever of the two fixed arrays applies.
        for (const V& suffixes : verb ? std::span<const V>(verbForms) : std::span<const V>(nounForms)) {
            const QString form = TurkishMorphology::Generate(word, verb, suffixes);
            // A form that Generate refuses is recorded as lost but not counted in forms, so the
            // failure message's total counts only generated forms.
            if (form.isEmpty()) {
                lost << word + QStringLiteral(": no form");
                continue;
            }
            ++forms;
            bool found = false;
            // Unlike the hand-written test, any reading counts, wherever it falls in the order and
            // whatever its penalty, as long as its lemma and its verb flag both match.
            for (const auto& a : TurkishMorphology::Analyse(form, hasEntry))
                found = found || (a.lemma == word && a.verb == verb);
            if (!found)
                lost << form + QStringLiteral(" (") + word + u')';
        }
    }
    // These lower bounds keep the test from passing over a nearly empty or wrong dictionary.
    EXPECT_GT(verbs, 80);
    EXPECT_GT(nouns, 700);
    // The failure message gives how many forms were lost out of how many were generated, then the
    // first forty of the lost forms.
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " of " << forms << ": " << qPrintable(lost.mid(0, 40).join(u' '));
}

// The user's report: each of these had no entry, or only "veni, vidi, vici".
TEST(TurkishResultPage, SaysWhichWordAndWhichEndings)
{
    struct Case {
        const char* word;
        const char* says;
    };
    const Case cases[] = {
        {"gidiyorum", "gidiyorum → gitmek (present continuous, I)"},
        {"geldim", "geldim → gelmek (past, I)"},
        {"gitti", "gitti → gitmek (past, he/she/it)"},
        {"geliyor", "geliyor → gelmek (present continuous, he/she/it)"},
        {"okudum", "okudum → okumak (past, I)"},
        {"oynuyor", "oynuyor → oynamak (present continuous, he/she/it)"},
        {"gideceğim", "gideceğim → gitmek (future, I)"},
        {"yapabilirsin", "yapabilirsin → yapmak (simple present, can, you)"},
        {"gitmedim", "gitmedim → gitmek (past, negative, I)"},
        {"evlerimizden", "evlerimizden → ev (plural, our, ablative: from)"},
    };
    for (const Case& c : cases) {
        // Each word is looked up under both tr-en and tr-tr. Both must show the analysis line and
        // neither may show the no-entry block.
        for (const char* dic : {"tr-en", "tr-tr"}) {
            // QueryValue encodes the word for the query string, so that letters such as ğ and ı
            // reach the router intact.
            const QString address = QStringLiteral("/en/dictionary/popupdic.aspx?dic=") + QLatin1String(dic) +
                                    QStringLiteral("&word=") + QueryValue(QString::fromUtf8(c.word));
            const PageReply page = Router().serveHttpTarget(address);
            EXPECT_EQ(page.status, 200) << c.word;
            const QString body = QString::fromUtf8(page.body);
            // The line is searched for in the visible text, so markup placed between its parts
            // does not hide it.
            EXPECT_TRUE(Visible(page.body).contains(QString::fromUtf8(c.says))) << c.word << " in " << dic;
            // The no-entry marker is looked for in the raw body, because it is an attribute that
            // Visible would strip.
            EXPECT_FALSE(body.contains(QStringLiteral("id=\"noentry\""))) << c.word << " in " << dic;
        }
    }
    // Nonsense still says there is no entry.
    const PageReply page =
        Router().serveHttpTarget(QStringLiteral("/en/dictionary/popupdic.aspx?dic=tr-en&word=qzxvlerimizden"));
    EXPECT_TRUE(page.body.contains("id=\"noentry\""));
}
