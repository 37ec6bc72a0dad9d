// The Turkish analyser: any text, of any length and script, is taken apart
// without fault and within bounds, every reading spelt by the rules gives
// the text back through the generator, and only words with an entry are
// proposed. The bytes also choose a word and endings for the generator.
#include "FuzzCheck.h"
#include "lexicon/morph/TurkishMorphology.h"

#include <QStringList>

#include <cstdint>

using wm::site::TurkishMorphology;
namespace turkish = wm::site::turkish;

namespace {

const QStringList& Words()
{
    static const QStringList words{
        QStringLiteral("gitmek"),   QStringLiteral("gelmek"), QStringLiteral("oynamak"), QStringLiteral("demek"),
        QStringLiteral("yemek"),    QStringLiteral("etmek"),  QStringLiteral("olmak"),   QStringLiteral("okumak"),
        QStringLiteral("ev"),       QStringLiteral("kitap"),  QStringLiteral("ağız"),    QStringLiteral("ben"),
        QStringLiteral("o"),        QStringLiteral("saat"),   QStringLiteral("su"),      QStringLiteral("a"),
        QStringLiteral("İstanbul"), QStringLiteral("hak"),    QStringLiteral("araba"),   QStringLiteral("güzel")};
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const bool everything : {false, true}) {
        const auto hasEntry = [everything](const QString& w) { return everything || Words().contains(w); };
        const auto analyses = TurkishMorphology::Analyse(text, hasEntry);
        FUZZ_CHECK(analyses.size() <= TurkishMorphology::kMaxAnalyses);
        for (const auto& a : analyses) {
            FUZZ_CHECK(hasEntry(a.lemma) || hasEntry(turkish::TurkishLower(a.lemma)));
            FUZZ_CHECK(a.suffixes.size() <= TurkishMorphology::kMaxSuffixes);
            (void)a.path();
            if (a.penalty == 0)
                FUZZ_CHECK(turkish::TurkishLower(TurkishMorphology::Generate(a.lemma, a.verb, a.suffixes)) ==
                           turkish::TurkishLower(text.simplified()));
        }
    }
    // The first bytes pick a dictionary word, the rest its endings.
    if (size >= 2) {
        const QString& lemma = Words()[data[0] % Words().size()];
        std::vector<turkish::Suffix> suffixes;
        for (std::size_t i = 2; i < size && i < 14; ++i)
            suffixes.push_back(static_cast<turkish::Suffix>(data[i] % static_cast<int>(turkish::Suffix::Count)));
        const bool verb = (data[1] & 1) != 0;
        const QString form = TurkishMorphology::Generate(lemma, verb, suffixes);
        // A form the generator writes is found again, from its own word.
        if (!form.isEmpty() && (!verb || !turkish::VerbStem(lemma).root.isEmpty())) {
            bool found = false;
            for (const auto& a : TurkishMorphology::Analyse(form, [&lemma](const QString& w) { return w == lemma; }))
                found = found || (a.lemma == lemma && a.verb == verb && a.suffixes == suffixes);
            FUZZ_CHECK(found || suffixes.size() > 6);
        }
    }
    return 0;
}
