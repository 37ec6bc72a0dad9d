#pragma once

#include <QString>

#include <functional>

class QWebEngineProfile;
class QWidget;

namespace wm {

// Picks the file a download is saved as. `suggested` is the full path the
// choice starts from: a folder of the user's and the page's own name for the
// file. An empty answer cancels the download.
using SavePathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;

// Replaces the save dialog (an empty chooser restores it); returns the old one.
SavePathChooser SetSavePathChooser(SavePathChooser chooser);

// The folder the save dialog first opens in: the user's Downloads folder,
// else Documents, else the home folder. Later it opens where the last file
// was saved.
QString DownloadFolder();

// Saves what the pages of `profile` offer for download (a link with a
// "download" attribute, an attachment). The user picks the file; the engine
// writes the download beside it under a temporary name, and only a download
// that arrived whole takes the chosen name, in one step: a download that
// fails (a full disk, a folder that may not be written) leaves a file
// already there as it was. A note says where the file went, a message box
// why it could not be saved.
void SaveDownloadsOf(QWebEngineProfile* profile);

// The texts the user is told.
QString DownloadSavedText(const QString& path);
QString DownloadFailedText(const QString& path, const QString& reason, bool keptOld);

}  // namespace wm
