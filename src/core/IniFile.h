#pragma once

#include <QString>

namespace wm {

// Reads one value from a settings file. A missing file, section or key gives
// `defaultValue`; a key present with an empty value gives "". Nothing is cached.
QString ReadIniFile(const QString& path, const QString& section, const QString& key, const QString& defaultValue);

// Stores one value, creating the file, section and key as needed. The file is
// replaced atomically (temporary file + rename) under an advisory lock on
// "<path>.lock", so two programs writing at once never lose each other's keys
// and a reader never sees a half-written file. Returns false when the value
// could not be stored (read-only folder, locked or missing folder).
bool WriteIniFile(const QString& path, const QString& section, const QString& key, const QString& value);

}  // namespace wm
