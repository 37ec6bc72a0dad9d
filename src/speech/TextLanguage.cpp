/*
 * Guesses whether a text is Turkish or English by scanning it word by word and scoring each word,
 * and gives the matching two-letter code. A word is a run of letters and combining marks, possibly
 * joined by apostrophes. A word with a Turkish-only letter is settled before any dictionary is
 * asked.
 */
#include "speech/TextLanguage.h"

namespace wm {

namespace {

constexpr int kMostWords = 200;

bool isWordChar(QChar c)
{
    return c.isLetter() || c.isMark();
}

// An apostrophe between letters keeps the word whole: "Ankara'da", "don't".
bool isApostrophe(QChar c)
{
    return c == u'\'' || c == QChar(0x2019);
}

}  // namespace

bool HasTurkishLetters(const QString& word)
{
    static const QString letters = QStringLiteral("çğıİöşüÇĞÖŞÜ");
    for (const QChar c : word) {
        if (letters.contains(c)) {
            return true;
        }
    }
    return false;
}

TextLanguage DecideTextLanguage(const QString& text, const TextDictionaries& dictionaries)
{
    int turkish = 0;
    int english = 0;
    int words = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && words < kMostWords) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        // An apostrophe joins only when a word character follows it, so in "dogs' " the trailing
        // apostrophe ends the word and the outer loop skips it.
        while (i < n && (isWordChar(text[i]) || (isApostrophe(text[i]) && i + 1 < n && isWordChar(text[i + 1])))) {
            ++i;
        }
        const QString word = text.mid(start, i - start);
        ++words;
        if (HasTurkishLetters(word)) {
            turkish += 2;
            continue;
        }
        const bool inTurkish = dictionaries.turkish && dictionaries.turkish(word);
        // Example: with no dictionaries, inTurkish is false and inEnglish true, so every word
        // without Turkish letters counts for English.
        const bool inEnglish = dictionaries.english ? dictionaries.english(word) : !inTurkish;
        if (inTurkish && !inEnglish) {
            ++turkish;
        } else if (inEnglish && !inTurkish) {
            ++english;
        }
    }
    return turkish > english ? TextLanguage::Turkish : TextLanguage::English;
}

QString LanguageCode(TextLanguage language)
{
    return language == TextLanguage::Turkish ? QStringLiteral("tr") : QStringLiteral("en");
}

}  // namespace wm
