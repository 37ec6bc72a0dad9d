#pragma once

#include <QString>

namespace wm {

// The sections and keys of dicini.ini. The names are the file's format: a
// settings file written by an earlier copy keeps working only while they stay.
namespace SettingsKeys {

// The main settings.
inline const QString kSection = QStringLiteral("ayarlar");
inline const QString kDoNotShowStartup = QStringLiteral("donotshowstartup");
inline const QString kDoNotShowStartupWordOfTheDay = QStringLiteral("donotshowstartupwordoftheday");
inline const QString kFromLanguage = QStringLiteral("fromlng");
inline const QString kToLanguage = QStringLiteral("tolng");
inline const QString kDictionaryType = QStringLiteral("currentdictype");
inline const QString kLookupAlwaysOnTop = QStringLiteral("lookupalwaysontop");
inline const QString kLookupLeft = QStringLiteral("lookup_left");
inline const QString kLookupTop = QStringLiteral("lookup_top");

// A second start handing its address to the running copy.
inline const QString kPrevInstanceSection = QStringLiteral("PrevInstance");
inline const QString kPrevInstanceFlag = QStringLiteral("PrevInstance");
inline const QString kPrevInstanceAddress = QStringLiteral("OpenAddress");
// "1": the second start was `wordmere --gesture`, the copy keystroke's second C.
inline const QString kPrevInstanceGesture = QStringLiteral("Gesture");

}  // namespace SettingsKeys

}  // namespace wm
