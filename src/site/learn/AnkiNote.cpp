/*
 * Holds the fixed parts of the note type (name, field order, templates, style) and turns a note's
 * plain texts into field HTML. AnkiFieldList is where values meet the field order, and AnkiFields
 * pairs them with AnkiFieldNames by index, so both must list the same four fields in the same
 * order. AnkiSoundFileName derives a sound's name from the language and word alone.
 */
#include "site/learn/AnkiNote.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace wm::site {

QString AnkiNoteTypeName()
{
    return QStringLiteral("Wordmere");
}

QStringList AnkiFieldNames()
{
    return {QStringLiteral("Word"), QStringLiteral("Meaning"), QStringLiteral("Sentence"), QStringLiteral("Audio")};
}

QString AnkiFrontTemplate()
{
    return QStringLiteral("<div class=\"word\">{{Word}}</div>");
}

QString AnkiBackTemplate()
{
    // The back repeats the front, then the meaning; the sentence block appears only when Sentence
    // is not empty ({{#Sentence}} section).
    return QStringLiteral("{{FrontSide}}\n<hr id=\"answer\">\n<div class=\"meaning\">{{Meaning}}</div>\n"
                          "{{#Sentence}}<div class=\"sentence\">{{Sentence}}</div>{{/Sentence}}\n{{Audio}}");
}

QString AnkiNoteStyle()
{
    return QStringLiteral(".card { font-family: sans-serif; font-size: 20px; text-align: center; }\n"
                          ".word { font-size: 28px; }\n"
                          ".sentence { font-style: italic; margin-top: 12px; }\n");
}

QString AnkiFieldHtml(const QString& text)
{
    QString out = text.toHtmlEscaped();
    // toHtmlEscaped leaves apostrophes as they are, so they are escaped here as well.
    out.replace(u'\'', QStringLiteral("&#39;"));
    // CRLF is made one '\n' first so it becomes a single <br>, not two.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    out.replace(u'\n', QStringLiteral("<br>"));
    out.replace(u'\t', u' ');
    return out;
}

QJsonObject AnkiFields(const AnkiNote& note)
{
    const QStringList names = AnkiFieldNames();
    const QStringList values = AnkiFieldList(note);
    QJsonObject fields;
    for (qsizetype i = 0; i < names.size(); ++i)
        fields[names[i]] = values[i];
    return fields;
}

QStringList AnkiFieldList(const AnkiNote& note)
{
    return {AnkiFieldHtml(note.word), AnkiFieldHtml(note.meaning), AnkiFieldHtml(note.sentence),
            note.audioFile.isEmpty() ? QString() : QStringLiteral("[sound:") + note.audioFile + u']'};
}

QString AnkiSoundFileName(const QString& word, const QString& language)
{
    // The language is reduced to lowercase ASCII letters: "en-US" gives "enus"; an empty code or
    // one over eight letters falls back to "en".
    static const QRegularExpression notCode(QStringLiteral("[^a-z]"));
    QString code = language.toLower();
    code.remove(notCode);
    if (code.isEmpty() || code.size() > 8)
        code = QStringLiteral("en");
    // The newline keeps code and word apart in the hashed text; only the first 24 hex digits of
    // the SHA-256 are kept.
    const QByteArray hash =
        QCryptographicHash::hash((code + u'\n' + word).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("wordmere-") + code + u'-' + QString::fromLatin1(hash) + QStringLiteral(".wav");
}

}  // namespace wm::site
