#pragma once

#include <QString>

// Where the settings files (dicini.ini, TTS.ini) live. Both programs ask here,
// so they always open the same files: the pick menu channel depends on it.
namespace wm {

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path, otherwise ~/.config. No "/" at the end.
QString ConfigHomeFolder();

// The user's data folder: $XDG_DATA_HOME when it is an absolute path,
// otherwise ~/.local/share. No "/" at the end.
QString DataHomeFolder();

// The folder for the settings of a program that lives in `programFolder`:
// that folder itself while it belongs to the effective user and is writable
// (a build folder, a copy in the user's home), otherwise ConfigHomeFolder() +
// "/wordmere/" (an installed copy, also when root runs it). Ends with "/".
QString SettingsFolderFor(const QString& programFolder);

// SettingsFolderFor(AppFolder()), decided anew at every call.
QString SettingsFolder();

// Creates `folder` (and the folders above it) if it is missing, new ones
// readable only by the user. Returns whether the folder exists afterwards.
bool MakeSettingsFolder(const QString& folder);

}  // namespace wm
