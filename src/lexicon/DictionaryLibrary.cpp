#include "lexicon/DictionaryLibrary.h"

#include "lexicon/dictd/CacheFile.h"
#include "lexicon/dsl/DslReader.h"
#include "lexicon/own/DictionaryChoices.h"
#include "lexicon/own/OwnConversion.h"
#include "lexicon/own/OwnLanguages.h"
#include "lexicon/stardict/StarDict.h"

#include "core/Settings.h"
#include "core/SettingsFolder.h"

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

std::uint64_t FileBytes(const QStringList& paths)
{
    std::uint64_t bytes = 0;
    for (const QString& p : paths)
        bytes += static_cast<std::uint64_t>(std::max<qint64>(0, QFileInfo(p).size()));
    return bytes;
}

// A file of `format` that could not be read, with why, as the dictionaries
// page lists it.
DictionaryLibrary::Listed Unreadable(const QString& path, const QString& format, const QString& problem)
{
    DictionaryLibrary::Listed bad;
    bad.id = bad.path = path;
    bad.format = format;
    bad.name = QFileInfo(path).fileName();
    bad.bytes = FileBytes({path});
    bad.problem = problem;
    return bad;
}
}  // namespace

// One of the user's own dictionaries.
struct DictionaryLibrary::Own {
    QString id;
    QString format;
    QString name;
    QString from, to;
    QStringList sources;
    std::uint64_t declared = 0;
    std::function<QString(const std::function<void(wm::lexicon::OwnArticle&&)>&, const std::stop_token&)> read;
    std::shared_ptr<QStringList> notes = std::make_shared<QStringList>();
    std::unique_ptr<Dictionary> dictionary;  // nullptr while its pair is not known
};

QStringList DictionaryLibrary::DefaultFolders()
{
    return {QDir(wm::DataHomeFolder()).filePath(QStringLiteral("wordmere/dicts")),
            QDir(wm::AppFolder()).filePath(QStringLiteral("dicts")), QStringLiteral("/usr/share/dictd")};
}

QString DictionaryLibrary::DefaultChoicesPath()
{
    return QDir(wm::SettingsFolder()).filePath(wm::lexicon::DictionaryChoices::FileName());
}

DictionaryLibrary::~DictionaryLibrary() = default;

QString DictionaryLibrary::DefaultCacheFolder()
{
    return DefaultDictionaryCacheFolder();
}

