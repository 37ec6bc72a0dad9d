#pragma once

#include <QString>

namespace wm {

// The version check against the home site's update page.
namespace UpdateCheck {

// The program's comparison number: major and minor written one after the
// other and read as a number (1 and 6 give 16).
int OwnNumber();
int ComparisonNumber(int major, int minor);

// A number read the lenient way: leading blanks skipped, an optional sign and
// digits, ended by the first other character; no digits give 0.
int LenientNumber(const QString& text);

enum class Verdict { NoMarker, NewerPublished, UpToDate };

// Finds "wordmereversion=" (any letter case) in the page's HTML and compares
// the two characters after it with `own`.
Verdict Compare(const QString& html, int own);

QString UpdatePageAddress();
QString ProductPageAddress();

inline const QString kNewVersionText = QStringLiteral("NEW VERSION IS NOW AVAILABLE!\n\nGo to Product page?\n");
inline const QString kLatestVersionText = QStringLiteral("You are using latest version of the software");
// A manual check whose update page could not be loaded.
inline const QString kCannotReachText = QStringLiteral("Cannot reach the site, please try again later");

}  // namespace UpdateCheck

}  // namespace wm
