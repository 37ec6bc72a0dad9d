#pragma once

#include "lexicon/own/OwnArticle.h"

#include <QString>

#include <utility>

namespace wm::lexicon {

// The three-letter code of a language as a dictionary names it ("English",
// "en", "eng", "Türkçe", "İngilizce", "GermanNewSpelling"), or "" when it is
// not known.
QString LanguageCode(const QString& name);

// A dictionary's pair (three-letter codes) from its headers, else from a
// name such as "English-Turkish" or "Türkçe-İngilizce"; empty codes when
// neither says.
std::pair<QString, QString> LanguagePair(const OwnDictionaryInfo& info);

}  // namespace wm::lexicon
