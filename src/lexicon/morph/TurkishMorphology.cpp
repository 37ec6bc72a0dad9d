/*
 * Takes Turkish words apart with a suffix automaton and builds words from suffix lists. Each Node
 * has a table of Steps (a suffix and the next node). Walk goes depth-first from a stem, writes
 * each suffix onto the surface with turkish::Realize, and drops any surface that stops matching
 * the target. Analyse tries names and every prefix of the word as dictionary nouns and verbs
 * through a memoized HasEntry, all under one step budget, then sorts and de-duplicates the
 * readings. Generate follows the same tables forward, and Analysis::path turns a suffix list into
 * a label.
 */
#include "lexicon/morph/TurkishMorphology.h"


#include <algorithm>
#include <map>
#include <span>

namespace wm::site {

using turkish::Stem;
using turkish::Suffix;

namespace {

// Where a word stands among its endings: what may come next.
enum class Node : std::uint8_t {
    // Verb states before a tense ending. The two ability states are not final, so "-Abil" or
    // "-(y)AmA" must be followed by more.
    VerbStem, VerbNegative, VerbAbility, VerbNegativeAbility,
    TenseZ,      // after -Iyor, -mIş, -(y)AcAk, the aorist, -mAlI: -(y)Im, -sIn ...
    TenseK,      // after -DI: -m, -n ...
    ConditionK,  // after -(y)sA
    // ThirdPlural allows a copula after -lAr; Done and NounCase have no table and end the word,
    // apart from the question particle.
    CopulaZ, CopulaK, ThirdPlural, Done,
    // NounPossessive and NounPossessive3 share one table. They differ only in the possessive
    // suffix stored in the path, which JoinsWithN inspects.
    NounStem, NounBare, NounPlural, NounPossessive, NounPossessive3, NounCase, NounCaseOther, NounCaseLocGen,
    NounKi, NounInfinitive, NeedsPossessive, NeedsPossessivePlural,
    Question,
};

// An edge of the automaton: the suffix taken and the node it leads to.
struct Step {
    Suffix suffix;
    Node next;
};

using S = Suffix;
using N = Node;

// Six tense edges: -DI leads to TenseK, -(y)sA to ConditionK, and the rest to TenseZ.
#define TENSES(negative)                                                                                      \
    Step{S::Progressive, N::TenseZ}, Step{S::Past, N::TenseK}, Step{S::Reported, N::TenseZ},                  \
        Step{S::Future, N::TenseZ}, Step{S::Necessity, N::TenseZ}, Step{S::Conditional, N::ConditionK}
// Nominal and converb endings of a verb. Converbs end the word, while -DIk and the future
// participle must take a possessive.
#define NOMINALS                                                                                              \
    Step{S::Infinitive, N::NounInfinitive}, Step{S::VerbalNoun, N::NounBare},                                 \
        Step{S::ParticipleAn, N::NounBare}, Step{S::ParticipleDik, N::NeedsPossessive},                       \
        Step{S::ParticipleFuture, N::NeedsPossessive}, Step{S::ConverbIp, N::Done},                           \
        Step{S::ConverbArak, N::Done}, Step{S::ConverbInca, N::Done}, Step{S::ConverbMadan, N::Done}
#define IMPERATIVES                                                                                           \
    Step{S::Imperative3sg, N::Done}, Step{S::Imperative2pl, N::Done}, Step{S::Imperative2plF, N::Done},       \
        Step{S::Imperative3pl, N::Done}, Step{S::Optative1sg, N::Done}, Step{S::Optative1pl, N::Done}
// The negative aorist: its plain form behaves like a tense, while the first-person forms are
// complete words.
#define NEGATIVE_AORIST                                                                                       \
    Step{S::NegAorist, N::TenseZ}, Step{S::NegAorist1sg, N::Done}, Step{S::NegAorist1pl, N::Done}
#define PERSONS_Z                                                                                             \
    Step{S::Person1sg, N::Done}, Step{S::Person2sg, N::Done}, Step{S::Person1pl, N::Done},                    \
        Step{S::Person2pl, N::Done}
#define PERSONS_K                                                                                             \
    Step{S::Short1sg, N::Done}, Step{S::Short2sg, N::Done}, Step{S::Short1pl, N::Done},                       \
        Step{S::Short2pl, N::Done}
// Person endings and copulas that make a noun into a predicate.
#define PREDICATE                                                                                             \
    PERSONS_Z, Step{S::CopulaPast, N::CopulaK}, Step{S::CopulaReported, N::CopulaZ},                          \
        Step{S::CopulaCondition, N::CopulaK}, Step{S::CopulaDir, N::Done}, Step{S::CopulaWhile, N::Done}
// The third-person possessives lead to `after3` and the others to NounPossessive.
#define POSSESSIVES(after3)                                                                                   \
    Step{S::Poss1sg, N::NounPossessive}, Step{S::Poss2sg, N::NounPossessive}, Step{S::Poss3sg, after3},       \
        Step{S::Poss1pl, N::NounPossessive}, Step{S::Poss2pl, N::NounPossessive}, Step{S::Poss3pl, after3}
#define CASES                                                                                                 \
    Step{S::Accusative, N::NounCase}, Step{S::Dative, N::NounCase}, Step{S::Locative, N::NounCaseLocGen},     \
        Step{S::Ablative, N::NounCaseOther}, Step{S::Genitive, N::NounCaseLocGen},                            \
        Step{S::Instrumental, N::NounCaseOther}
#define DERIVATIONS                                                                                           \
    Step{S::WithLi, N::NounStem}, Step{S::WithoutSiz, N::NounStem}, Step{S::Lik, N::NounStem},                \
        Step{S::Ci, N::NounStem}

// Only the plain verb stem takes the negative, ability and the plain aorist; negative stems use
// NEGATIVE_AORIST instead.
constexpr Step kVerbStem[] = {Step{S::Negative, N::VerbNegative}, Step{S::NegativeAbility, N::VerbNegativeAbility},
                              Step{S::Ability, N::VerbAbility}, TENSES(false), Step{S::Aorist, N::TenseZ},
                              IMPERATIVES, NOMINALS};
constexpr Step kVerbNegative[] = {Step{S::Ability, N::VerbAbility}, TENSES(true), NEGATIVE_AORIST, IMPERATIVES,
                                  NOMINALS};
constexpr Step kVerbAbility[] = {TENSES(false), Step{S::Aorist, N::TenseZ}, NOMINALS};
constexpr Step kVerbNegativeAbility[] = {TENSES(true), NEGATIVE_AORIST, NOMINALS};
// Here -lAr goes to ThirdPlural, which still allows a copula, whereas after a copula -lAr ends the
// word.
constexpr Step kTenseZ[] = {PERSONS_Z,
                            Step{S::Person3pl, N::ThirdPlural},
                            Step{S::CopulaPast, N::CopulaK},
                            Step{S::CopulaReported, N::CopulaZ},
                            Step{S::CopulaCondition, N::CopulaK},
                            Step{S::CopulaDir, N::Done},
                            Step{S::CopulaWhile, N::Done}};
constexpr Step kTenseK[] = {PERSONS_K, Step{S::Person3pl, N::ThirdPlural}, Step{S::CopulaCondition, N::CopulaK}};
constexpr Step kConditionK[] = {PERSONS_K, Step{S::Person3pl, N::Done}, Step{S::CopulaPast, N::CopulaK}};
constexpr Step kCopulaZ[] = {PERSONS_Z, Step{S::Person3pl, N::Done}};
constexpr Step kCopulaK[] = {PERSONS_K, Step{S::Person3pl, N::Done}};
constexpr Step kThirdPlural[] = {Step{S::CopulaPast, N::Done}, Step{S::CopulaReported, N::Done},
                                 Step{S::CopulaCondition, N::Done}, Step{S::CopulaDir, N::Done}};
// Only NounStem takes derivations, and each leads back to NounStem; Walk and Generate allow at
// most two in one path.
constexpr Step kNounStem[] = {DERIVATIONS, Step{S::Plural, N::NounPlural}, POSSESSIVES(N::NounPossessive3), CASES,
                              PREDICATE};
constexpr Step kNounBare[] = {Step{S::Plural, N::NounPlural}, POSSESSIVES(N::NounPossessive3), CASES, PREDICATE};
constexpr Step kNounPlural[] = {POSSESSIVES(N::NounPossessive3), CASES, PREDICATE};
constexpr Step kNounPossessive[] = {CASES, PREDICATE};
constexpr Step kNounCaseOther[] = {PREDICATE};
constexpr Step kNounCaseLocGen[] = {Step{S::Ki, N::NounKi}, PREDICATE};
constexpr Step kNounKi[] = {Step{S::Plural, N::NounPlural}, CASES, PREDICATE};
// After an infinitive only the locative, ablative, instrumental and -DIr may follow.
constexpr Step kNounInfinitive[] = {Step{S::Locative, N::NounCaseOther}, Step{S::Ablative, N::NounCaseOther},
                                    Step{S::Instrumental, N::NounCaseOther}, Step{S::CopulaDir, N::Done}};
// A participle may take -lAr once before its required possessive.
constexpr Step kNeedsPossessive[] = {POSSESSIVES(N::NounPossessive3), Step{S::Plural, N::NeedsPossessivePlural}};
constexpr Step kNeedsPossessivePlural[] = {POSSESSIVES(N::NounPossessive3)};
constexpr Step kQuestion[] = {PERSONS_Z, Step{S::CopulaPast, N::CopulaK}, Step{S::CopulaReported, N::CopulaZ}};

std::span<const Step> StepsFrom(Node node)
{
    // Nodes with no table get an empty span. The question particle is not in any table; StepFor
    // adds it.
    switch (node) {
    case N::VerbStem: return kVerbStem;
    case N::VerbNegative: return kVerbNegative;
    case N::VerbAbility: return kVerbAbility;
    case N::VerbNegativeAbility: return kVerbNegativeAbility;
    case N::TenseZ: return kTenseZ;
    case N::TenseK: return kTenseK;
    case N::ConditionK: return kConditionK;
    case N::CopulaZ: return kCopulaZ;
    case N::CopulaK: return kCopulaK;
    case N::ThirdPlural: return kThirdPlural;
    case N::NounStem: return kNounStem;
    case N::NounBare: return kNounBare;
    case N::NounPlural: return kNounPlural;
    case N::NounPossessive:
    case N::NounPossessive3: return kNounPossessive;
    case N::NounCaseOther: return kNounCaseOther;
    case N::NounCaseLocGen: return kNounCaseLocGen;
    case N::NounKi: return kNounKi;
    case N::NounInfinitive: return kNounInfinitive;
    case N::NeedsPossessive: return kNeedsPossessive;
    case N::NeedsPossessivePlural: return kNeedsPossessivePlural;
    case N::Question: return kQuestion;
    case N::NounCase:
    case N::Done: break;
    }
    return {};
}

// Whether a word may end here: not inside -Abil, -(y)AmA, or a participle waiting for its person.
bool IsFinal(Node node)
{
    // The ability states and participles that still need a possessive cannot end a word.
    return node != N::VerbAbility && node != N::VerbNegativeAbility && node != N::NeedsPossessive &&
           node != N::NeedsPossessivePlural;
}

bool IsDerivation(Suffix s)
{
    return s == S::WithLi || s == S::WithoutSiz || s == S::Lik || s == S::Ci;
}

bool JoinsWithN(Suffix s)
{
    // After these suffixes Walk and Generate pass true as Realize's afterPossessive3 argument.
    return s == S::Poss3sg || s == S::Poss3pl || s == S::Ki;
}

// The step that takes `suffix` from `node`, if any; the question particle
// follows any word that may end.
const Step* StepFor(Node node, Suffix suffix)
{
    // Static, so the returned pointer stays valid. The particle is allowed after any final node
    // except a question, so it is taken at most once.
    static constexpr Step question{S::Question, N::Question};
    if (suffix == S::Question)
        return IsFinal(node) && node != N::Question ? &question : nullptr;
    for (const Step& step : StepsFrom(node))
        if (step.suffix == suffix)
            return &step;
    return nullptr;
}

// Shared by every walk of one Analyse call: `steps` counts realized candidates across all stems
// against kMaxSteps, and `found` collects the readings.
struct Search {
    const QString& target;
    bool question;  // the target has a second word
    std::vector<TurkishMorphology::Analysis>& found;
    int steps = 0;
    bool bareName = false;  // a name without an apostrophe takes no endings but the question particle
};

void Walk(Search& search, const Stem& stem, Node node, const QString& surface, std::vector<Suffix>& path,
          int penalty, int derivations)
{
    // A match is recorded and the path ends there; a surface equal to the target at a non-final
    // node keeps walking.
    if (surface == search.target && IsFinal(node)) {
        search.found.push_back(TurkishMorphology::Analysis{stem.lemma, stem.verb, path, penalty});
        return;
    }
    if (path.size() >= TurkishMorphology::kMaxSuffixes)
        return;
    const Suffix previous = path.empty() ? S::Count : path.back();
    // True only when the previous suffix is one of those JoinsWithN lists.
    const bool afterPossessive3 = !path.empty() && JoinsWithN(previous);
    auto follow = [&](const Step& step) {
        // A third derivation is refused before anything is realized.
        if (IsDerivation(step.suffix) && derivations >= 2)
            return;
        const int d = derivations + (IsDerivation(step.suffix) ? 1 : 0);
        for (const turkish::Written& w :
             turkish::Realize(stem, surface, previous, afterPossessive3, step.suffix, true)) {
            // Once the budget is passed, every later candidate returns here as soon as it is
            // counted, so all remaining walks end quickly.
            if (++search.steps > TurkishMorphology::kMaxSteps)
                return;
            // The last letter may still change: soften (gidecek -> gideceğim) or give way
            // to -Iyor (gelme -> gelmiyor).
            if (!search.target.startsWith(QStringView(w.surface).chopped(1)))
                continue;
            path.push_back(step.suffix);
            Walk(search, stem, step.next, w.surface, path, penalty + w.penalty, d);
            path.pop_back();
        }
    };
    // Tried once per path and only when the target has a second word. No Question node is
    // reachable without that suffix in the path, so StepFor returns an edge here.
    if (search.question && IsFinal(node) && std::find(path.begin(), path.end(), S::Question) == path.end())
        follow(*StepFor(node, S::Question));
    // A bare name tries only the question particle from its root.
    if (search.bareName && path.empty())
        return;
    for (const Step& step : StepsFrom(node))
        follow(step);
}

// The last vowel chooses the ending: "gel" gives "gelmek" and "oku" gives "okumak"; a root with no
// vowel gives ''. â and û count as back vowels.
QString InfinitiveOf(const QString& root)
{
    QChar last;
    for (qsizetype i = root.size() - 1; i >= 0 && last.isNull(); --i)
        if (turkish::IsTurkishVowel(root[i]))
            last = root[i];
    if (last.isNull())
        return {};
    const bool back = QStringLiteral("aıouâû").contains(last);
    return root + (back ? QStringLiteral("mak") : QStringLiteral("mek"));
}

bool IsConsonant(QChar c)
{
    return c.isLetter() && !turkish::IsTurkishVowel(c);
}

// The dictionary words a beginning of a word may come from.
void Candidates(const QString& s, QStringList& nouns, QStringList& verbs)
{
    auto noun = [&nouns](const QString& w) {
        if (!w.isEmpty() && !nouns.contains(w))
            nouns << w;
    };
    auto verb = [&verbs](const QString& root) {
        const QString inf = InfinitiveOf(root);
        if (!inf.isEmpty() && !verbs.contains(inf))
            verbs << inf;
    };
    noun(s);
    const QChar last = s.back();
    // The hardened form undoes a softened final consonant, as in "kitab" to "kitap". It is cleared
    // when the last letter does not soften, and noun() ignores the empty string.
    QString hard = s;
    switch (last.unicode()) {
    case u'b': hard.back() = u'p'; break;
    case u'c': hard.back() = u'ç'; break;
    case u'd': hard.back() = u't'; break;
    case u'ğ':
    case u'g': hard.back() = u'k'; break;
    default: hard.clear(); break;
    }
    noun(hard);
    const qsizetype n = s.size();
    if (n >= 3 && IsConsonant(s[n - 1]) && IsConsonant(s[n - 2])) {
        // A doubled final consonant loses one letter: "hakk" gives "hak".
        if (s[n - 1] == s[n - 2]) {
            noun(s.chopped(1));
            noun(hard.isEmpty() ? QString() : hard.chopped(1));
        } else {
            // ağz -> ağız, şehr -> şehir
            for (QChar v : {u'ı', u'i', u'u', u'ü'})
                noun(s.chopped(1) + v + s.back());
        }
    }
    if (s == QLatin1String("ban"))
        noun(QStringLiteral("ben"));
    if (s == QLatin1String("san"))
        noun(QStringLiteral("sen"));

    // "gid" gives "gidmek" here and "gitmek" on the next line.
    verb(s);
    if (last == u'd')
        verb(s.chopped(1) + u't');
    // The vowel -Iyor took the place of: oyn -> oyna, d -> de.
    verb(s + u'a');
    verb(s + u'e');
    // di -> de (diyecek), yi -> ye.
    if (turkish::IsTurkishVowel(last) && n > 1) {
        verb(s.chopped(1) + u'a');
        verb(s.chopped(1) + u'e');
    }
}

// Only letters and the ASCII apostrophe are allowed; an empty word is not plain.
bool PlainWord(const QString& w)
{
    if (w.isEmpty())
        return false;
    for (QChar c : w)
        if (!c.isLetter() && c != u'\'')
            return false;
    return true;
}

}  // namespace

std::vector<TurkishMorphology::Analysis> TurkishMorphology::Analyse(const QString& word, const HasEntry& hasEntry)
{
    std::vector<Analysis> found;
    const QString original = word.simplified();
    // Without a HasEntry nothing can be checked, so the result is empty, as it is for a blank or
    // over-long word.
    if (original.isEmpty() || original.size() > kMaxLength || !hasEntry)
        return found;
    // The target is the whole lower-cased text, including any second word.
    const QString target = turkish::TurkishLower(original);
    const QStringList words = target.split(u' ');
    if (words.size() > 2 || !PlainWord(words.front()))
        return found;
    if (words.size() == 2) {
        const QString& particle = words.back();
        // The second word must look like the question particle: 'm', then ı, i, u or ü, then
        // letters only, as in "mı" or "misin".
        if (particle.size() < 2 || particle[0] != u'm' || !QStringLiteral("ıiuü").contains(particle[1]) ||
            !PlainWord(particle) || particle.contains(u'\''))
            return found;
    }
    const QString& first = words.front();

    std::map<QString, bool> known;
    // Memoizes HasEntry, so each distinct string is looked up at most once per call.
    auto has = [&known, &hasEntry](const QString& w) {
        auto it = known.find(w);
        if (it == known.end())
            it = known.emplace(w, hasEntry(w)).first;
        return it->second;
    };
    Search search{target, words.size() == 2, found};
    std::vector<Suffix> path;
    auto walkFrom = [&](const Stem& stem, Node node) {
        if (stem.root.isEmpty())
            return;
        path.clear();
        Walk(search, stem, node, stem.root, path, 0, 0);
    };

    const qsizetype apostrophe = first.indexOf(u'\'');
    if (apostrophe >= 0) {
        // A name and its endings: İstanbul'da, Ali'nin.
        if (apostrophe == 0 || apostrophe == first.size() - 1 || first.indexOf(u'\'', apostrophe + 1) >= 0)
            return found;
        qsizetype cut = 0;
        // The name is cut from the original text, so it keeps its case.
        while (cut < original.size() && original[cut] != u'\'' && original[cut] != u'’' && original[cut] != u'‘')
            ++cut;
        const QString name = original.left(cut);
        if (!name.isEmpty() && (has(name) || has(turkish::TurkishLower(name)))) {
            const std::size_t before = found.size();
            walkFrom(turkish::NounStem(name, true), N::NounStem);
            // Names are written with a capital: ev'de is not as the rules spell it.
            if (!name.front().isUpper())
                for (std::size_t i = before; i < found.size(); ++i)
                    found[i].penalty = 1;
        }
    } else {
        // A name as it stands: İstanbul.
        const QString asTyped = original.section(u' ', 0, 0);
        // Only a capitalised first word that has an entry is walked as a bare name; the flag is
        // reset so the prefix walks below take endings normally.
        if (asTyped.front().isUpper() && has(asTyped)) {
            search.bareName = true;
            walkFrom(turkish::NounStem(asTyped), N::NounStem);
            search.bareName = false;
        }
        // Every prefix length from one letter to the whole word is tried while budget remains. In
        // "kitaplar", the prefix "kitap" yields the noun "kitap", which is walked from NounStem.
        for (qsizetype length = 1; length <= first.size() && search.steps <= kMaxSteps; ++length) {
            QStringList nouns, verbs;
            Candidates(first.left(length), nouns, verbs);
            for (const QString& noun : nouns)
                if (has(noun))
                    walkFrom(turkish::NounStem(noun), N::NounStem);
            for (const QString& verb : verbs)
                if (has(verb))
                    walkFrom(turkish::VerbStem(verb), N::VerbStem);
        }
    }

    // Best first; the same reading found twice is kept once.
    std::stable_sort(found.begin(), found.end(), [](const Analysis& a, const Analysis& b) {
        if (a.penalty != b.penalty)
            return a.penalty < b.penalty;
        if (a.suffixes.size() != b.suffixes.size())
            return a.suffixes.size() < b.suffixes.size();
        // Between readings with as many endings, the one with the shorter
        // stem: it stands in the word as written, where the longer one lost
        // a vowel to the ending ("biliyor": bil-iyor, not bile-iyor) or took
        // the first letter of the ending for its own ("gözler": göz-ler, not
        // gözle-r). A verb before a noun of the same stem (gitti: gitmek).
        const auto stem = [](const Analysis& x) { return x.lemma.size() - (x.verb ? 3 : 0); };
        if (stem(a) != stem(b))
            return stem(a) < stem(b);
        return a.lemma.size() > b.lemma.size();
    });
    std::vector<Analysis> unique;
    for (Analysis& a : found) {
        // Keeps at most kMaxAnalyses readings, comparing them with Analysis's ==, after sorting,
        // so the best ones survive.
        if (unique.size() >= kMaxAnalyses)
            break;
        if (std::find(unique.begin(), unique.end(), a) == unique.end())
            unique.push_back(std::move(a));
    }
    return unique;
}

QString TurkishMorphology::Generate(const QString& lemma, bool verb, const std::vector<Suffix>& suffixes)
{
    // Builds one word. It takes the first written form Realize gives for each suffix (its last
    // argument is false, unlike in Walk), and returns '' as soon as a suffix is not allowed at the
    // current node, cannot be written, or would be a third derivation.
    if (suffixes.size() > kMaxSuffixes)
        return {};
    const bool capital = !verb && !lemma.isEmpty() && lemma.front().isUpper();
    // A capitalised noun is treated as a proper name only when an ending other than the question
    // particle follows, so "Ankara mı" is built as a plain noun.
    const bool proper = capital && !suffixes.empty() && suffixes.front() != S::Question;
    const Stem stem = verb ? turkish::VerbStem(lemma) : turkish::NounStem(lemma, proper);
    if (stem.root.isEmpty())
        return {};
    // A noun with no endings is returned unchanged, with its case; a verb with none yields its
    // root, because VerbStem is final.
    if (!verb && suffixes.empty())
        return lemma;
    Node node = verb ? N::VerbStem : N::NounStem;
    QString surface = stem.root;
    Suffix previous = S::Count;
    int derivations = 0;
    for (Suffix suffix : suffixes) {
        const Step* step = StepFor(node, suffix);
        if (!step || (IsDerivation(suffix) && ++derivations > 2))
            return {};
        const auto written = turkish::Realize(stem, surface, previous, previous != S::Count && JoinsWithN(previous),
                                              suffix, false);
        if (written.empty())
            return {};
        surface = written.front().surface;
        node = step->next;
        previous = suffix;
    }
    // The suffix list must end at a final node: [Ability] alone gives ''.
    if (!IsFinal(node))
        return {};
    // A name keeps its capital: İstanbul'da, Ankara mı.
    if (capital && surface.startsWith(turkish::TurkishLower(lemma)))
        return lemma + surface.mid(turkish::TurkishLower(lemma).size());
    return surface;
}

QString TurkishMorphology::Analysis::path() const
{
    // Tenses first, then negation and ability, then the person; a finite
    // verb without a person ending is in the third person.
    QStringList tense, modal, rest;
    bool finite = false, person = false;
    for (std::size_t i = 0; i < suffixes.size(); ++i) {
        const Suffix s = suffixes[i];
        const Suffix before = i > 0 ? suffixes[i - 1] : S::Count;
        // A copula past after a verb tense replaces that tense's label: Progressive then
        // CopulaPast gives "past continuous". With no such combination, or with no tense before
        // it, it falls through and is labelled as usual.
        if (s == S::CopulaPast && verb) {
            // The copula's past turns the tense before it into another.
            QString combined;
            if (before == S::Progressive)
                combined = QStringLiteral("past continuous");
            else if (before == S::Aorist || before == S::NegAorist)
                combined = QStringLiteral("used to");
            else if (before == S::Reported)
                combined = QStringLiteral("past perfect");
            else if (before == S::Future)
                combined = QStringLiteral("was going to");
            else if (before == S::Necessity)
                combined = QStringLiteral("should have");
            else if (before == S::Conditional)
                combined = QStringLiteral("if only");
            if (!combined.isEmpty() && !tense.isEmpty()) {
                tense.back() = combined;
                continue;
            }
        }
        // A suffix's label may hold several ", "-separated parts. For the first-person negative
        // aorists the first part goes with the tenses and the rest with the persons.
        const QStringList parts = turkish::SuffixLabel(s).split(QStringLiteral(", "));
        switch (s) {
        case S::Negative:
        case S::NegativeAbility:
        case S::Ability:
            modal << parts;
            break;
        case S::Progressive: case S::Past: case S::Reported: case S::Future: case S::Aorist: case S::NegAorist:
        case S::Necessity: case S::Conditional:
            finite = true;
            tense << parts;
            break;
        case S::NegAorist1sg: case S::NegAorist1pl:
            person = true;
            tense << parts.front();
            rest << parts.mid(1);
            break;
        case S::Person1sg: case S::Person2sg: case S::Person1pl: case S::Person2pl: case S::Person3pl:
        case S::Short1sg: case S::Short2sg: case S::Short1pl: case S::Short2pl:
        case S::Optative1sg: case S::Optative1pl: case S::Imperative3sg: case S::Imperative2pl:
        case S::Imperative2plF: case S::Imperative3pl:
            person = true;
            rest << parts;
            break;
        case S::Infinitive: case S::VerbalNoun: case S::ParticipleAn: case S::ParticipleDik:
        case S::ParticipleFuture: case S::ConverbIp: case S::ConverbArak: case S::ConverbInca:
        case S::ConverbMadan:
            person = true;  // not a finite verb
            tense << parts;
            break;
        default:
            rest << parts;
            break;
        }
    }
    // A verb with no tense and no person ending reads as an imperative: "gel" gives "imperative,
    // you".
    if (verb && tense.isEmpty() && !person)
        tense << QStringLiteral("imperative") << QStringLiteral("you");
    if (verb && finite && !person)
        rest << QStringLiteral("he/she/it");
    // Labels come out in a fixed order, tense first, then negation and ability, then the rest.
    return (tense + modal + rest).join(QStringLiteral(", "));
}

}  // namespace wm::site
