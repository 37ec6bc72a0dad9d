/*
 * Converts between the plain and hyphenated dictionary-type names and picks a type from the
 * radios' checked states.
 */
#include "dictionary/DictionaryType.h"

namespace wm::DictionaryType {

const QStringList& ElementIds()
{
    static const QStringList ids{QStringLiteral("enen"), QStringLiteral("entr"), QStringLiteral("tren"),
                                 QStringLiteral("trtr")};
    return ids;
}

QString Hyphenated(const QString& plain)
{
    // Inserts the hyphen after the first two characters: "trtr" gives "tr-tr".
    return plain.left(2) + u'-' + plain.mid(2);
}

QString Plain(const QString& hyphenated)
{
    return QString(hyphenated).remove(u'-');
}

QString FromCheckedStates(const QList<std::optional<bool>>& states)
{
    const QStringList& ids = ElementIds();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // Missing states count as unread, and so as checked: an empty list gives "en-en", and
        // {false, nullopt} gives "en-tr".
        const std::optional<bool> state = i < states.size() ? states[i] : std::nullopt;
        if (!state.has_value() || *state)
            return Hyphenated(ids[i]);
    }
    return QStringLiteral("en-en");
}

}  // namespace wm::DictionaryType
