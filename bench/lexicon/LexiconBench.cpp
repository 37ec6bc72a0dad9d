// Look-ups measured against an evaluation table (bench/lexicon/eval.tsv):
// per group, the share of queries whose expected dictionary word the result
// page leads to, the share with an acceptable translation among the first
// three it shows, the time a warm look-up takes (the whole result page) and,
// of that, the time its base forms take. Each figure is printed
// twice: "before", with base forms from Hunspell alone, and "after", with
// Turkish words taken apart as well. The floor is the same look-up of the
// expected word itself, in the same run.
//
// The table: one item a line, tab-separated: group, direction (tr-en, en-tr,
// en-en), query, expected word, acceptable translations separated by |.
// Lines starting with # are notes. Items of the group "gloss" measure the
// translator's gloss of whole sentences instead (GlossBench.cpp).
//
//   wordmere-bench-lexicon [--table FILE] [--repeat N] [--round-trip]
#include "lexicon/GlossBench.h"

#include "lexicon/DictionaryLibrary.h"
#include "lexicon/dictd/Entry.h"
#include "lexicon/morph/Morphology.h"
#include "lexicon/morph/TurkishMorphology.h"
#include "site/DictionaryPages.h"
#include "site/TypeStems.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace wm::site;

namespace {

struct Item {
    QString group, direction, query, lemma;
    QStringList translations;
};

std::vector<Item> ReadTable(const QString& path)
{
    std::vector<Item> items;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return items;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || IsGlossRow(line))
            continue;
        const QStringList cols = line.split(u'\t');
        if (cols.size() < 5) {
            std::fprintf(stderr, "skipped (needs 5 columns): %s\n", qPrintable(line));
            continue;
        }
        items.push_back(Item{cols[0], cols[1], cols[2], cols[3], cols[4].split(u'|', Qt::SkipEmptyParts)});
    }
    return items;
}

// The dictionary words a result page leads to: the query itself when it has
// articles, then the base forms it names, in page order.
QStringList ShownWords(const QString& query, const PairLookup& page)
{
    QStringList words;
    static const QRegularExpression form(QStringLiteral("class=\"form tip\">[^<]*<a href=\"[^\"]*\">([^<]+)</a>"));
    if (page.found && page.base == query)
        words << query;
    for (auto it = form.globalMatch(page.html); it.hasNext();) {
        const QString w = it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        if (!words.contains(w))
            words << w;
    }
    return words;
}

// The first translations the page shows, in the page's order: an article's
// translations where the word is its headword, the headword of an article
// found among the translations of the dictionary read backwards.
QStringList FirstTranslations(const QString& html, int count)
{
    static const QRegularExpression part(
        QStringLiteral("<section id=\"reverse\">|</section>|<article class=\"entry\"[^>]*>(.*?)</article>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression headword(QStringLiteral("<h1 class=\"headword\">([^<]*)"));
    static const QRegularExpression item(QStringLiteral("<li>(.*?)</li>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    const auto text = [](QString s) {
        s.remove(tag);
        return s.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    };
    QStringList out;
    bool backwards = false;
    for (auto it = part.globalMatch(html); it.hasNext() && out.size() < count;) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<section"))) {
            backwards = true;
            continue;
        }
        if (m.captured(0) == QLatin1String("</section>")) {
            backwards = false;
            continue;
        }
        const QString article = m.captured(1);
        if (backwards) {
            out << text(headword.match(article).captured(1)).trimmed();
            continue;
        }
        Entry entry;
        entry.groups.push_back(SenseGroup{});
        for (auto li = item.globalMatch(article); li.hasNext();)
            entry.groups.back().senses << text(li.next().captured(1));
        for (const QString& t : TranslationTerms(entry, count))
            if (out.size() < count)
                out << t;
    }
    return out;
}

