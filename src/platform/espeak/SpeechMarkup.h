#pragma once

#include <QList>
#include <QString>
#include <QVector>

#include <optional>

namespace wm {

// How a piece of text is spoken, as markup sets it.
struct SpeechStyle {
    QString voiceName;                // a voice description, from <voice required="Name=...">
    QString voiceLanguage;            // from <voice required="Language=409"> or <lang langid="41F">
    std::optional<int> absoluteRate;  // -10..10, replaces the engine's rate
    int rateChange = 0;               // added to the rate
    int volume = 100;                 // 0..100, scales the engine's volume
    int pitch = 0;                    // -10..10
    bool emphasis = false;
    bool spell = false;
};

// A run of text spoken in one style, or a silence.
struct SpeechSegment {
    QString text;
    QVector<int> sourcePos;  // for each UTF-16 unit of `text`, its position in the markup
    SpeechStyle style;
    int silenceMs = 0;
};

// Reads text as speech markup: voice, lang, rate, volume, pitch, silence,
// emph and spell; other elements (bookmarks and the like) are ignored and
// their content spoken. Text that is not well-formed markup, or `asMarkup`
// false, gives one plain segment.
QList<SpeechSegment> ParseSpeechMarkup(const QString& text, bool asMarkup);

}  // namespace wm
