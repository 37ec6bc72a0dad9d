/*
 * Wraps one Hunspell dictionary. ForLanguage maps a three-letter code to candidate file names and
 * takes the first folder and name with both .aff and .dic present. load() builds the Hunspell
 * object once and keeps it only when its SET reads as UTF-8 or Latin-1. Each word is encoded to
 * that set and size-checked by checkable(); stems, spell and suggest then call Hunspell under the
 * mutex and decode the results back, dropping empty results, repeats and the word itself.
 */
#include "lexicon/morph/HunspellDictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <hunspell/hunspell.hxx>

#include <map>

namespace wm::site {

namespace {

// The file names Debian's hunspell-* packages use for each language.
const std::map<QString, QStringList>& FileNames()
{
    // Each list is in order of preference. ForLanguage searches folders in the outer loop, so any
    // name in an earlier folder beats every name in a later one.
    static const std::map<QString, QStringList> names{
        {"eng", {"en_US", "en_GB", "en_AU", "en_CA"}},
        {"tur", {"tr_TR", "tr"}},
        {"deu", {"de_DE", "de_AT", "de_CH"}},
        {"fra", {"fr_FR", "fr"}},
        {"spa", {"es_ES", "es"}},
        {"ita", {"it_IT"}},
        {"por", {"pt_PT", "pt_BR"}},
        {"nld", {"nl_NL", "nl"}},
        {"rus", {"ru_RU"}},
        {"ell", {"el_GR"}},
        {"ara", {"ar"}},
        {"vie", {"vi_VN"}},
        {"hin", {"hi_IN"}},
        {"ind", {"id_ID"}},
        {"kor", {"ko_KR", "ko"}},
        {"tha", {"th_TH"}},
    };
    return names;
}

// A limit in encoded bytes, not characters. In UTF-8 a word of 60 'ş' takes 120 bytes and is
// refused.
constexpr int kMaxWordBytes = 100;

}  // namespace

QStringList HunspellDictionary::DefaultFolders()
{
    return {QStringLiteral("/usr/share/hunspell")};
}

std::unique_ptr<HunspellDictionary> HunspellDictionary::ForLanguage(const QString& iso3, const QStringList& folders)
{
    // An unknown code returns nullptr without touching the disk; constructing the dictionary reads
    // no file.
    const auto it = FileNames().find(iso3);
    if (it == FileNames().end())
        return nullptr;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : it->second) {
            const QString aff = dir.filePath(name + QStringLiteral(".aff"));
            const QString dic = dir.filePath(name + QStringLiteral(".dic"));
            if (QFileInfo::exists(aff) && QFileInfo::exists(dic))
                return std::make_unique<HunspellDictionary>(aff, dic);
        }
    }
    return nullptr;
}

std::optional<bool> HunspellDictionary::ReadsAsUtf8(const QString& encoding)
{
    // Trimmed and upper-cased, so " utf-8 " gives true; any other set gives nullopt and load()
    // refuses the dictionary.
    const QString name = encoding.trimmed().toUpper();
    if (name == QLatin1String("UTF-8") || name == QLatin1String("UTF8"))
        return true;
    if (name == QLatin1String("ISO8859-1") || name == QLatin1String("ISO-8859-1"))
        return false;
    return std::nullopt;
}

HunspellDictionary::HunspellDictionary(QString affPath, QString dicPath)
    : affPath_(std::move(affPath)), dicPath_(std::move(dicPath))
{}

HunspellDictionary::~HunspellDictionary() = default;

bool HunspellDictionary::load()
{
    // call_once means a failed load (missing files or an unsupported SET) is never retried, and
    // later calls keep returning false. utf8_ and hunspell_ are set only on success, and loaded_
    // is set last.
    std::call_once(once_, [this] {
        if (!QFileInfo::exists(affPath_) || !QFileInfo::exists(dicPath_))
            return;
        auto h =
            std::make_unique<Hunspell>(QFile::encodeName(affPath_).constData(), QFile::encodeName(dicPath_).constData());
        const std::optional<bool> utf8 = ReadsAsUtf8(QString::fromStdString(h->get_dict_encoding()));
        if (!utf8)
            return;
        utf8_ = *utf8;
        hunspell_ = std::move(h);
        loaded_ = true;
    });
    return hunspell_ != nullptr;
}

std::string HunspellDictionary::encode(const QString& text) const
{
    if (utf8_)
        return text.toStdString();
    // Under Latin-1, any character above U+00FF makes the word empty, which checkable() refuses,
    // so no character is replaced in the encoded word.
    for (QChar c : text)
        if (c.unicode() > 0xff)
            return {};
    const QByteArray latin1 = text.toLatin1();
    return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
}

QString HunspellDictionary::decode(const std::string& bytes) const
{
    return utf8_ ? QString::fromStdString(bytes) : QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<std::string> HunspellDictionary::checkable(const QString& word)
{
    if (!load())
        return std::nullopt;
    std::string bytes = encode(word);
    // An empty result here covers both an empty word and one that cannot be encoded.
    if (bytes.empty() || bytes.size() > kMaxWordBytes)
        return std::nullopt;
    return bytes;
}

QStringList HunspellDictionary::stems(const QString& word)
{
    QStringList out;
    const std::optional<std::string> w = checkable(word);
    if (!w)
        return out;
    // The lock is taken only after checkable(), whose load() is already guarded by call_once.
    std::lock_guard lock(use_);
    for (const std::string& s : hunspell_->stem(*w)) {
        const QString stem = decode(s);
        // The stem is compared with the word as given, case included.
        if (!stem.isEmpty() && stem != word && !out.contains(stem))
            out << stem;
    }
    return out;
}

bool HunspellDictionary::spell(const QString& word)
{
    const std::optional<std::string> w = checkable(word);
    if (!w)
        return false;
    std::lock_guard lock(use_);
    return hunspell_->spell(*w);
}

QStringList HunspellDictionary::suggest(const QString& word, int count)
{
    QStringList out;
    const std::optional<std::string> w = checkable(word);
    if (!w)
        return out;
    std::lock_guard lock(use_);
    for (const std::string& s : hunspell_->suggest(*w)) {
        // Only kept suggestions count toward `count`, and a count of zero or less gives an empty
        // list.
        if (out.size() >= count)
            break;
        const QString suggestion = decode(s);
        if (!suggestion.isEmpty() && suggestion != word && !out.contains(suggestion))
            out << suggestion;
    }
    return out;
}

}  // namespace wm::site
