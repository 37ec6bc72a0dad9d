#include "site/DictionaryPages.h"

#include "lexicon/WordFrequency.h"
#include "lexicon/morph/Morphology.h"
#include "lexicon/morph/TurkishSuffixes.h"
#include "site/EntryHtml.h"
#include "site/Languages.h"
#include "site/PageFiles.h"
#include "site/PhraseLookup.h"
#include "site/ResultOrder.h"
#include "site/TypeStems.h"
#include "site/gloss/FunctionWords.h"
#include "site/learn/MyWords.h"

#include <QRegularExpression>

#include <limits>
#include <optional>

namespace wm::site {

namespace {

constexpr int kMaxWordLength = 200;
constexpr std::size_t kSuggestions = 10;
constexpr std::size_t kForms = 3;
constexpr int kDidYouMean = 5;

QString ResultLink(const QString& dic, const QString& word, bool withLng)
{
    return QStringLiteral("popupdic.aspx?dic=") + dic + (withLng ? QStringLiteral("&lng=1") : QString()) +
           QStringLiteral("&word=") + QueryValue(word);
}

QString Hits(const std::vector<Dictionary::Hit>& hits, const std::function<QString(const QString&)>& linkFor,
             const EntryLanguages& languages = {})
{
    QString html;
    for (const auto& hit : hits)
        html += EntryHtml(hit.entry, linkFor, languages);
    return html;
}

// A language's `lang` value; English, the pages' own language, is left out.
QString LangOf(const Language* language)
{
    if (!language || language->code == QLatin1String("en"))
        return QString();
    if (language->code == QLatin1String("zhs"))
        return QStringLiteral("zh-Hans");
    if (language->code == QLatin1String("zht"))
        return QStringLiteral("zh-Hant");
    return language->code;
}

QString NoEntry(const QString& word, const QString& where, const std::vector<QString>& nearest,
                const std::function<QString(const QString&)>& linkFor, const QString& didYouMean = {})
{
    QString html = QStringLiteral("<p id=\"noentry\">No entry for <b>") + Escape(word) + QStringLiteral("</b> in ") +
                   Escape(where) + QStringLiteral(".</p>") + didYouMean;
    if (!nearest.empty()) {
        QStringList words;
        for (const QString& w : nearest)
            words << w;
        html += QStringLiteral("<p id=\"suggestions\">Nearest words: ") + WordLinks(words, linkFor) + QStringLiteral("</p>");
    }
    return html;
}

QString Missing(const QString& what)
{
    return QStringLiteral("<p id=\"missing\">The ") + Escape(what) +
           QStringLiteral(" dictionary is not installed, so this look-up cannot be answered offline.</p>");
}

// A dictionary that is installed but cannot be read, named by its files.
QString Damaged(const Dictionary& dict)
{
    const Language* a = FindLanguageByIso3(dict.from());
    const Language* b = FindLanguageByIso3(dict.to());
    QString pair;
    if (a && b)
        pair = (a == b ? a->name : a->name + QStringLiteral("–") + b->name) + u' ';
    return QStringLiteral("<p class=\"damaged\">The ") + Escape(pair) + QStringLiteral("dictionary <b>") +
           Escape(dict.name()) + QStringLiteral("</b> is damaged: ") + Escape(dict.damage()) +
           QStringLiteral(". Reinstall it to use it again.</p>");
}

// The articles of one of a pair's several dictionaries, under its name.
QString DictionarySection(const Dictionary& dict, const QString& articles)
{
    return QStringLiteral("<section class=\"dictionary\"><h2 class=\"dictname\">") + Escape(dict.name()) +
           QStringLiteral("</h2>") + articles + QStringLiteral("</section>");
}

// Notes for those of `dicts` found damaged.
QString DamageNotes(std::initializer_list<Dictionary*> dicts)
{
    QString html;
    for (Dictionary* d : dicts)
        if (d && !d->damage().isEmpty())
            html += Damaged(*d);
    return html;
}

// Notes for the dictionaries between these languages (directly or through
// English) found damaged while answering.
QString RouteDamageNotes(const DictionaryLibrary& library, const QString& from, const QString& to)
{
    const QStringList languages{from, to, QStringLiteral("eng")};
    QString html;
    for (Dictionary* d : library.all())
        if (languages.contains(d->from()) && languages.contains(d->to()) && !d->damage().isEmpty())
            html += Damaged(*d);
    return html;
}

// A short meaning of an article, for the user's list of words: its first
// translations, or the first sense of a definition.
QString ShortMeaning(const Entry& entry, bool definition)
{
    if (!definition)
        return TranslationTerms(entry, 4).join(QStringLiteral(", "));
    for (const SenseGroup& group : entry.groups) {
        for (QString sense : group.senses) {
            sense.remove(u'{').remove(u'}');
            sense = sense.simplified();
            if (sense.size() > 160)
                sense = sense.left(157) + QStringLiteral("...");
            if (!sense.isEmpty())
                return sense;
        }
    }
    return {};
}

// The articles of one word in one of the home site's pairs.
struct Found {
    QString html;
    QString meaning;
    bool any = false;
    int rank = 0;      // how well they answer, 0 best (see ResultOrder)
    bool own = false;  // the pair's dictionary has a plain article of the word itself
};

// What a look-up knows of the word asked beside the word it reads: the
// word as asked when it reads a base form of it, and the part of speech
// that form has ("mice": a plural, so a noun).
struct Asked {
    QString form;
    QString pos;
};

// How often an English word is used (WordNet's sense counts), overall or in
// the part of speech a page names.
int EnglishCount(const QString& word, const QString& pos = {})
{
    using Pos = WordFrequency::Pos;
    static const std::pair<const char*, Pos> kNames[] = {
        {"noun", Pos::Noun}, {"verb", Pos::Verb}, {"adjective", Pos::Adjective}, {"adverb", Pos::Adverb}};
    if (pos.isEmpty())
        return WordFrequency::English().count(word);
    for (const auto& [name, p] : kNames)
        if (pos == QLatin1String(name))
            return WordFrequency::English().count(word, p);
    return 0;
}

// GCIDE's articles of an English word, after WordNet's: shown in full when
// WordNet has none (function words, older forms), folded away otherwise.
// Its own article of the word first, then those that give it as a form of
// another ("would": imp. of will), then those that merely name it, those
// that only point to another word last.
QString GcideHits(DictionaryLibrary& library, const QString& word, const std::function<QString(const QString&)>& linkFor,
                  Found* found)
{
    constexpr std::size_t kMaxGcide = 6;
    Dictionary* gcide = library.gcide();
    if (!gcide || !gcide->load())
        return {};
    // Its headwords are written as in a sentence ("Would" in the article of
    // "will", "would" in that of "weld"): every way of writing the word.
    std::vector<Dictionary::Hit> hits;
    const QString lower = word.toLower();
    for (const QString& form : {word, lower, lower.left(1).toUpper() + lower.mid(1)})
        for (auto& hit : gcide->lookup(form))
            if (std::none_of(hits.begin(), hits.end(), [&hit](const auto& h) { return h.index == hit.index; }))
                hits.push_back(std::move(hit));
    const QRegularExpression named(QStringLiteral("\\{") + QRegularExpression::escape(word) + QStringLiteral("\\}"),
                                   QRegularExpression::CaseInsensitiveOption);
    // An article that only sends the reader elsewhere ("The, v. i. See
    // {Thee}. [Obs.]", "Would, n. See 2d {Weld}.") after all that explain.
    static const QRegularExpression pointer(QStringLiteral("^See\\b"));
    const auto onlyPointer = [](const Entry& entry) {
        bool any = false;
        for (const SenseGroup& group : entry.groups)
            for (const QString& sense : group.senses) {
                if (sense.trimmed().isEmpty())
                    continue;
                if (!pointer.match(sense.trimmed()).hasMatch())
                    return false;
                any = true;
            }
        return any;
    };
    const auto order = [&word, &named, &onlyPointer](const Dictionary::Hit& hit) {
        if (onlyPointer(hit.entry))
            return 3;
        if (hit.entry.headword.compare(word, Qt::CaseInsensitive) == 0)
            return 0;
        for (const QString& note : hit.entry.notes)
            if (note.startsWith(QLatin1String("Forms:")) && named.match(note).hasMatch())
                return 1;
        return 2;
    };
    std::stable_sort(hits.begin(), hits.end(), [&order](const auto& a, const auto& b) { return order(a) < order(b); });
    if (hits.size() > kMaxGcide)
        hits.resize(kMaxGcide);
    if (hits.empty())
        return {};
    const QString articles = Hits(hits, linkFor);
    const QString name = QStringLiteral("the Collaborative International Dictionary of English");
    if (found->any)
        return QStringLiteral("<details class=\"gcide\"><summary>More in ") + name + QStringLiteral("</summary>") +
               articles + QStringLiteral("</details>");
    found->any = true;
    // WordNet, where it has the word, answers first.
    found->rank = 1;
    found->meaning = ShortMeaning(hits.front().entry, true);
    return QStringLiteral("<p class=\"muted\" id=\"gcide\">From ") + name + QStringLiteral(":</p>") + articles;
}

Found PairHits(DictionaryLibrary& library, const QString& word, const QString& dic, const Asked& asked = {})
{
    Found found;
    const auto linkFor = [&dic](const QString& w) { return ResultLink(dic, w, false); };
    const TypeDictionaries reads = DictionariesOfType(library, dic);
    if (dic == QLatin1String("en-en")) {
        Dictionary* wn = reads.direct;
        if (!wn || !wn->load())
            return found;
        auto hits = wn->lookup(word);
        for (auto& hit : hits)
            OrderSenseGroups(hit.entry, asked.pos,
                             [&hit](const QString& pos) { return EnglishCount(hit.entry.headword, pos); });
        found.any = !hits.empty();
        found.rank = DirectRank(hits);
        found.html = reads.more.empty() || hits.empty() ? Hits(hits, linkFor) : DictionarySection(*wn, Hits(hits, linkFor));
        if (found.any)
            found.meaning = ShortMeaning(hits.front().entry, true);
        for (Dictionary* d : reads.more) {
            if (!d->load())
                continue;
            const auto own = d->lookup(word);
            if (own.empty())
                continue;
            found.html += DictionarySection(*d, Hits(own, linkFor));
            if (!found.any)
                found.meaning = ShortMeaning(own.front().entry, true);
            found.any = true;
        }
        found.html += GcideHits(library, word, linkFor, &found);
        return found;
    }
    const bool toTurkish = dic == QLatin1String("en-tr");
    Dictionary* direct = reads.direct;
    Dictionary* backwards = reads.backwards;
    std::vector<Dictionary::Hit> hits;
    // English headwords with Turkish senses, or the other way round.
    const EntryLanguages forward =
        toTurkish ? EntryLanguages{QString(), QStringLiteral("tr")} : EntryLanguages{QStringLiteral("tr"), QString()};
    const EntryLanguages backward{forward.senses, forward.headword};
    if (direct && direct->load())
        hits = direct->lookup(word);
    OrderArticles(hits, asked.form, asked.pos, toTurkish);
    found.html = reads.more.empty() || hits.empty() ? Hits(hits, linkFor, forward)
                                                    : DictionarySection(*direct, Hits(hits, linkFor, forward));
    for (const auto& hit : hits)
        if (found.meaning.isEmpty())
            found.meaning = ShortMeaning(hit.entry, false);
    found.any = !hits.empty();
    found.rank = DirectRank(hits);
    found.own = found.any && found.rank == 0;
    for (Dictionary* d : reads.more) {
        if (!d->load())
            continue;
        auto own = d->lookup(word);
        if (own.empty())
            continue;
        OrderArticles(own, asked.form, asked.pos, toTurkish);
        found.html += DictionarySection(*d, Hits(own, linkFor, forward));
        if (found.meaning.isEmpty())
            found.meaning = ShortMeaning(own.front().entry, false);
        found.rank = found.any ? std::min(found.rank, DirectRank(own)) : DirectRank(own);
        found.any = true;
    }
    if (backwards && backwards->load()) {
        auto reverse = backwards->reverseLookup(word);
        // Read backwards from Turkish, the headwords are English: common ones
        // first, as verbs when the word was a verb's form ("yiyor": eat
        // before food, both "yemek").
        WordCount frequency;
        if (!toTurkish)
            frequency = [verb = asked.pos == QLatin1String("verb")](const QString& w) {
                return EnglishCount(w, verb ? QStringLiteral("verb") : QString());
            };
        OrderBackwardsHits(reverse, word, frequency);
        if (!reverse.empty()) {
            const QString backDic = toTurkish ? QStringLiteral("tr-en") : QStringLiteral("en-tr");
            const QString backName = toTurkish ? QStringLiteral("Turkish–English") : QStringLiteral("English–Turkish");
            found.html += QStringLiteral("<section id=\"reverse\"><p class=\"muted\">Found among the translations of the ") +
                          Escape(backName) + QStringLiteral(" dictionary:</p>");
            found.html += Hits(
                reverse, [&backDic](const QString& w) { return ResultLink(backDic, w, false); }, backward);
            found.html += QStringLiteral("</section>");
            if (found.meaning.isEmpty()) {
                QStringList heads;
                for (const auto& hit : reverse)
                    if (heads.size() < 4 && !heads.contains(hit.entry.headword))
                        heads << hit.entry.headword;
                found.meaning = heads.join(QStringLiteral(", "));
            }
            found.rank = found.any ? std::min(found.rank, BackwardsRank(reverse, word)) : BackwardsRank(reverse, word);
            found.any = true;
        }
    }
    return found;
}

// "went — past tense of go", "gidiyorum → gitmek (present continuous, I)"
// or "kitaplar → kitap", the base form a link.
QString FormNote(const QString& word, const Morphology::Form& form, const std::function<QString(const QString&)>& linkFor)
{
    const QString link = QStringLiteral("<a href=\"") + Escape(linkFor(form.base)) + QStringLiteral("\">") +
                         Escape(form.base) + QStringLiteral("</a>");
    QString text;
    if (!form.description.isEmpty() && form.description.endsWith(form.base))
        text = Escape(word) + QStringLiteral(" — ") + Escape(form.description.chopped(form.base.size())) + link;
    else
        text = Escape(word) + QStringLiteral(" → ") + link;
    if (!form.path.isEmpty())
        text += QStringLiteral(" <span class=\"path\">(") + Escape(form.path) + QStringLiteral(")</span>");
    return QStringLiteral("<p class=\"form tip\">") + text + QStringLiteral("</p>");
}

// Several words that are no headword: the phrase with its verb in its base
// form ("gave up" -> give up), else the phrase explained inside the article
// of one of its words ("give up" in "give").
struct PhraseFound {
    QString html, base, meaning;
    int rank = 0;
};
std::optional<PhraseFound> PhraseSection(DictionaryLibrary& library, const QString& word, const QString& dic,
                                         const QString& iso3, Morphology& morphology)
{
    const auto linkFor = [&dic](const QString& w) { return ResultLink(dic, w, false); };
    const TypeDictionaries reads = DictionariesOfType(library, dic);
    EntryLanguages languages;
    if (dic == QLatin1String("en-tr"))
        languages.senses = QStringLiteral("tr");
    else if (dic == QLatin1String("tr-en"))
        languages.headword = QStringLiteral("tr");
    QStringList phrases{word};
    // Turkish verbs are taken apart into the verbs the pair knows.
    phrases << PhraseBaseForms(word, iso3, morphology, [&reads](const QString& w) { return TypeHasArticlesFor(reads, w); });
    for (const QString& phrase : phrases) {
        const QString note = phrase == word ? QString() : FormNote(word, Morphology::Form{phrase, {}, {}, {}}, linkFor);
        if (phrase != word) {
            const Found f = PairHits(library, phrase, dic);
            if (f.any)
                return PhraseFound{note + f.html, phrase, f.meaning, f.rank};
        }
        Dictionary* in = reads.direct;
        if (!in || !in->load())
            continue;
        QString foundIn;
        const std::vector<Entry> entries = SubEntries(*in, phrase, &foundIn);
        if (entries.empty())
            continue;
        QString html = note + QStringLiteral("<p class=\"muted subentry\">In the article <a href=\"") +
                       Escape(linkFor(foundIn)) + QStringLiteral("\">") + Escape(foundIn) + QStringLiteral("</a>:</p>");
        for (const Entry& entry : entries)
            html += EntryHtml(entry, linkFor, languages);
        return PhraseFound{html, phrase, TranslationTerms(entries.front(), 4).join(QStringLiteral(", ")), 0};
    }
    // A Turkish noun with a verb that only makes it one ("teşekkür ederim":
    // thank, from "teşekkür etmek"): the noun's own articles.
    static const QStringList lightVerbs{QStringLiteral("etmek"), QStringLiteral("olmak"), QStringLiteral("yapmak"),
                                        QStringLiteral("eylemek"), QStringLiteral("kılmak")};
    const QStringList words = word.split(u' ', Qt::SkipEmptyParts);
    if (iso3 == QLatin1String("tur") && words.size() == 2) {
        bool light = false;
        for (const QString& phrase : phrases)
            light = light || lightVerbs.contains(phrase.section(u' ', -1));
        const Found f = light ? PairHits(library, words.front(), dic) : Found{};
        if (f.any)
            return PhraseFound{FormNote(word, Morphology::Form{words.front(), {}, {}, {}}, linkFor) + f.html, words.front(),
                               f.meaning, f.rank};
    }
    return std::nullopt;
}

// "Did you mean", from the spelling dictionary of the word's language,
// keeping the suggestions that `hasEntry` finds.
QString DidYouMean(const QString& word, const QString& iso3, const LookupTools& tools,
                   const std::function<bool(const QString&)>& hasEntry,
                   const std::function<QString(const QString&)>& linkFor)
{
    if (!tools.morphology)
        return {};
    QStringList words;
    for (const QString& s : tools.morphology->suggestions(word, iso3, 8))
        if (words.size() < kDidYouMean && hasEntry(s))
            words << s;
    if (words.isEmpty())
        return {};
    return QStringLiteral("<p id=\"didyoumean\">Did you mean: ") + WordLinks(words, linkFor) + QStringLiteral("?</p>");
}

// A pronoun, postposition, conjunction or other small word from the
// program's own table (the gloss's), which the dictionaries explain poorly
// ("ben" is a mole there, "I" the ninth letter): a section of its own, saying
// where it comes from. Empty when the table has no such word or says it
// with no word at all ("the").
QString SmallWordHtml(const QString& word, const QString& dic, const std::function<QString(const QString&)>& linkFor,
                      QString* meaningOut = nullptr)
{
    const bool toTurkish = dic == QLatin1String("en-tr");
    if (!toTurkish && dic != QLatin1String("tr-en"))
        return {};
    const QString from = toTurkish ? QStringLiteral("eng") : QStringLiteral("tur");
    const QString to = toTurkish ? QStringLiteral("tur") : QStringLiteral("eng");
    const std::optional<QString> gloss = FunctionWordGloss(word.simplified().toLower(), from, to);
    if (!gloss || gloss->isEmpty())
        return {};
    Entry entry;
    entry.headword = word.simplified().toLower();
    QString meaning = *gloss;
    if (IsEndingGloss(meaning))
        meaning = meaning.mid(1, meaning.size() - 2) + QStringLiteral(" (an ending)");
    meaning.replace(u'/', QStringLiteral(", "));
    if (meaningOut)
        *meaningOut = meaning;
    entry.groups.push_back(SenseGroup{QString(), {meaning}});
    const EntryLanguages languages =
        toTurkish ? EntryLanguages{QString(), QStringLiteral("tr")} : EntryLanguages{QStringLiteral("tr"), QString()};
    return QStringLiteral("<section class=\"smallwords\"><p class=\"muted\">From Wordmere's own list of small "
                          "words (pronouns, postpositions, conjunctions), which dictionaries explain poorly:</p>") +
           EntryHtml(entry, linkFor, languages) + QStringLiteral("</section>");
}

// What a result page found, for the user's list of words.
struct Outcome {
    bool found = false;
    QString base;
    QString meaning;
};

// English–English, English–Turkish or Turkish–English, as page HTML: the
// word's own articles, then those of its base forms, each after a line that
// says what the word is to it.
QString PairHtml(DictionaryLibrary& library, const QString& word, const QString& dic, const LookupTools& tools,
                 Outcome* outcome)
{
    const auto suggestFor = [&dic](const QString& w) { return ResultLink(dic, w, true); };
    QString where;
    Dictionary* nearestFrom = nullptr;
    // The pair's dictionaries: damage may come to light only as they are
    // read, so their notes are made after the look-ups.
    std::vector<Dictionary*> used;
    bool monolingual = false;  // no other dictionary could answer instead
    const auto damageNotes = [&used] {
        QString notes;
        for (Dictionary* d : used)
            if (d && !d->damage().isEmpty())
                notes += Damaged(*d);
        return notes;
    };
    const TypeDictionaries reads = DictionariesOfType(library, dic);
    if (dic == QLatin1String("en-en")) {
        Dictionary* wn = reads.direct;
        if (!wn || !wn->load()) {
            const QString damaged = DamageNotes({wn});
            return damaged.isEmpty() ? Missing(QStringLiteral("English (WordNet)")) : damaged;
        }
        where = QStringLiteral("the English dictionary");
        nearestFrom = wn;
        used = {wn};
        monolingual = true;
    } else {
        const bool toTurkish = dic == QLatin1String("en-tr");
        const QString name = toTurkish ? QStringLiteral("English–Turkish") : QStringLiteral("Turkish–English");
        Dictionary* direct = reads.direct;
        Dictionary* backwards = reads.backwards;
        const bool directOk = direct && direct->load();
        if (!directOk && (!backwards || !backwards->load())) {
            const QString damaged = DamageNotes({direct, backwards});
            return damaged.isEmpty() ? Missing(name) : damaged;
        }
        where = QStringLiteral("the ") + name + QStringLiteral(" dictionary");
        if (directOk)
            nearestFrom = direct;
        used = {direct, backwards};
    }
    const QString iso3 = dic.startsWith(QLatin1String("tr")) ? QStringLiteral("tur") : QStringLiteral("eng");

    // The word's own articles and those of each base form, each a section;
    // the sections that answer best come first, the word's own among equals.
    // The list of words keeps what the first section answers ("went" → go).
    struct Section {
        int rank;
        QString html;
        Outcome outcome;
        // Among equals, a verb the word is a form of and that has an article
        // of its own comes first: "gelir" is income, but first "he comes".
        bool verbFirst = false;
    };
    std::vector<Section> sections;
    const auto linkFor = [&dic](const QString& w) { return ResultLink(dic, w, false); };
    // The small words' table answers a word before the dictionaries, and
    // a set phrase ("teşekkür ederim") after them: their articles explain a
    // phrase well where they have it.
    constexpr int kSmallWordRank = -1;
    const bool phrase = word.simplified().contains(u' ');
    QString smallMeaning;
    const QString smallWord = SmallWordHtml(word, dic, linkFor, &smallMeaning);
    if (!smallWord.isEmpty() && !phrase)
        sections.push_back({kSmallWordRank, smallWord, Outcome{true, word, smallMeaning}});
    const Found self = PairHits(library, word, dic);
    if (self.any)
        sections.push_back({self.rank, self.html, Outcome{true, word, self.meaning}});
    if (tools.morphology) {
        HunspellDictionary* stems = tools.stems ? tools.stems->forType(dic) : nullptr;
        // Turkish words taken apart lead only to words the pair has articles for.
        const auto hasEntry = [&reads](const QString& w) { return TypeHasArticlesFor(reads, w); };
        for (const Morphology::Form& form : tools.morphology->baseForms(word, iso3, kForms, stems, hasEntry)) {
            const Found f = PairHits(library, form.base, dic, Asked{word, form.pos});
            if (!f.any)
                continue;
            // A case of a pronoun ("ondan" → o) the table has. Particles
            // and postpositions take no endings: "deniz" is no "de".
            const bool pronoun = iso3 == QLatin1String("tur") && turkish::NounStem(form.base).pronoun != 0;
            const QString small = smallWord.isEmpty() && pronoun ? SmallWordHtml(form.base, dic, linkFor) : QString();
            sections.push_back({small.isEmpty() ? f.rank : kSmallWordRank, FormNote(word, form, linkFor) + small + f.html,
                                Outcome{true, form.base, f.meaning}, form.pos == QLatin1String("verb") && f.own});
        }
    }
    if (sections.empty() && tools.morphology && phrase) {
        if (auto found = PhraseSection(library, word, dic, iso3, *tools.morphology))
            sections.push_back({found->rank, found->html, Outcome{true, found->base, found->meaning}});
    }
    if (!smallWord.isEmpty() && phrase)
        sections.push_back({std::numeric_limits<int>::max(), smallWord, Outcome{true, word, smallMeaning}});
    std::stable_sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.verbFirst && !b.verbFirst;
    });
    if (!sections.empty())
        *outcome = sections.front().outcome;
    QString html;
    for (const Section& section : sections)
        html += section.html;
    if (outcome->found)
        return damageNotes() + html;
    if (monolingual && !damageNotes().isEmpty())
        return damageNotes();
    const auto hasEntry = [&library, &dic](const QString& w) { return PairHits(library, w, dic).any; };
    const std::vector<QString> nearest = nearestFrom ? nearestFrom->nearest(word, kSuggestions) : std::vector<QString>{};
    const QString noEntry = NoEntry(word, where, nearest, suggestFor, DidYouMean(word, iso3, tools, hasEntry, suggestFor));
    return damageNotes() + noEntry;
}

