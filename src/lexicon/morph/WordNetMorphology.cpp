/*
 * Finds English base forms in a WordNet database folder. load reads, for each of the four parts of
 * speech, the index file into one sorted, newline-separated string with start offsets, and the
 * exception file into inflected/base pairs sorted by the inflected form. available runs load once
 * through call_once, and every query calls it first, so the data is read on first use and not
 * changed afterwards. baseForms tries the exceptions first and then the detachment rules, keeping
 * a rule's result only when hasLemma finds it in the index; Inflection names each result from the
 * word's spelling.
 */
#include "lexicon/morph/WordNetMorphology.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace wm::site {

namespace {

// Positions match the order of Pos, because load fills pos_[p] from these names while isLemma and
// baseForms reach pos_ by casting the enum; the order must stay Noun, Verb, Adjective, Adverb.
constexpr std::array<const char*, 4> kPosFile{"noun", "verb", "adj", "adv"};

struct Rule {
    std::string_view ending;
    std::string_view replacement;
};

// WordNet's detachment rules, in its order.
const std::vector<Rule>& Rules(WordNetMorphology::Pos pos)
{
    // Each rule is tried against the same word and every result that is a lemma is kept, so
    // "boxes" as a noun tries "boxe" (from "s") and "box" (from "xes").
    static const std::vector<Rule> noun{{"s", ""},      {"ses", "s"},   {"xes", "x"},   {"zes", "z"},
                                        {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
    static const std::vector<Rule> verb{{"s", ""},   {"ies", "y"}, {"es", "e"},  {"es", ""},
                                        {"ed", "e"}, {"ed", ""},   {"ing", "e"}, {"ing", ""}};
    static const std::vector<Rule> adjective{{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};
    static const std::vector<Rule> none;
    switch (pos) {
    case WordNetMorphology::Pos::Noun:
        return noun;
    case WordNetMorphology::Pos::Verb:
        return verb;
    case WordNetMorphology::Pos::Adjective:
        return adjective;
    case WordNetMorphology::Pos::Adverb:
        break;
    }
    return none;
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// What an inflected form is, told from its ending: exception lists name no
// tense, so the spelling is the guide ("went" past tense, "gone" past
// participle).
QString Inflection(WordNetMorphology::Pos pos, std::string_view word, std::string_view base)
{
    switch (pos) {
    case WordNetMorphology::Pos::Noun:
        return QStringLiteral("plural");
    case WordNetMorphology::Pos::Verb:
        // Checked in order, so the first match decides: "goes" with base "go" is third person
        // singular, "gone" ends in "ne" and is a past participle, and "went" matches no test and
        // falls back to past tense.
        if (EndsWith(word, "ing"))
            return QStringLiteral("present participle");
        if (EndsWith(word, "s") && !EndsWith(base, "s"))
            return QStringLiteral("third person singular");
        if (EndsWith(word, "ed"))
            return QStringLiteral("past tense");
        if (EndsWith(word, "en") || EndsWith(word, "ne") || EndsWith(word, "wn") ||
            (EndsWith(word, "n") && !EndsWith(base, "n")))
            return QStringLiteral("past participle");
        return QStringLiteral("past tense");
    case WordNetMorphology::Pos::Adjective:
    case WordNetMorphology::Pos::Adverb:
        // Adjectives and adverbs share one test: "-st" (biggest, best) is superlative, anything
        // else comparative.
        if (EndsWith(word, "st"))
            return QStringLiteral("superlative");
        return QStringLiteral("comparative");
    }
    return {};
}

QString Display(std::string_view lemma)
{
    QString text = QString::fromUtf8(lemma.data(), static_cast<qsizetype>(lemma.size()));
    text.replace(u'_', u' ');
    return text;
}

}  // namespace

QString WordNetMorphology::DefaultFolder()
{
    return QStringLiteral("/usr/share/wordnet");
}

WordNetMorphology::WordNetMorphology(QString folder) : folder_(std::move(folder)) {}

QString WordNetMorphology::PosName(Pos pos)
{
    switch (pos) {
    case Pos::Noun:
        return QStringLiteral("noun");
    case Pos::Verb:
        return QStringLiteral("verb");
    case Pos::Adjective:
        return QStringLiteral("adjective");
    case Pos::Adverb:
        return QStringLiteral("adverb");
    }
    return {};
}

void WordNetMorphology::load()
{
    const QDir dir(folder_);
    bool anyIndex = false;
    for (std::size_t p = 0; p < kPosFile.size(); ++p) {
        PosData& data = pos_[p];
        // index.noun: one line per lemma, the lemma first; the licence
        // lines at the top start with spaces.
        QFile index(dir.filePath(QStringLiteral("index.") + QString::fromLatin1(kPosFile[p])));
        if (index.open(QIODevice::ReadOnly)) {
            anyIndex = true;
            std::vector<std::string> words;
            while (!index.atEnd()) {
                const QByteArray line = index.readLine();
                if (line.isEmpty() || line.front() == ' ')
                    continue;
                const qsizetype space = line.indexOf(' ');
                if (space <= 0)
                    continue;
                words.emplace_back(line.constData(), static_cast<std::size_t>(space));
            }
            // Sorted and deduplicated because hasLemma binary-searches the packed lemmas.
            std::sort(words.begin(), words.end());
            words.erase(std::unique(words.begin(), words.end()), words.end());
            std::size_t bytes = 0;
            for (const auto& w : words)
                bytes += w.size() + 1;
            // Each lemma takes its length plus one newline, so one reservation covers the packed
            // string; starts[k] is the offset of the k-th lemma in sorted order.
            data.lemmas.reserve(bytes);
            data.starts.reserve(words.size());
            for (const auto& w : words) {
                data.starts.push_back(static_cast<std::uint32_t>(data.lemmas.size()));
                data.lemmas += w;
                data.lemmas += '\n';
            }
        }
        // noun.exc: "inflected base [base...]" per line.
        QFile exc(dir.filePath(QString::fromLatin1(kPosFile[p]) + QStringLiteral(".exc")));
        if (exc.open(QIODevice::ReadOnly)) {
            while (!exc.atEnd()) {
                // simplified collapses runs of spaces and strips the line end, so split(' ') gives
                // clean fields; a line with several bases gives one pair per base.
                const QList<QByteArray> fields = exc.readLine().simplified().split(' ');
                if (fields.size() < 2 || fields.front().isEmpty())
                    continue;
                for (qsizetype i = 1; i < fields.size(); ++i)
                    data.exceptions.emplace_back(fields.front().toStdString(), fields[i].toStdString());
            }
            // stable_sort keeps the file order of pairs sharing an inflected form, which is the
            // order baseForms reports their bases in.
            std::stable_sort(data.exceptions.begin(), data.exceptions.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        }
    }
    // Exception files are read even when their index is missing; only the index files decide
    // availability.
    available_ = anyIndex;
}

bool WordNetMorphology::available()
{
    std::call_once(once_, [this] { load(); });
    return available_;
}

bool WordNetMorphology::hasLemma(const PosData& data, std::string_view lemma) const
{
    auto at = [&data](std::uint32_t start) {
        const std::size_t end = data.lemmas.find('\n', start);
        return std::string_view(data.lemmas).substr(start, end - start);
    };
    // Binary search over the offsets, comparing the lemmas they point to; every lemma ends in a
    // newline, so at always finds its end.
    auto it = std::lower_bound(data.starts.begin(), data.starts.end(), lemma,
                               [&at](std::uint32_t start, std::string_view w) { return at(start) < w; });
    return it != data.starts.end() && at(*it) == lemma;
}

bool WordNetMorphology::isLemma(Pos pos, std::string_view lemma)
{
    if (!available())
        return false;
    return hasLemma(pos_[static_cast<std::size_t>(pos)], lemma);
}

std::vector<WordNetMorphology::Form> WordNetMorphology::baseForms(const QString& word)
{
    std::vector<Form> out;
    if (!available())
        return out;
    // The key takes the database's form: "Ice  Cream" becomes "ice_cream". An empty key, or one
    // over 100 characters, gives no forms.
    QString key = word.simplified().toLower();
    key.replace(u' ', u'_');
    if (key.isEmpty() || key.size() > 100)
        return out;
    const std::string w = key.toStdString();
    // add turns '_' back into spaces and skips a base already found for this part of speech, so
    // two rules giving the same base, as "-s" and "-es" to "-e" both turn "goes" into "goe", add
    // it once.
    auto add = [&out](const std::string& base, Pos pos, std::string_view inflected) {
        const QString b = Display(base);
        for (const Form& f : out)
            if (f.base == b && f.pos == pos)
                return;
        out.push_back(Form{b, pos, Inflection(pos, inflected, base)});
    };
    for (Pos pos : {Pos::Noun, Pos::Verb, Pos::Adjective, Pos::Adverb}) {
        const PosData& data = pos_[static_cast<std::size_t>(pos)];
        // All pairs whose inflected form is the word; a pair listing the word as its own base is
        // skipped and does not stop the rules.
        auto [lo, hi] = std::equal_range(data.exceptions.begin(), data.exceptions.end(), std::make_pair(w, std::string()),
                                         [](const auto& a, const auto& b) { return a.first < b.first; });
        bool excepted = false;
        for (auto it = lo; it != hi; ++it) {
            if (it->second == w)
                continue;
            excepted = true;
            add(it->second, pos, w);
        }
        // As WordNet does: a word in the exception list takes no rule, and a
        // noun in "-ss" (glass, boss) is no plural.
        if (excepted || (pos == Pos::Noun && EndsWith(w, "ss")) || w.size() <= 2)
            continue;
        // A rule applies only when the word is longer than its ending, and its result counts only
        // when it differs from the word and is a lemma of this part of speech.
        for (const Rule& rule : Rules(pos)) {
            if (!EndsWith(w, rule.ending) || w.size() <= rule.ending.size())
                continue;
            std::string base = w.substr(0, w.size() - rule.ending.size());
            base += rule.replacement;
            if (base != w && hasLemma(data, base))
                add(base, pos, w);
        }
    }
    return out;
}

}  // namespace wm::site
