/*
 * Splits copied text into candidate words with one pattern: letters, marks and digits, joined by
 * inner apostrophes, right single quotes or hyphens. Both public functions walk the same matches
 * through eachWord, which stops as soon as its callback returns false.
 */
#include "hotkeys/CopiedWords.h"

#include <QRegularExpression>

namespace wm {

namespace {

const QRegularExpression& wordPattern()
{
    static const QRegularExpression pattern(QStringLiteral("[\\p{L}\\p{M}\\p{N}]+(?:['\\x{2019}-][\\p{L}\\p{M}\\p{N}]+)*"));
    return pattern;
}

bool hasLetter(QStringView word)
{
    for (const QChar c : word)
        if (c.isLetter())
            return true;
    return false;
}

// Calls `take` with each word of the text until it returns false.
template <typename Take>
void eachWord(const QString& text, Take take)
{
    QString start = text;
    if (text.size() > kMaxCopiedTextRead) {
        qsizetype end = kMaxCopiedTextRead;
        // This backs up from the limit to a space, so a long text with no space in its first 4000
        // characters leaves nothing to read.
        while (end > 0 && !text.at(end).isSpace())
            --end;
        start = text.left(end);
    }
    QRegularExpressionMatchIterator it = wordPattern().globalMatch(start);
    while (it.hasNext()) {
        const QString word = it.next().captured();
        // A run of digits alone, such as "42", is skipped here and never reaches take.
        if (hasLetter(word) && !take(word))
            return;
    }
}

}  // namespace

QStringList CopiedWords(const QString& text)
{
    QStringList words;
    QStringList folded;
    eachWord(text, [&](const QString& word) {
        if (word.size() > kMaxCopiedWordLength)
            return true;
        const QString key = word.toCaseFolded();
        if (!folded.contains(key)) {
            folded << key;
            words << word;
        }
        // Overlong runs return true above so the walk goes on past them; only a full list ends it.
        return words.size() < kMaxCopiedWords;
    });
    return words;
}

bool HasSeveralWords(const QString& text)
{
    int count = 0;
    eachWord(text, [&](const QString&) { return ++count < 2; });
    return count >= 2;
}

}  // namespace wm
