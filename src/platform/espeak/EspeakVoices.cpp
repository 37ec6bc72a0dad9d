/*
 * Starts espeak-ng once per process and reads its voices into a fixed, cached list whose positions
 * serve as voice tokens. Lookups by exact description, or by language code (including hexadecimal
 * Windows language numbers mapped through a small table), return an index into that list or -1.
 */
#include "platform/espeak/EspeakVoices.h"

#include <espeak-ng/speak_lib.h>

#include <QHash>

#include <algorithm>
#include <mutex>

namespace wm {

bool StartEspeak()
{
    // A function-local static runs its initializer once, even when called from several threads; a
    // failed start is remembered and never retried.
    static const bool started = [] {
        // espeakINITIALIZE_DONT_EXIT makes a failure return instead of ending the process; a
        // positive result counts as started.
        return espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT) > 0;
    }();
    return started;
}

const QList<EspeakVoice>& EspeakVoiceList()
{
    // Built once, so every caller sees the same order and an index stays valid for the process.
    static const QList<EspeakVoice> voices = [] {
        QList<EspeakVoice> list;
        if (!StartEspeak()) {
            return list;
        }
        for (const espeak_VOICE** voice = espeak_ListVoices(nullptr); voice && *voice; ++voice) {
            EspeakVoice entry;
            entry.description = QString::fromUtf8((*voice)->name).replace(u'_', u' ');
            entry.identifier = QByteArray((*voice)->identifier);
            // `languages` is a list of (priority byte, name, NUL); the first one counts.
            if ((*voice)->languages && (*voice)->languages[0]) {
                // The name after the priority byte, lower-cased so that lookups compare in lower
                // case.
                entry.language = QString::fromUtf8((*voice)->languages + 1).toLower();
            }
            list.append(entry);
        }
        // Stable sort: "gmw/en" first, the rest by description ignoring case, and voices with
        // equal descriptions keep espeak-ng's order.
        std::stable_sort(list.begin(), list.end(), [](const EspeakVoice& a, const EspeakVoice& b) {
            const bool aEnglish = a.identifier == "gmw/en";
            const bool bEnglish = b.identifier == "gmw/en";
            if (aEnglish != bEnglish) {
                return aEnglish;
            }
            return QString::compare(a.description, b.description, Qt::CaseInsensitive) < 0;
        });
        return list;
    }();
    return voices;
}

int FindVoiceByName(const QString& name)
{
    const QList<EspeakVoice>& voices = EspeakVoiceList();
    for (int i = 0; i < voices.size(); ++i) {
        // Exact and case-sensitive; the first match in list order wins.
        if (voices[i].description == name) {
            return i;
        }
    }
    return -1;
}

int FindVoiceByLanguage(const QString& language)
{
    static const QHash<int, QString> windowsLanguages = {
        {0x409, "en-us"}, {0x809, "en-gb"}, {0x41F, "tr"}, {0x407, "de"}, {0x40C, "fr-fr"}, {0x410, "it"},  {0x40A, "es"},
        {0xC0A, "es"},    {0x416, "pt-br"}, {0x816, "pt"}, {0x419, "ru"}, {0x411, "ja"},    {0x804, "cmn"}, {0x413, "nl"},
        {0x408, "el"},    {0x401, "ar"},    {0x439, "hi"}, {0x421, "id"}, {0x415, "pl"},    {0x41D, "sv"},
    };
    // " EN_us " becomes "en-us".
    QString code = language.trimmed().toLower().replace(u'_', u'-');
    bool isNumber = false;
    const int number = code.toInt(&isNumber, 16);
    // Only input that parses wholly as hexadecimal takes this path: "41F" is 0x41F, which the
    // table maps to "tr"; a number missing from the table gives -1.
    if (isNumber) {
        code = windowsLanguages.value(number);
        if (code.isEmpty()) {
            return -1;
        }
    }
    const QList<EspeakVoice>& voices = EspeakVoiceList();
    // An exact match first, then the main language ("en-us" also takes "en").
    for (int i = 0; i < voices.size(); ++i) {
        if (voices[i].language == code) {
            return i;
        }
    }
    // "en-us" with no exact voice takes the main part "en", then matches the first voice whose
    // language is "en" or begins with "en-", such as "en-gb".
    const QString main = code.section(u'-', 0, 0);
    for (int i = 0; i < voices.size(); ++i) {
        if (voices[i].language == main || voices[i].language.section(u'-', 0, 0) == main) {
            return i;
        }
    }
    return -1;
}

}  // namespace wm
