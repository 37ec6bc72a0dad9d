#pragma once

#include <QChar>
#include <QString>

namespace wm {

// The access key of a caption: the lower-case character after the first "&"
// that is not part of a doubled "&&"; none (a null QChar) when there is no
// such character or the caption is a single character.
QChar AccessKeyOf(const QString& caption);

}  // namespace wm
