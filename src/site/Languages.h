#pragma once

#include <QString>

#include <vector>

namespace wm::site {

// The languages the site offers: the address code, the English name and the
// three-letter code the dictionary packages use.
struct Language {
    QString code;
    QString name;
    QString iso3;
};

const std::vector<Language>& SiteLanguages();
// The language with this address code (exact), or nullptr.
const Language* FindLanguage(const QString& code);
const Language* FindLanguageByIso3(const QString& iso3);

}  // namespace wm::site
