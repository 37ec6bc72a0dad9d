#pragma once

#include <QString>

#include <functional>

namespace wm {

// The two languages the program speaks a text in by itself.
enum class TextLanguage { English, Turkish };

// Whether one language's dictionary knows a word, as it is written in the
// text (capitals included).
using WordCheck = std::function<bool(const QString& word)>;

// The dictionaries a text's words are looked up in; either may be missing.
struct TextDictionaries {
    WordCheck turkish;
    WordCheck english;
};

// The language of a text, from its words: a word with a letter only Turkish
// has (ç ğ ı İ ö ş ü) is Turkish for certain and counts twice; a word only
// the Turkish dictionary knows counts once for Turkish, a word only the
// English one knows (without an English dictionary: any word the Turkish
// one does not know) once for English. Turkish wins only with more; a text
// without words (empty, numbers only) is English. Only the first 200 words
// are looked at.
TextLanguage DecideTextLanguage(const QString& text, const TextDictionaries& dictionaries = {});

// "en" or "tr".
QString LanguageCode(TextLanguage language);

// Whether the word holds a letter of the Turkish alphabet that English lacks.
bool HasTurkishLetters(const QString& word);

}  // namespace wm