// Adds an answered look-up to the user's list; a line for the page when the
// list cannot take it.
QString Record(const LookupTools& tools, const QString& word, const QString& pair, const Outcome& outcome)
{
    if (!tools.myWords || !outcome.found)
        return {};
    if (tools.myWords->record(word, pair, outcome.base, outcome.meaning) != MyWords::Recorded::Failed)
        return {};
    return QStringLiteral("<p id=\"notrecorded\" class=\"muted\">This look-up was not added to My words: the list "
                          "is not available just now.</p>");
}

}  // namespace

PageReply SearchBoxPage()
{
    Page page;
    page.title = QStringLiteral("Dictionary search");
    page.body = PageFile(QStringLiteral("searchbox.html"));
    page.script = PageFile(QStringLiteral("searchbox.js"));
    page.style = PageFile(QStringLiteral("searchbox.css"));
    return HtmlPage(page);
}

const QStringList& DictionaryTypes()
{
    static const QStringList types{QStringLiteral("en-en"), QStringLiteral("en-tr"), QStringLiteral("tr-en"),
                                   QStringLiteral("tr-tr")};
    return types;
}

TypeDictionaries DictionariesOfType(const DictionaryLibrary& library, const QString& dic)
{
    const QString english = QStringLiteral("eng"), turkish = QStringLiteral("tur");
    const auto of = [&library](const QString& from, const QString& to, const QString& backFrom) {
        std::vector<Dictionary*> direct = library.dictionaries(from, to);
        TypeDictionaries reads;
        if (!direct.empty()) {
            reads.direct = direct.front();
            reads.more.assign(direct.begin() + 1, direct.end());
        }
        if (!backFrom.isEmpty())
            reads.backwards = library.find(backFrom, from);
        return reads;
    };
    if (dic == QLatin1String("en-en"))
        return of(english, english, {});
    if (dic == QLatin1String("en-tr"))
        return of(english, turkish, turkish);
    if (dic == QLatin1String("tr-en") || dic == QLatin1String("tr-tr"))
        return of(turkish, english, english);
    return {};
}

