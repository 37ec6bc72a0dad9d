/*
 * Maps the language names and codes found in dictionary headers and titles to three-letter codes
 * through one fixed table. It uses that table to find a dictionary's pair, first from its two
 * header languages and else from its name.
 */
#include "lexicon/own/OwnLanguages.h"

#include <QHash>
#include <QRegularExpression>

namespace wm::lexicon {

QString LanguageCode(const QString& name)
{
    // Built once, on the first call. Its keys are lower-case, so each lookup lowers its input the
    // same way.
    static const QHash<QString, QString> codes = [] {
        QHash<QString, QString> h;
        const auto add = [&h](const char* code, std::initializer_list<const char*> names) {
            for (const char* n : names)
                h.insert(QString::fromUtf8(n), QString::fromLatin1(code));
        };
        add("eng", {"english", "en", "eng", "ingilizce", "i̇ngilizce", "ing", "ingl"});
        add("tur", {"turkish", "tr", "tur", "türkçe", "turkce", "türk", "turk"});
        add("deu", {"german", "germannewspelling", "deutsch", "de", "deu", "ger", "almanca"});
        add("fra", {"french", "français", "francais", "fr", "fra", "fre", "fransızca"});
        add("spa", {"spanish", "español", "espanol", "es", "spa", "ispanyolca"});
        add("ita", {"italian", "italiano", "it", "ita", "italyanca"});
        add("rus", {"russian", "русский", "ru", "rus", "rusça"});
        add("nld", {"dutch", "nederlands", "nl", "nld", "dut"});
        add("por", {"portuguese", "português", "portugues", "pt", "por"});
        add("ara", {"arabic", "ar", "ara", "arapça"});
        return h;
    }();
    // Example: " English " becomes "english" and gives "eng"; "GermanNewSpelling" gives "deu".
    QString key = name.trimmed().toLower();
    // "İ" lowers to "i" and a combining dot.
    key.remove(QChar(0x0307));
    return codes.value(key);
}

std::pair<QString, QString> LanguagePair(const OwnDictionaryInfo& info)
{
    const QString from = LanguageCode(info.indexLanguage);
    const QString to = LanguageCode(info.contentsLanguage);
    // Both header languages must be known. When only one is, the name alone decides.
    if (!from.isEmpty() && !to.isEmpty())
        return {from, to};
    // Two language names joined by a dash or an arrow, anywhere in the
    // name: "English-Turkish Dictionary", "Big Dictionary (En-Tr)".
    static const QRegularExpression split(QStringLiteral("(\\w+)\\s*(?:-|–|—|_|>|→|\\bto\\b)+\\s*(\\w+)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    // The first match whose two words are both known wins: "Big Dictionary (En-Tr)" gives eng and
    // tur. With no such match the pair is two empty codes.
    for (auto it = split.globalMatch(info.name); it.hasNext();) {
        const auto m = it.next();
        const QString a = LanguageCode(m.captured(1)), b = LanguageCode(m.captured(2));
        if (!a.isEmpty() && !b.isEmpty())
            return {a, b};
    }
    return {};
}

}  // namespace wm::lexicon
