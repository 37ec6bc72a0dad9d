/*
 * Reads and writes the pick menu's section of the settings, and parses its space-separated word
 * list.
 */
#include "core/PickChannel.h"

#include <algorithm>

namespace wm::PickChannel {

QStringList WordList::Parse(const QString& text)
{
    QStringList words;
    // Empty parts are dropped and words without a letter are skipped: "go 42 home" gives "go" and
    // "home", and kMaxWords counts kept words, not words read.
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (words.size() == kMaxWords)
            break;
        if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); }))
            words << word;
    }
    return words;
}

QString ReadText(const QString& key)
{
    return ReadSettingText(kSection, key).value_or(QStringLiteral("0"));
}

void WriteText(const QString& key, const QString& text)
{
    WriteSettingText(kSection, key, text);
}

}  // namespace wm::PickChannel
