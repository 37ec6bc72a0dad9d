#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace wm::site {

// One word as an Anki note of the "Wordmere" note type. The texts are plain
// (as the user's list keeps them); the fields Anki gets are HTML made from
// them by AnkiFieldHtml.
struct AnkiNote {
    QString word;
    QString meaning;
    QString sentence;
    // The word spoken, as a wave file, and the name it is stored under in
    // Anki's media folder; both empty for a note without sound.
    QString audioFile;
    QByteArray audio;
};

// "Wordmere".
QString AnkiNoteTypeName();
// Word, Meaning, Sentence, Audio: the note type's fields in order.
QStringList AnkiFieldNames();
// The note type's one card: the word on the front; meaning, sentence and
// sound on the back.
QString AnkiFrontTemplate();
QString AnkiBackTemplate();
QString AnkiNoteStyle();

// Plain text as an Anki field's HTML: markup characters escaped, line
// breaks as <br>, tabs as spaces.
QString AnkiFieldHtml(const QString& text);
// The note's fields, Anki's HTML, by name; Audio is "[sound:FILE]" or empty.
QJsonObject AnkiFields(const AnkiNote& note);
// The fields in AnkiFieldNames() order.
QStringList AnkiFieldList(const AnkiNote& note);

// The media file name for a word's sound in a language: the same word gets
// the same name, so sending it again replaces rather than adds a file. Only
// letters, digits and '-' ("wordmere-en-3f2a...wav"), safe in any folder.
QString AnkiSoundFileName(const QString& word, const QString& language);

}  // namespace wm::site