PairLookup LookUpPair(DictionaryLibrary& library, const QString& word, const QString& dic, const LookupTools& tools)
{
    Outcome outcome;
    const QString html = PairHtml(library, word, dic, LookupTools{tools.morphology, nullptr, tools.stems}, &outcome);
    return PairLookup{html, outcome.found, outcome.base, outcome.meaning};
}

PageReply ResultPage(DictionaryLibrary& library, const Query& query, const LookupTools& tools)
{
    const QString dic = query.text(QStringLiteral("dic")).trimmed().toLower();
    if (!DictionaryTypes().contains(dic))
        return MessagePage(QStringLiteral("Dictionary"),
                           QStringLiteral("Unknown dictionary type \"") + query.text(QStringLiteral("dic")) +
                               QStringLiteral("\". Use dic=en-en, en-tr, tr-en or tr-tr."),
                           400);
    const QString word = query.text(QStringLiteral("word")).simplified();
    if (word.isEmpty())
        return MessagePage(QStringLiteral("Dictionary"), QStringLiteral("Type a word to look up."), 400);
    if (word.size() > kMaxWordLength)
        return MessagePage(QStringLiteral("Dictionary"), QStringLiteral("That text is too long to look up."), 400);
    QString body;
    Outcome outcome;
    if (dic == QLatin1String("tr-tr")) {
        body = QStringLiteral("<p id=\"notrtr\" class=\"tip\">No Turkish monolingual dictionary is installed. "
                              "Here is the Turkish–English result instead.</p>") +
               PairHtml(library, word, QStringLiteral("tr-en"), tools, &outcome);
    } else {
        body = PairHtml(library, word, dic, tools, &outcome);
    }
    body += Record(tools, word, dic, outcome);
    return HtmlPage(word + QStringLiteral(" – ") + dic, body);
}

