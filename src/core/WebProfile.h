#pragma once

class QWebEngineProfile;

namespace wm {

class SiteSchemeHandler;

// The web profile shared by every view of the program (its own storage, so
// pages keep their local data between runs), with the built-in site's scheme
// handler installed.
QWebEngineProfile* WebProfile();
SiteSchemeHandler* SchemeHandler();

// Sets up the web engine before the application object exists: registers the
// site scheme, keeps the engine to one renderer process for all the views
// and, only when running as root, where Chromium cannot use its sandbox,
// turns the sandbox (and the GPU process) off.
void PrepareWebEngine();

}  // namespace wm
