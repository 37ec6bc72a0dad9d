#pragma once

#include "site/learn/AnkiNote.h"

#include <QString>

#include <vector>

namespace wm::site {

// Notes as a text file for Anki's File > Import: tab-separated, one note a
// line, its header naming the separator, the HTML fields, the "Wordmere"
// note type, the deck and the columns. Fields are Anki's HTML (see
// AnkiFieldHtml); a field that would still upset the reader (a quote, a tab,
// a line break) is quoted with its quotes doubled, and a leading '#' (which
// the reader takes for a comment) is written as its character reference.
QString AnkiImportText(const std::vector<AnkiNote>& notes, const QString& deck);

// The folder beside `path` that holds the notes' sounds: "words.txt" keeps
// them in "words-media". Anki finds them once they are copied into its
// collection's media folder.
QString AnkiImportMediaFolder(const QString& path);

// Writes the sounds into AnkiImportMediaFolder(path) and then the file at
// `path`, each whole or not at all. False, with the reason in `error`, when
// a file could not be written.
bool WriteAnkiImportFile(const QString& path, const std::vector<AnkiNote>& notes, const QString& deck,
                         QString* error = nullptr);

}  // namespace wm::site
