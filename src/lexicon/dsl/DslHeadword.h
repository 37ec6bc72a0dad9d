#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace wm::lexicon {

// One headword line of a DSL file, comments already removed.
struct DslHeadword {
    // What the article is found under: the text without its unsorted parts
    // ({...}), once with and once without each optional part ((...)); the
    // first has them all. Empty when nothing is left.
    QStringList keys;
    // The headword as it is shown: unsorted parts kept, tags dropped.
    QString shown;
    // Whether `shown` differs from the first key with its optional parts
    // in parentheses, so that the article should say how it is written.
    bool shownDiffers = false;
};

// `tilde` stands for "~" (a sub-entry's main headword; '' for a main entry).
// Escaped characters (\{ \( \~ ...) are taken as they are.
DslHeadword ParseDslHeadword(QStringView line, const QString& tilde = {});

// Runs of white space made one space, and the ends trimmed.
QString SimplifyDslSpaces(const QString& text);

}  // namespace wm::lexicon
