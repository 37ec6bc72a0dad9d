#pragma once

#include <QString>

#include <optional>

namespace wm {

// Reads one value from a settings file. A missing file, section or key gives
// `defaultValue`; a key present with an empty value gives "". Nothing is cached.
QString ReadIniFile(const QString& path, const QString& section, const QString& key, const QString& defaultValue);
// The same, with nothing for a missing file, section or key.
std::optional<QString> FindIniFile(const QString& path, const QString& section, const QString& key);

// Stores one value, creating the file, section and key as needed. The file is
// replaced atomically (temporary file + rename, every write checked) under an
// advisory lock on "<path>.lock" (made readable by the user alone), so two
// programs writing at once never lose each other's keys, a reader never sees
// a half-written file, and a full disk leaves the old file whole. A lock that
// another process does not let go within a few seconds fails the write.
// Returns false when the value could not be stored (read-only file or folder,
// full disk, held lock, missing folder), with the reason in `error` when
// given and on standard error.
bool WriteIniFile(const QString& path, const QString& section, const QString& key, const QString& value,
                  QString* error = nullptr);

}  // namespace wm
