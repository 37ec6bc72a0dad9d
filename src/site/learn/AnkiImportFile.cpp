/*
 * Writes notes as a text file for Anki's import, with their sounds first in a folder beside it.
 * AnkiFieldList gives each note's HTML fields and ImportField quotes them for the reader. The
 * folder is made only when some note has sound, and every file goes through WriteFileAtomically.
 */
#include "site/learn/AnkiImportFile.h"

#include "core/AtomicWrite.h"

#include <QDir>
#include <QFileInfo>

namespace wm::site {

namespace {

QString ImportField(QString field)
{
    // A leading '#' becomes its character reference so the line is not read as a header: "#1"
    // becomes "&#35;1".
    if (field.startsWith(u'#'))
        field.replace(0, 1, QStringLiteral("&#35;"));
    // Quotes are doubled inside the quoting: a"b becomes "a""b".
    if (field.contains(u'"') || field.contains(u'\t') || field.contains(u'\n') || field.contains(u'\r'))
        field = u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return field;
}

}  // namespace

QString AnkiImportText(const std::vector<AnkiNote>& notes, const QString& deck)
{
    // The deck is simplified so a line break in its name cannot end the header line early.
    QString text = QStringLiteral("#separator:tab\n#html:true\n#notetype:") + AnkiNoteTypeName() +
                   QStringLiteral("\n#deck:") + deck.simplified() + QStringLiteral("\n#columns:") +
                   AnkiFieldNames().join(u'\t') + u'\n';
    for (const AnkiNote& note : notes) {
        QStringList fields = AnkiFieldList(note);
        for (QString& field : fields)
            field = ImportField(field);
        text += fields.join(u'\t') + u'\n';
    }
    return text;
}

QString AnkiImportMediaFolder(const QString& path)
{
    const QFileInfo file(path);
    // completeBaseName drops only the last suffix: "a.b.txt" gives "a.b-media".
    return file.dir().filePath(file.completeBaseName() + QStringLiteral("-media"));
}

bool WriteAnkiImportFile(const QString& path, const std::vector<AnkiNote>& notes, const QString& deck, QString* error)
{
    const QString media = AnkiImportMediaFolder(path);
    bool madeFolder = false;
    for (const AnkiNote& note : notes) {
        if (note.audioFile.isEmpty() || note.audio.isEmpty())
            continue;
        // The folder is made once, at the first note with sound.
        if (!madeFolder && !QDir().mkpath(media)) {
            if (error)
                *error = QStringLiteral("the folder %1 could not be made").arg(media);
            return false;
        }
        madeFolder = true;
        QString why;
        if (!WriteFileAtomically(QDir(media).filePath(note.audioFile), note.audio, &why)) {
            if (error)
                *error = why;
            return false;
        }
    }
    // The text file is written only after every sound is, so a failure stops before it.
    return WriteFileAtomically(path, AnkiImportText(notes, deck).toUtf8(), error);
}

}  // namespace wm::site
