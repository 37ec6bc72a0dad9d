#pragma once

#include <QString>

namespace wm::site {
class DictionaryLibrary;
class Morphology;
}  // namespace wm::site

// Whether a line of the evaluation table is a gloss item (group "gloss").
bool IsGlossRow(const QString& line);

// The translator's gloss measured against the table's gloss items, before
// (each word's first dictionary meaning, as the translator glossed until
// now) and after (the gloss the translator makes now).
void ReportGloss(wm::site::DictionaryLibrary& library, wm::site::Morphology& morphology, const QString& tablePath);
