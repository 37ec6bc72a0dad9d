#pragma once

#include "site/dictd/Entry.h"

#include <QString>

#include <functional>

namespace wm::site {

// An article as HTML. `linkFor` turns a related word into the (relative)
// address its link opens.
QString EntryHtml(const Entry& entry, const std::function<QString(const QString&)>& linkFor);

// A list of words as links, or "" for none.
QString WordLinks(const QStringList& words, const std::function<QString(const QString&)>& linkFor);

}  // namespace wm::site
