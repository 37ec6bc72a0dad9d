#pragma once

#include <QString>
#include <QStringView>

namespace wm::lexicon {

// One body line of a DSL article in the article markup (OwnArticle.h).
struct DslBodyLine {
    QString markup;
    int indent = 0;  // [m1] ... [m9]; 0 for [m], [m0] or none
};

// Converts one body line (comments already removed). `headword` stands for
// "~". Known tags become their elements, [ref] and <<...>> links, media
// ([s]) and addresses ([url]) their text; unknown tags and everything else
// are escaped text. Tags closed out of order are closed and opened again
// around the close; tags left open are closed at the line's end; nesting
// deeper than kMaxDepth keeps only the text of the deeper parts.
DslBodyLine ConvertDslBodyLine(QStringView line, const QString& headword);

// Text escaped for the markup (& < > " as entities, control characters as
// spaces).
void AppendEscaped(QString& out, QStringView text);

// An article's markup as plain text: elements dropped, entities decoded.
QString DslMarkupToPlainText(const QString& markup);

constexpr int kMaxDslDepth = 32;

}  // namespace wm::lexicon
