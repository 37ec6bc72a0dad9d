/*
 * Builds a table of lemma counts from WordNet's cntlist.rev once, at construction, and afterwards
 * only reads it. Each line's sense key is cut at "%" to give the lemma, and its last field, the
 * tag count, is added both to that lemma's total and to one part-of-speech slot.
 */
#include "lexicon/WordFrequency.h"

#include "lexicon/morph/WordNetMorphology.h"

#include <QFile>

#include <algorithm>

namespace wm::site {

WordFrequency::WordFrequency(const QString& folder)
{
    QFile file(folder + QStringLiteral("/cntlist.rev"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // "sense_key sense_number tag_count", the key "lemma%ss_type:...".
    while (!file.atEnd()) {
        // For "dog%1:05:00:: 1 42", percent is 3, space is 13 and last is 15, so the lemma "dog"
        // gains 42 as a noun. Lines with nothing before "%", or with fewer than three fields, are
        // skipped.
        const QByteArray line = file.readLine().trimmed();
        const qsizetype percent = line.indexOf('%');
        const qsizetype space = line.indexOf(' ');
        const qsizetype last = line.lastIndexOf(' ');
        if (percent <= 0 || space < percent || last <= space || percent + 1 >= line.size())
            continue;
        bool ok = false;
        const int tagged = line.mid(last + 1).toInt(&ok);
        if (!ok || tagged <= 0)
            continue;
        // 1 noun, 2 verb, 3 adjective, 4 adverb, 5 adjective satellite.
        const char type = line.at(percent + 1);
        // Slot 0 takes any other type digit, so such senses count toward the total only. Slots 1
        // to 4 line up with the values of Pos.
        const int pos = type == '1' ? 1 : type == '2' ? 2 : (type == '3' || type == '5') ? 3 : type == '4' ? 4 : 0;
        Counts& c = counts_[line.left(percent).toLower().toStdString()];
        c.total += tagged;
        c.byPos[pos] += tagged;
    }
}

const WordFrequency& WordFrequency::English()
{
    // A function-local static is built on the first call, and C++ makes that first initialisation
    // safe when several threads call at once.
    static const WordFrequency english(WordNetMorphology::DefaultFolder());
    return english;
}

int WordFrequency::count(const QString& word, Pos pos) const
{
    QString key = word.toLower();
    key.replace(u' ', u'_');
    const auto it = counts_.find(key.toStdString());
    if (it == counts_.end())
        return 0;
    return pos == Pos::Any ? it->second.total : it->second.byPos[static_cast<int>(pos)];
}

std::vector<std::pair<QString, int>> WordFrequency::frequentWords(int minimum) const
{
    std::vector<std::pair<QString, int>> out;
    for (const auto& [word, c] : counts_)
        if (c.total >= minimum)
            out.emplace_back(QString::fromStdString(word), c.total);
    // The map is already in byte order, so a stable sort keeps words with equal counts in
    // alphabetical order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

}  // namespace wm::site
