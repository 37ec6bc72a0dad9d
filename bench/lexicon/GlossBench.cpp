// The gloss items of the evaluation table: group "gloss", direction (en-tr,
// tr-en), a sentence, words that must not show (separated by |, or -), and
// the acceptable gloss as slots separated by spaces, each slot's acceptable
// words separated by /. A slot is met when the gloss has one of its words
// (a word ending in * : any word starting so). Figures per direction: the
// share of slots met, sentences showing a word they must not (or a letter's
// name, a cross-reference), words left in [brackets], and the time a gloss
// takes.
#include "lexicon/GlossBench.h"

#include "lexicon/DictionaryLibrary.h"
#include "lexicon/morph/Morphology.h"
#include "site/ToolPages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <map>
#include <vector>

using namespace wm::site;

namespace {

struct GlossItem {
    QString direction, sentence;
    QStringList never;
    std::vector<QStringList> parts;
};

std::vector<GlossItem> ReadGlossItems(const QString& path)
{
    std::vector<GlossItem> items;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return items;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!IsGlossRow(line))
            continue;
        const QStringList cols = line.split(u'\t');
        if (cols.size() < 5)
            continue;
        GlossItem item{cols[1], cols[2], {}, {}};
        if (cols[3] != QLatin1String("-"))
            item.never = cols[3].split(u'|', Qt::SkipEmptyParts);
        for (const QString& slot : cols[4].split(u' ', Qt::SkipEmptyParts))
            item.parts.push_back(slot.split(u'/', Qt::SkipEmptyParts));
        items.push_back(item);
    }
    return items;
}

// The gloss as the translator made it until now: each word replaced by the
// first translation of its entry (of its base form when it has none).
QString FirstMeaningGloss(DictionaryLibrary& library, Morphology& morphology, const QString& text, const QString& from,
                          const QString& to)
{
    static const QRegularExpression tokens(QStringLiteral("[\\w'’-]+|[^\\w'’-]+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QString gloss;
    for (auto it = tokens.globalMatch(text); it.hasNext();) {
        const QString token = it.next().captured();
        if (!token.front().isLetterOrNumber()) {
            gloss += token;
            continue;
        }
        auto result = library.translate(token, from, to);
        if (result.terms.isEmpty())
            for (const Morphology::Form& form : morphology.baseForms(token, from, 2)) {
                result = library.translate(form.base, from, to);
                if (!result.terms.isEmpty())
                    break;
            }
        gloss += result.terms.isEmpty() ? u'[' + token + u']' : result.terms.front();
    }
    return gloss.trimmed();
}

QStringList Words(const QString& gloss)
{
    return gloss.toLower().split(
        QRegularExpression(QStringLiteral("[^\\w\\[\\]-]+"), QRegularExpression::UseUnicodePropertiesOption),
        Qt::SkipEmptyParts);
}

bool SlotMet(const QStringList& words, const QStringList& slot)
{
    for (const QString& acceptable : slot) {
        const QString a = acceptable.toLower();
        for (const QString& w : words)
            if (a.endsWith(u'*') ? w.startsWith(a.chopped(1)) : w == a)
                return true;
    }
    return false;
}

struct Tally {
    int sentences = 0, parts = 0, met = 0, leaking = 0, bracketed = 0;
    double ms = 0;
};

}  // namespace

bool IsGlossRow(const QString& line)
{
    return line.startsWith(QLatin1String("gloss\t"));
}

void ReportGloss(DictionaryLibrary& library, Morphology& morphology, const QString& tablePath)
{
    const std::vector<GlossItem> items = ReadGlossItems(tablePath);
    if (items.empty())
        return;
    static const QRegularExpression leak(QStringLiteral("harfi|alfabe|\\bbak\\b|\\bsee\\b|\\(bak"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    for (const bool after : {false, true}) {
        std::map<QString, Tally> tallies;
        QStringList shown;
        for (const GlossItem& item : items) {
            const QString from = item.direction.section(u'-', 0, 0), to = item.direction.section(u'-', 1, 1);
            const QString iso3From = from == QLatin1String("en") ? QStringLiteral("eng") : QStringLiteral("tur");
            const QString iso3To = to == QLatin1String("en") ? QStringLiteral("eng") : QStringLiteral("tur");
            QElapsedTimer clock;
            clock.start();
            const QString gloss = after ? WordByWordGloss(library, item.sentence, from, to, &morphology).section(u'\n', 0, 0)
                                        : FirstMeaningGloss(library, morphology, item.sentence, iso3From, iso3To);
            Tally& t = tallies[item.direction];
            t.ms += static_cast<double>(clock.nsecsElapsed()) / 1e6;
            ++t.sentences;
            const QStringList words = Words(gloss);
            for (const QStringList& slot : item.parts) {
                ++t.parts;
                if (SlotMet(words, slot))
                    ++t.met;
            }
            bool leaks = leak.match(gloss.toLower()).hasMatch();
            for (const QString& bad : item.never)
                leaks = leaks || words.contains(bad.toLower());
            if (leaks)
                ++t.leaking;
            t.bracketed += static_cast<int>(gloss.count(u'['));
            shown << QStringLiteral("  ") + item.sentence + QStringLiteral(" -> ") + gloss;
        }
        std::printf("\nGloss %s: %s\n", after ? "after" : "before",
                    after ? "phrases, small words, base forms, meanings both directions agree on"
                          : "each word's first dictionary meaning");
        std::printf("%-10s %9s %10s %16s %10s %9s\n", "direction", "sentences", "slots met", "wrong words shown",
                    "bracketed", "ms/gloss");
        for (const auto& [direction, t] : tallies)
            std::printf("%-10s %9d %9.1f%% %16d %10d %9.1f\n", qPrintable(direction), t.sentences,
                        100.0 * t.met / std::max(1, t.parts), t.leaking, t.bracketed, t.ms / t.sentences);
        for (const QString& line : shown)
            std::printf("%s\n", qPrintable(line));
    }
}
