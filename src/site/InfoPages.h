#pragma once

#include "site/Html.h"

#include <QDate>

namespace wm::site {

// The update page: its body holds "wordmereversion=" and this build's
// two-digit version number.
PageReply VersionPage();
// How to use the program.
PageReply HelpPage();
// The text-to-speech window's banner: one short learning tip for `day`.
PageReply BannerPage(const QDate& day);
// The site's front page with links to every page.
PageReply HomeIndexPage();
// A page that has no offline content: says so plainly.
PageReply OfflinePage(const QString& title, const QString& explanation);
PageReply NotFoundPage(const QString& path);

// The two-digit number the update check compares ("16" for version 1.6).
QString VersionNumber();

}  // namespace wm::site
