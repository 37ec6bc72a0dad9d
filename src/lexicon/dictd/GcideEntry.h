#pragma once

#include "lexicon/dictd/Entry.h"

#include <QString>
#include <QStringList>

namespace wm::site {

// An article of the Collaborative International Dictionary of English as
// plain parts (see EntryStyle::Gcide): the headword, its pronunciation in
// ordinary letters, its part of speech, the senses without quotations or
// source tags, the forms and usage notes. Braces stay, for links; nothing
// is markup for a page.
Entry ParseGcide(const QStringList& lines);

// GCIDE's letter codes in ordinary letters: "[=e]" -> "ē", "[th]" -> "th";
// codes it does not know stay as they are.
QString GcideLetters(const QString& text);

}  // namespace wm::site
