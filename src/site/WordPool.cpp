#include "site/WordPool.h"

#include <QRandomGenerator64>

#include <set>

namespace wm::site {

namespace {

bool PlainWord(std::string_view w)
{
    if (w.size() < 4 || w.size() > 10)
        return false;
    for (char c : w)
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

}  // namespace

std::vector<PoolWord> DrawWords(DictionaryLibrary& library, std::size_t count, std::uint64_t seed, bool withDefinitions)
{
    std::vector<PoolWord> out;
    Dictionary* dict = library.find(QStringLiteral("eng"), QStringLiteral("tur"));
    if (!dict || !dict->load() || dict->index()->size() == 0)
        return out;
    Dictionary* wn = withDefinitions ? library.wordNet() : nullptr;
    QRandomGenerator64 random(seed);
    std::set<std::uint32_t> tried;
    const std::uint32_t size = static_cast<std::uint32_t>(dict->index()->size());
    for (int attempt = 0; attempt < 4000 && out.size() < count; ++attempt) {
        const auto i = static_cast<std::uint32_t>(random.bounded(static_cast<quint64>(size)));
        if (!tried.insert(i).second || !PlainWord(dict->index()->headword(i)))
            continue;
        auto entry = dict->article(i);
        if (!entry)
            continue;
        const QStringList meanings = TranslationTerms(*entry, 4);
        if (meanings.isEmpty())
            continue;
        PoolWord word{entry->headword, entry->pronunciation, meanings, {}};
        if (wn) {
            const auto hits = wn->lookup(word.word);
            if (!hits.empty() && !hits.front().entry.groups.empty() && !hits.front().entry.groups.front().senses.isEmpty()) {
                QString d = hits.front().entry.groups.front().senses.front();
                d.remove(u'{').remove(u'}');
                word.definition = d;
            }
        }
        out.push_back(std::move(word));
    }
    return out;
}

}  // namespace wm::site
