#pragma once

#include <QHash>
#include <QString>

namespace wm::site {

// The text of one of the site's page files (src/site/pages/: the pages'
// scripts, style sheets and larger HTML parts, compiled into the program),
// read once. Style sheets come without their comments. A name that is not
// among the files gives an empty text and a warning.
const QString& PageFile(const QString& name);

// A page file with places for values: {{name}} is replaced by the value
// given for it, in one pass (a value that holds "{{...}}" stays as it is).
class PageTemplate {
public:
    explicit PageTemplate(const QString& fileName);

    // `text` in place of {{name}}, made safe for HTML content and attributes.
    PageTemplate& text(const QString& name, const QString& text);
    // `html` in place of {{name}} as it is: markup the program made, with
    // every text in it already escaped.
    PageTemplate& markup(const QString& name, const QString& html);

    // The filled text. A place without a value is left empty (and warned of).
    QString toString() const;

private:
    QString fileName_;
    QHash<QString, QString> values_;
};

}  // namespace wm::site