DictionaryLibrary::DictionaryLibrary(const QStringList& folders, const QString& cacheFolder, const QString& choicesPath)
    : cacheFolder_(cacheFolder), choices_(std::make_unique<wm::lexicon::DictionaryChoices>(choicesPath))
{
    choices_->load();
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
    // The user's own dictionaries: in the folder, or a folder of its own in it.
    QStringList seen;
    for (const QString& folder : folders) {
        QStringList places{folder};
        for (const QString& sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            places << QDir(folder).filePath(sub);
        for (const QString& place : places) {
            const QDir dir(place);
            for (const QString& file :
                 dir.entryList({QStringLiteral("*.ifo"), QStringLiteral("*.dsl"), QStringLiteral("*.dsl.dz")}, QDir::Files,
                               QDir::Name)) {
                const QString path = QFileInfo(dir.filePath(file)).canonicalFilePath();
                if (path.isEmpty() || seen.contains(path))
                    continue;
                seen << path;
                if (file.endsWith(QLatin1String(".ifo")))
                    addStarDict(path);
                // A DSL dictionary's abbreviations are no dictionary of their own.
                else if (!file.contains(QLatin1String("_abrv.dsl")))
                    addDsl(path);
            }
        }
    }
}

void DictionaryLibrary::addStarDict(const QString& ifoPath)
{
    QString error;
    const auto info = wm::lexicon::ReadStarDictInfo(ifoPath, &error);
    if (!info) {
        unreadable_.push_back(Unreadable(ifoPath, QStringLiteral("StarDict"), error));
        return;
    }
    auto own = std::make_unique<Own>();
    own->id = ifoPath;
    own->format = QStringLiteral("StarDict");
    own->name = info->info.name;
    own->declared = info->wordCount;
    own->sources = QStringList{info->ifoPath, info->idxPath, info->dictPath};
    if (!info->synPath.isEmpty())
        own->sources << info->synPath;
    const auto notes = own->notes;
    own->read = [d = *info, notes](const std::function<void(wm::lexicon::OwnArticle &&)>& sink,
                                   const std::stop_token& stop) {
        return wm::lexicon::ReadStarDict(d, sink, stop, notes.get());
    };
    std::tie(own->from, own->to) = wm::lexicon::LanguagePair(info->info);
    const QString chosen = choices_->pair(own->id);
    if (chosen.size() == 7 && chosen[3] == u'-') {
        own->from = chosen.left(3);
        own->to = chosen.mid(4);
    }
    makeDictionary(*own);
    own_.push_back(std::move(own));
}

void DictionaryLibrary::addDsl(const QString& path)
{
    // The headers only: the reading stops at the first article.
    wm::lexicon::OwnDictionaryInfo info;
    const QString error = wm::lexicon::ReadDsl(path, info, [](wm::lexicon::OwnArticle&&) { return false; });
    if (!error.isEmpty()) {
        unreadable_.push_back(Unreadable(path, QStringLiteral("DSL"), error));
        return;
    }
    auto own = std::make_unique<Own>();
    own->id = path;
    own->format = QStringLiteral("DSL");
    own->name = info.name.isEmpty() ? QFileInfo(path).fileName() : info.name;
    own->declared = info.declaredEntries;
    own->sources = QStringList{path};
    own->read = [path](const std::function<void(wm::lexicon::OwnArticle &&)>& sink, const std::stop_token& stop) {
        wm::lexicon::OwnDictionaryInfo ignored;
        return wm::lexicon::ReadDsl(
            path, ignored,
            [&sink](wm::lexicon::OwnArticle&& a) {
                sink(std::move(a));
                return true;
            },
            stop);
    };
    std::tie(own->from, own->to) = wm::lexicon::LanguagePair(info);
    const QString chosen = choices_->pair(own->id);
    if (chosen.size() == 7 && chosen[3] == u'-') {
        own->from = chosen.left(3);
        own->to = chosen.mid(4);
    }
    makeDictionary(*own);
    own_.push_back(std::move(own));
}

void DictionaryLibrary::makeDictionary(Own& own)
{
    if (own.dictionary)
        retired_.push_back(std::move(own.dictionary));
    if (own.from.isEmpty() || own.to.isEmpty())
        return;
    const QString cache = cacheFolder_.isEmpty() ? DefaultDictionaryCacheFolder() : cacheFolder_;
    const auto files = wm::lexicon::ConvertedPaths(cache, own.sources);
    own.dictionary = std::make_unique<Dictionary>(own.name, files.index, files.data, own.from, own.to, cacheFolder_);
    own.dictionary->setConverted(
        [cache, sources = own.sources, read = own.read] { return wm::lexicon::EnsureConverted(cache, sources, read); },
        own.sources);
}

QStringList DictionaryLibrary::orderedIds(const QString& from, const QString& to) const
{
    std::lock_guard lock(mutex_);
    QStringList ids;
    if (auto it = byPair_.find(Key(from, to)); it != byPair_.end())
        ids << it->second->sourcePaths().front();
    for (const auto& own : own_)
        if (own->dictionary && own->from == from && own->to == to)
            ids << own->id;
    return choices_->ordered(Key(from, to), ids);
}

Dictionary* DictionaryLibrary::byId(const QString& id) const
{
    std::lock_guard lock(mutex_);
    for (const auto& [key, dict] : byPair_)
        if (dict->sourcePaths().front() == id)
            return dict.get();
    for (const auto& own : own_)
        if (own->id == id)
            return own->dictionary.get();
    return nullptr;
}

std::vector<Dictionary*> DictionaryLibrary::dictionaries(const QString& from, const QString& to) const
{
    std::lock_guard lock(mutex_);
    std::vector<Dictionary*> out;
    for (const QString& id : orderedIds(from, to))
        if (choices_->enabled(id))
            if (Dictionary* d = byId(id))
                out.push_back(d);
    return out;
}

std::vector<DictionaryLibrary::Listed> DictionaryLibrary::catalogue() const
{
    std::lock_guard lock(mutex_);
    std::vector<Listed> out;
    std::vector<std::pair<QString, QString>> pairs;
    const auto addPair = [&pairs](const QString& from, const QString& to) {
        if (std::find(pairs.begin(), pairs.end(), std::make_pair(from, to)) == pairs.end())
            pairs.emplace_back(from, to);
    };
    for (const auto& [key, dict] : byPair_)
        addPair(dict->from(), dict->to());
    for (const auto& own : own_)
        if (own->dictionary)
            addPair(own->from, own->to);
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [from, to] : pairs) {
        for (const QString& id : orderedIds(from, to)) {
            Dictionary* d = byId(id);
            Listed l;
            l.id = l.path = id;
            l.name = d->name();
            l.from = from;
            l.to = to;
            l.enabled = choices_->enabled(id);
            l.bytes = FileBytes(d->sourcePaths());
            l.entries = d->loaded() && d->index() ? d->index()->size() : 0;
            l.problem = d->damage();
            l.format = QStringLiteral("dictd");
            for (const auto& own : own_)
                if (own->id == id) {
                    l.format = own->format;
                    if (!l.entries)
                        l.entries = own->declared;
                    if (d->loaded())
                        l.notes = *own->notes;
                }
            out.push_back(std::move(l));
        }
    }
    // GCIDE answers beside WordNet rather than in its pair's order.
    if (Dictionary* g = byPair_.count(QStringLiteral("gcide")) ? byPair_.at(QStringLiteral("gcide")).get() : nullptr) {
        Listed l;
        l.id = l.path = g->sourcePaths().front();
        l.name = g->name();
        l.format = QStringLiteral("dictd");
        l.from = g->from();
        l.to = g->to();
        l.enabled = choices_->enabled(l.id);
        l.bytes = FileBytes(g->sourcePaths());
        l.entries = g->loaded() && g->index() ? g->index()->size() : 0;
        l.problem = g->damage();
        out.push_back(std::move(l));
    }
    for (const auto& own : own_)
        if (!own->dictionary) {
            Listed l;
            l.id = l.path = own->id;
            l.name = own->name;
            l.format = own->format;
            l.enabled = choices_->enabled(own->id);
            l.bytes = FileBytes(own->sources);
            l.entries = own->declared;
            l.problem = QStringLiteral("its languages are not known: choose them");
            out.push_back(std::move(l));
        }
    out.insert(out.end(), unreadable_.begin(), unreadable_.end());
    return out;
}