bool Acceptable(const QStringList& shown, const QStringList& acceptable)
{
    for (const QString& s : shown)
        for (const QString& a : acceptable) {
            // "to go", "go (away)": the word among the words of a translation.
            static const QRegularExpression nonWord(QStringLiteral("[^\\w]+"),
                                                    QRegularExpression::UseUnicodePropertiesOption);
            const QStringList words = s.toLower().split(nonWord, Qt::SkipEmptyParts);
            if (s.compare(a, Qt::CaseInsensitive) == 0 || words.contains(a.toLower()))
                return true;
        }
    return false;
}

struct Tally {
    int items = 0, lemmas = 0, translations = 0;
    double ms = 0, floorMs = 0, formsMs = 0;
};

double TimeMs(int repeat, const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Generate-then-analyse over the Turkish words the English–Turkish
// dictionary gives as translations (read backwards by the tr-en pages).
void RoundTrip(DictionaryLibrary& library)
{
    const TypeDictionaries reads = DictionariesOfType(library, QStringLiteral("tr-en"));
    if (!reads.backwards || !reads.backwards->load() || !reads.backwards->index())
        return;
    const auto hasEntry = [&reads](const QString& w) { return TypeHasArticlesFor(reads, w); };
    using S = turkish::Suffix;
    const std::vector<std::vector<S>> verbForms{{S::Progressive, S::Person1sg},      {S::Past},
                                                {S::Future, S::Person1sg},           {S::Aorist},
                                                {S::Negative, S::Past, S::Short1sg}, {S::Ability, S::Aorist, S::Person2sg}};
    const std::vector<std::vector<S>> nounForms{
        {S::Plural}, {S::Poss3sg}, {S::Plural, S::Poss1pl, S::Ablative}, {S::Locative}, {S::Accusative}};
    QSet<QString> seen;
    int words = 0, forms = 0, found = 0;
    QStringList lost;
    QElapsedTimer clock;
    clock.start();
    const DictIndex* index = reads.backwards->index();
    for (std::uint32_t i = 0; i < index->size(); ++i) {
        const auto entry = reads.backwards->article(i);
        if (!entry)
            continue;
        for (const QString& term : TranslationTerms(*entry, 24)) {
            bool plain = !term.isEmpty();
            for (QChar c : term)
                plain = plain && c.isLetter() && c.isLower();
            if (!plain || seen.contains(term))
                continue;
            seen.insert(term);
            ++words;
            const bool verb = !turkish::VerbStem(term).root.isEmpty();
            for (const auto& suffixes : verb ? verbForms : nounForms) {
                const QString form = TurkishMorphology::Generate(term, verb, suffixes);
                if (form.isEmpty())
                    continue;
                ++forms;
                bool ok = false;
                for (const auto& a : TurkishMorphology::Analyse(form, hasEntry))
                    ok = ok || (a.lemma == term && a.verb == verb);
                if (ok)
                    ++found;
                else if (lost.size() < 20)
                    lost << form + QStringLiteral(" (") + term + u')';
            }
        }
    }
    std::printf("\nRound trip over the English–Turkish dictionary's Turkish words: %d words, %d forms, %.2f %% found "
                "again (%.1f s)\n",
                words, forms, forms ? 100.0 * found / forms : 0.0, static_cast<double>(clock.elapsed()) / 1000);
    if (!lost.isEmpty())
        std::printf("  not found again, for example: %s\n", qPrintable(lost.join(u' ')));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString tablePath = QStringLiteral(WORDMERE_LEXICON_TABLE);
    int repeat = 5;
    bool roundTrip = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--table" && i + 1 < argc)
            tablePath = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--round-trip")
            roundTrip = true;
        else {
            std::fprintf(stderr, "usage: wordmere-bench-lexicon [--table FILE] [--repeat N] [--round-trip]\n");
            return 2;
        }
    }
    const std::vector<Item> items = ReadTable(tablePath);
    if (items.empty())
        return 1;
    QTemporaryDir cache;
    DictionaryLibrary library(DictionaryLibrary::DefaultFolders(), cache.path());
    Morphology morphology;
    const LookupTools tools{&morphology, nullptr, nullptr};
    // Everything read once before timing: dictionaries, reverse tables, Hunspell.
    for (const Item& item : items)
        LookUpPair(library, item.query, item.direction, tools);

    for (const bool analysis : {false, true}) {
        morphology.setTurkishAnalysis(analysis);
        std::map<QString, Tally> groups;
        Tally turkish;  // the Turkish–English look-ups, whatever their group
        QStringList missed, wrong;
        for (const Item& item : items) {
            Tally& t = groups[item.group];
            PairLookup page;
            const double ms = TimeMs(repeat, [&] { page = LookUpPair(library, item.query, item.direction, tools); });
            t.ms += ms;
            // The base forms alone, as the page asks for them.
            if (item.direction.startsWith(QLatin1String("tr"))) {
                const TypeDictionaries reads = DictionariesOfType(library, item.direction);
                const auto hasEntry = [&reads](const QString& w) { return TypeHasArticlesFor(reads, w); };
                t.formsMs +=
                    TimeMs(repeat, [&] { morphology.baseForms(item.query, QStringLiteral("tur"), 3, nullptr, hasEntry); });
            }
            // The floor: the expected word itself, without base forms.
            const double floorMs = TimeMs(repeat, [&] { LookUpPair(library, item.lemma, item.direction, LookupTools{}); });
            t.floorMs += floorMs;
            if (item.direction == QLatin1String("tr-en")) {
                ++turkish.items;
                turkish.ms += ms;
                turkish.floorMs += floorMs;
            }
            const QStringList shown = ShownWords(item.query, page);
            ++t.items;
            if (shown.contains(item.lemma))
                ++t.lemmas;
            else
                missed << item.query + QStringLiteral(" (") + item.lemma + u')';
            const QStringList firstThree = FirstTranslations(page.html, 3);
            if (Acceptable(firstThree, item.translations))
                ++t.translations;
            else
                wrong << item.query + QStringLiteral(" (") + item.direction + QStringLiteral(": ") +
                             firstThree.join(QStringLiteral(" / ")) + u')';
        }
        std::printf("\n%s: %s\n", analysis ? "After" : "Before",
                    analysis ? "Hunspell and the Turkish analyser" : "Hunspell's base forms alone");
        std::printf("%-26s %5s %8s %13s %11s %9s %9s\n", "group", "items", "lemmas", "translations", "ms/look-up",
                    "floor ms", "forms ms");
        Tally all;
        for (const auto& [name, t] : groups) {
            std::printf("%-26s %5d %7.1f%% %12.1f%% %11.3f %9.3f %9.3f\n", qPrintable(name), t.items,
                        100.0 * t.lemmas / t.items, 100.0 * t.translations / t.items, t.ms / t.items, t.floorMs / t.items,
                        t.formsMs / t.items);
            all.items += t.items;
            all.lemmas += t.lemmas;
            all.translations += t.translations;
            all.ms += t.ms;
            all.floorMs += t.floorMs;
            all.formsMs += t.formsMs;
        }
        std::printf("%-26s %5d %7.1f%% %12.1f%% %11.3f %9.3f %9.3f\n", "all", all.items, 100.0 * all.lemmas / all.items,
                    100.0 * all.translations / all.items, all.ms / all.items, all.floorMs / all.items,
                    all.formsMs / all.items);
        if (turkish.items > 0)
            std::printf("warm Turkish look-up (tr-en, %d items): %.3f ms (floor %.3f ms)\n", turkish.items,
                        turkish.ms / turkish.items, turkish.floorMs / turkish.items);
        if (!missed.isEmpty())
            std::printf("lemma not reached: %s\n", qPrintable(missed.join(QStringLiteral(", "))));
        if (!wrong.isEmpty())
            std::printf("no acceptable translation among the first three: %s\n",
                        qPrintable(wrong.join(QStringLiteral(", "))));
    }
    ReportGloss(library, morphology, tablePath);
    if (roundTrip)
        RoundTrip(library);
    return 0;
}
