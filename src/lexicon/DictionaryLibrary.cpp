#include "lexicon/DictionaryLibrary.h"

#include "lexicon/dictd/CacheFile.h"

#include "core/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace wm::site {

namespace {
QString Key(const QString& from, const QString& to)
{
    return from + u'-' + to;
}
}  // namespace

QStringList DictionaryLibrary::DefaultFolders()
{
    return {QDir(wm::AppFolder()).filePath(QStringLiteral("dicts")), QStringLiteral("/usr/share/dictd")};
}

QString DictionaryLibrary::DefaultCacheFolder()
{
    return DefaultDictionaryCacheFolder();
}

DictionaryLibrary::DictionaryLibrary(const QStringList& folders, const QString& cacheFolder) : cacheFolder_(cacheFolder)
{
    static const QRegularExpression freedict(QStringLiteral("^freedict-([a-z]{3})-([a-z]{3})$"));
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList({QStringLiteral("*.index")}, QDir::Files, QDir::Name)) {
            const QString name = file.chopped(6);
            QString from, to;
            QString key;
            if (name == QLatin1String("wn")) {
                from = to = QStringLiteral("eng");
            } else if (name == QLatin1String("gcide")) {
                // A second English dictionary: kept beside WordNet, not in its place.
                from = to = QStringLiteral("eng");
                key = name;
            } else if (auto m = freedict.match(name); m.hasMatch()) {
                from = m.captured(1);
                to = m.captured(2);
            } else {
                continue;
            }
            if (key.isEmpty())
                key = Key(from, to);
            if (byPair_.count(key))
                continue;
            QString data = dir.filePath(name + QStringLiteral(".dict.dz"));
            if (!QFileInfo::exists(data))
                data = dir.filePath(name + QStringLiteral(".dict"));
            if (!QFileInfo::exists(data))
                continue;
            byPair_[key] = std::make_unique<Dictionary>(name, dir.filePath(file), data, from, to, cacheFolder);
        }
    }
}

Dictionary* DictionaryLibrary::find(const QString& from, const QString& to) const
{
    auto it = byPair_.find(Key(from, to));
    return it == byPair_.end() ? nullptr : it->second.get();
}

Dictionary* DictionaryLibrary::gcide() const
{
    auto it = byPair_.find(QStringLiteral("gcide"));
    return it == byPair_.end() ? nullptr : it->second.get();
}

std::vector<Dictionary*> DictionaryLibrary::all() const
{
    std::vector<Dictionary*> out;
    for (const auto& [key, dict] : byPair_)
        out.push_back(dict.get());
    return out;
}

bool DictionaryLibrary::canTranslate(const QString& from, const QString& to) const
{
    auto step = [this](const QString& a, const QString& b) { return find(a, b) || find(b, a); };
    if (step(from, to))
        return true;
    return from != QLatin1String("eng") && to != QLatin1String("eng") && step(from, QStringLiteral("eng")) &&
           step(QStringLiteral("eng"), to);
}

std::vector<std::pair<Dictionary*, bool>> DictionaryLibrary::route(const QString& from, const QString& to) const
{
    std::vector<std::pair<Dictionary*, bool>> out;
    const auto step = [this, &out](const QString& a, const QString& b) {
        if (Dictionary* direct = find(a, b))
            out.emplace_back(direct, false);
        if (a != b)
            if (Dictionary* backwards = find(b, a))
                out.emplace_back(backwards, true);
    };
    step(from, to);
    const QString english = QStringLiteral("eng");
    if (from != to && from != english && to != english) {
        step(from, english);
        step(english, to);
    }
    return out;
}

bool DictionaryLibrary::ready(const QString& from, const QString& to) const
{
    const auto dictionaries = route(from, to);
    return std::all_of(dictionaries.begin(), dictionaries.end(),
                       [](const auto& d) { return d.first->ready(d.second); });
}

void DictionaryLibrary::prepare(const QString& from, const QString& to) const
{
    for (const auto& [dictionary, backwards] : route(from, to)) {
        dictionary->load();
        if (backwards)
            dictionary->loadReverseTable();
    }
}

std::vector<std::pair<QString, Dictionary::Hit>> DictionaryLibrary::oneStep(const QString& word, const QString& from,
                                                                            const QString& to, QString* via) const
{
    std::vector<std::pair<QString, Dictionary::Hit>> out;
    if (Dictionary* direct = find(from, to)) {
        for (auto& hit : direct->lookup(word))
            out.emplace_back(direct->name(), std::move(hit));
        if (!out.empty()) {
            *via = QStringLiteral("direct");
            return out;
        }
    }
    if (Dictionary* backwards = find(to, from)) {
        for (auto& hit : backwards->reverseLookup(word))
            out.emplace_back(backwards->name(), std::move(hit));
        if (!out.empty())
            *via = QStringLiteral("reverse");
    }
    return out;
}

DictionaryLibrary::Translation DictionaryLibrary::translate(const QString& word, const QString& from,
                                                            const QString& to) const
{
    Translation result;
    const QString english = QStringLiteral("eng");
    result.hits = oneStep(word, from, to, &result.via);
    if (!result.hits.empty()) {
        for (const auto& [name, hit] : result.hits) {
            // Read backwards, an article's headword is the translation.
            const QStringList terms =
                result.via == QLatin1String("reverse") ? QStringList{hit.entry.headword} : TranslationTerms(hit.entry);
            for (const QString& t : terms)
                if (!result.terms.contains(t))
                    result.terms << t;
        }
        return result;
    }
    if (from == english || to == english)
        return result;
    QString firstVia;
    const auto toEnglish = oneStep(word, from, english, &firstVia);
    for (const auto& [name, hit] : toEnglish) {
        const QStringList terms =
            firstVia == QLatin1String("reverse") ? QStringList{hit.entry.headword} : TranslationTerms(hit.entry, 6);
        for (const QString& t : terms)
            if (!result.englishTerms.contains(t) && result.englishTerms.size() < 6)
                result.englishTerms << t;
    }
    for (const QString& englishWord : result.englishTerms) {
        QString secondVia;
        for (auto& hit : oneStep(englishWord, english, to, &secondVia)) {
            const QStringList terms = secondVia == QLatin1String("reverse") ? QStringList{hit.second.entry.headword}
                                                                            : TranslationTerms(hit.second.entry);
            for (const QString& t : terms)
                if (!result.terms.contains(t))
                    result.terms << t;
            result.hits.push_back(std::move(hit));
        }
    }
    if (!result.hits.empty())
        result.via = QStringLiteral("english");
    return result;
}

}  // namespace wm::site
