#pragma once

#include <QByteArray>
#include <QStringList>

class QWebEngineProfile;

namespace wm {

class SiteSchemeHandler;

// The web profile shared by every view of the program (its own storage, so
// pages keep their local data between runs), with the built-in site's scheme
// handler installed.
// Made on first use: that starts the web engine.
QWebEngineProfile* WebProfile();
SiteSchemeHandler* SchemeHandler();
// Whether the profile has been made (and with it the engine started).
bool WebProfileMade();
// Deletes the profile, at the end of the program, once every page shown in
// it has been deleted: the engine warns of a profile that goes before its
// pages. Another call to WebProfile() would make a new one.
void DeleteWebProfile();

// Sets up the web engine before the application object exists: registers the
// site scheme, keeps the engine to one renderer process for all the views,
// draws the pages in software where there is nothing better (see
// PagesDrawnInSoftware) and, only when running as root, where Chromium
// cannot use its sandbox, turns the sandbox off.
void PrepareWebEngine();

// Whether pages are drawn in software: as root (where the GPU is turned off
// along with the sandbox), with no GPU render node to draw with, or when
// software drawing is asked for (LIBGL_ALWAYS_SOFTWARE=1). Then neither the
// web engine nor the toolkit loads the GL driver, which would only draw in
// software too, at a cost in memory and start-up time.
bool PagesDrawnInSoftware(bool root, const QStringList& renderNodes, const QByteArray& libglAlwaysSoftware);

}  // namespace wm
