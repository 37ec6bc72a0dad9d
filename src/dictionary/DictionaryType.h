#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wm {

// The four dictionary types of the search-box page: the plain form is the
// radio element's id and the saved value, the hyphenated form is used while
// a submission is handled.
namespace DictionaryType {

const QStringList& ElementIds();           // "enen", "entr", "tren", "trtr", in test order
QString Hyphenated(const QString& plain);  // "entr" -> "en-tr"
QString Plain(const QString& hyphenated);  // every "-" removed

// The type from the radios' checked states, given in ElementIds() order. A
// state that could not be read (nullopt) counts as checked at its place; none
// checked gives "en-en".
QString FromCheckedStates(const QList<std::optional<bool>>& states);

}  // namespace DictionaryType

}  // namespace wm