bool DictionaryLibrary::setEnabled(const QString& id, bool enabled, QString* error)
{
    std::lock_guard lock(mutex_);
    if (!byId(id) && std::none_of(own_.begin(), own_.end(), [&id](const auto& o) { return o->id == id; })) {
        *error = QStringLiteral("no such dictionary");
        return false;
    }
    return choices_->setEnabled(id, enabled, error);
}

bool DictionaryLibrary::move(const QString& id, int step, QString* error)
{
    std::lock_guard lock(mutex_);
    Dictionary* d = byId(id);
    if (!d || d == gcide()) {
        *error = QStringLiteral("no such dictionary");
        return false;
    }
    QStringList ids = orderedIds(d->from(), d->to());
    const qsizetype at = ids.indexOf(id);
    const qsizetype to = std::clamp<qsizetype>(at + step, 0, ids.size() - 1);
    if (at < 0 || to == at)
        return true;
    ids.move(at, to);
    return choices_->setOrder(Key(d->from(), d->to()), ids, error);
}

bool DictionaryLibrary::setPair(const QString& id, const QString& from, const QString& to, QString* error)
{
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(own_.begin(), own_.end(), [&id](const auto& o) { return o->id == id; });
    if (it == own_.end()) {
        *error = QStringLiteral("no such dictionary of yours");
        return false;
    }
    if (from.size() != 3 || to.size() != 3) {
        *error = QStringLiteral("choose both languages");
        return false;
    }
    if (!choices_->setPair(id, Key(from, to), error))
        return false;
    (*it)->from = from;
    (*it)->to = to;
    makeDictionary(**it);
    return true;
}

Dictionary* DictionaryLibrary::find(const QString& from, const QString& to) const
{
    const auto found = dictionaries(from, to);
    return found.empty() ? nullptr : found.front();
}

Dictionary* DictionaryLibrary::gcide() const
{
    std::lock_guard lock(mutex_);
    auto it = byPair_.find(QStringLiteral("gcide"));
    return it == byPair_.end() || !choices_->enabled(it->second->sourcePaths().front()) ? nullptr : it->second.get();
}

std::vector<Dictionary*> DictionaryLibrary::all() const
{
    std::lock_guard lock(mutex_);
    std::vector<Dictionary*> out;
    for (const auto& [key, dict] : byPair_)
        if (choices_->enabled(dict->sourcePaths().front()))
            out.push_back(dict.get());
    for (const auto& own : own_)
        if (own->dictionary && choices_->enabled(own->id))
            out.push_back(own->dictionary.get());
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
        for (Dictionary* direct : dictionaries(a, b))
            out.emplace_back(direct, false);
        if (a != b)
            for (Dictionary* backwards : dictionaries(b, a))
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
    return std::all_of(dictionaries.begin(), dictionaries.end(), [](const auto& d) { return d.first->ready(d.second); });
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
    for (Dictionary* direct : dictionaries(from, to))
        for (auto& hit : direct->lookup(word))
            out.emplace_back(direct->name(), std::move(hit));
    if (!out.empty()) {
        *via = QStringLiteral("direct");
        return out;
    }
    for (Dictionary* backwards : dictionaries(to, from))
        for (auto& hit : backwards->reverseLookup(word))
            out.emplace_back(backwards->name(), std::move(hit));
    if (!out.empty())
        *via = QStringLiteral("reverse");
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