PageReply BabylonPage(DictionaryLibrary& library, const Query& query, const LookupTools& tools)
{
    const QString title = QStringLiteral("Multilingual dictionary");
    const Language* from = FindLanguage(query.text(QStringLiteral("uil")).trimmed());
    const Language* to = FindLanguage(query.text(QStringLiteral("tl")).trimmed());
    if (!from || !to) {
        const QString bad = !from ? query.text(QStringLiteral("uil")) : query.text(QStringLiteral("tl"));
        return MessagePage(title,
                           bad.isEmpty() ? QStringLiteral("No language was chosen. Pick a source and a target language.")
                                         : QStringLiteral("Unknown language code \"") + bad + QStringLiteral("\"."),
                           400);
    }
    const QString word = query.text(QStringLiteral("term")).simplified();
    if (word.isEmpty())
        return MessagePage(title, QStringLiteral("Type a word to look up."), 400);
    if (word.size() > kMaxWordLength)
        return MessagePage(title, QStringLiteral("That text is too long to look up."), 400);

    const QString pair = from->name + QStringLiteral(" → ") + to->name;
    const QString pairCode = from->code + u'-' + to->code;
    const auto linkIn = [](const Language* a, const Language* b) {
        return [a, b](const QString& w) {
            return QStringLiteral("bis.fcgi?rt=ol&tid=BabylonSearch&mr=11&uil=") + a->code + QStringLiteral("&term=") +
                   QueryValue(w) + QStringLiteral("&tl=") + b->code;
        };
    };
    // Turkish words are taken apart into words the Turkish–English dictionaries
    // know, or the direct dictionary of the pair.
    const TypeDictionaries turkish = DictionariesOfType(library, QStringLiteral("tr-en"));
    Dictionary* direct = library.find(from->iso3, to->iso3);
    const auto hasEntry = [&turkish, direct](const QString& w) {
        return TypeHasArticlesFor(turkish, w) || (direct && direct->hasHeadword(w));
    };
    const auto formsOf = [&tools, from, &hasEntry](const QString& w) {
        return tools.morphology ? tools.morphology->baseForms(w, from->iso3, kForms, nullptr, hasEntry)
                                : std::vector<Morphology::Form>{};
    };
    QString body = QStringLiteral("<p class=\"muted\" id=\"pair\">") + Escape(pair) + QStringLiteral("</p>");
    Outcome outcome;
    if (from->iso3 == to->iso3) {
        Dictionary* wn = from->iso3 == QLatin1String("eng") ? library.wordNet() : nullptr;
        if (wn && !wn->load() && !wn->damage().isEmpty()) {
            body += DamageNotes({wn});
        } else if (!wn || !wn->load()) {
            body += QStringLiteral("<p id=\"missing\">No ") + Escape(from->name) +
                    QStringLiteral(" monolingual dictionary is installed.</p>");
            return HtmlPage(word + QStringLiteral(" – ") + pair, body);
        }
        const auto hits = wn->lookup(word);
        body += Hits(hits, linkIn(from, to));
        if (!hits.empty())
            outcome = Outcome{true, word, ShortMeaning(hits.front().entry, true)};
        for (const Morphology::Form& form : formsOf(word)) {
            const auto formHits = wn->lookup(form.base);
            if (formHits.empty())
                continue;
            body += FormNote(word, form, linkIn(from, to)) + Hits(formHits, linkIn(from, to));
            if (!outcome.found)
                outcome = Outcome{true, form.base, ShortMeaning(formHits.front().entry, true)};
        }
        if (!outcome.found)
            body += NoEntry(
                word, QStringLiteral("the English dictionary"), wn->nearest(word, kSuggestions), linkIn(from, to),
                DidYouMean(
                    word, from->iso3, tools, [wn](const QString& w) { return !wn->lookup(w).empty(); }, linkIn(from, to)));
        body += Record(tools, word, pairCode, outcome);
        return HtmlPage(word + QStringLiteral(" – ") + pair, body);
    }
    if (!library.canTranslate(from->iso3, to->iso3)) {
        body += QStringLiteral("<p id=\"missing\">No dictionary for ") + Escape(pair) +
                QStringLiteral(" is installed, directly or through English.</p>");
        return HtmlPage(word + QStringLiteral(" – ") + pair, body);
    }
    auto result = library.translate(word, from->iso3, to->iso3);
    QString base = word;
    if (result.hits.empty()) {
        // Not an entry itself: the first base form that is.
        for (const Morphology::Form& form : formsOf(word)) {
            auto formResult = library.translate(form.base, from->iso3, to->iso3);
            if (formResult.hits.empty())
                continue;
            body += FormNote(word, form, linkIn(from, to));
            result = std::move(formResult);
            base = form.base;
            break;
        }
    }
    body += RouteDamageNotes(library, from->iso3, to->iso3);
    if (result.hits.empty()) {
        std::vector<QString> nearest;
        Dictionary* d = library.find(from->iso3, to->iso3);
        if (!d)
            d = library.find(from->iso3, QStringLiteral("eng"));
        if (d)
            nearest = d->nearest(word, kSuggestions);
        const auto hasEntry = [&library, from, to](const QString& w) {
            return !library.translate(w, from->iso3, to->iso3).hits.empty();
        };
        return HtmlPage(word + QStringLiteral(" – ") + pair,
                        body + NoEntry(word, QStringLiteral("the ") + pair + QStringLiteral(" dictionaries"), nearest,
                                       linkIn(from, to), DidYouMean(word, from->iso3, tools, hasEntry, linkIn(from, to))));
    }
    outcome = Outcome{true, base, result.terms.mid(0, 4).join(QStringLiteral(", "))};
    if (!result.terms.isEmpty())
        body += QStringLiteral("<p id=\"terms\"><b") +
                (LangOf(to).isEmpty() ? QString() : QStringLiteral(" lang=\"") + LangOf(to) + u'"') + u'>' +
                Escape(result.terms.mid(0, 12).join(QStringLiteral(", "))) + QStringLiteral("</b></p>");
    if (result.via == QLatin1String("english")) {
        body += QStringLiteral("<p id=\"via\" class=\"tip\">No direct ") + Escape(pair) +
                QStringLiteral(" dictionary is installed: this answer goes through English (") +
                Escape(result.englishTerms.join(QStringLiteral(", "))) + QStringLiteral(").</p>");
    } else if (result.via == QLatin1String("reverse")) {
        body += QStringLiteral("<p id=\"via\" class=\"tip\">Found among the translations of the ") +
                Escape(to->name + QStringLiteral("–") + from->name) + QStringLiteral(" dictionary.</p>");
    }
    for (const auto& [name, hit] : result.hits) {
        const Language* a = FindLanguageByIso3(name.section(u'-', 1, 1));
        const Language* b = FindLanguageByIso3(name.section(u'-', 2, 2));
        const auto linkFor = a && b ? linkIn(a, b) : linkIn(from, to);
        const EntryLanguages languages{LangOf(a ? a : from), LangOf(b ? b : to)};
        body += QStringLiteral("<p class=\"muted\">") + Escape(name) + QStringLiteral("</p>") +
                EntryHtml(hit.entry, linkFor, languages);
    }
    body += Record(tools, word, pairCode, outcome);
    return HtmlPage(word + QStringLiteral(" – ") + pair, body);
}

}  // namespace wm::site
