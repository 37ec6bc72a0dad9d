/*
 * Holds the site's fixed list of twenty languages and finds one by address code or by dictionary
 * code, each by a scan in list order.
 */
#include "site/Languages.h"

namespace wm::site {

const std::vector<Language>& SiteLanguages()
{
    // Built once, on first call; the pointers the finders return point into this static vector and
    // stay valid for the whole run.
    static const std::vector<Language> languages{
        {"en", "English", "eng"},    {"tr", "Turkish", "tur"}, {"zhs", "Chinese (S)", "zho"}, {"zht", "Chinese (T)", "zho"},
        {"ko", "Korean", "kor"},     {"th", "Thai", "tha"},    {"ja", "Japanese", "jpn"},     {"ru", "Russian", "rus"},
        {"ar", "Arabic", "ara"},     {"el", "Greek", "ell"},   {"de", "German", "deu"},       {"pt", "Portuguese", "por"},
        {"nl", "Dutch", "nld"},      {"es", "Spanish", "spa"}, {"it", "Italian", "ita"},      {"fr", "French", "fra"},
        {"vi", "Vietnamese", "vie"}, {"ur", "Urdu", "urd"},    {"hi", "Hindi", "hin"},        {"id", "Indonesian", "ind"},
    };
    return languages;
}

const Language* FindLanguage(const QString& code)
{
    for (const Language& l : SiteLanguages())
        if (l.code == code)
            return &l;
    return nullptr;
}

const Language* FindLanguageByIso3(const QString& iso3)
{
    // Two entries share "zho", so "zho" always finds Chinese (S), the earlier one.
    for (const Language& l : SiteLanguages())
        if (l.iso3 == iso3)
            return &l;
    return nullptr;
}

}  // namespace wm::site
