/*
 * Writing a value equal to its default removes the name, so the map holds only changed values, and
 * Read returns the default for any absent name.
 */
#include "controls/PropertyBag.h"

namespace wm {

void PropertyBag::Write(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    if (value == defaultValue)
        values_.remove(name);
    else
        values_.insert(name, value);
}

QVariant PropertyBag::Read(const QString& name, const QVariant& defaultValue) const
{
    return values_.value(name, defaultValue);
}

}  // namespace wm
