#pragma once

#include <QString>
#include <QStringList>

namespace wm::lexicon {

// What a piece of article text is written in.
enum class MarkupSource {
    Markup,  // the article markup itself (see OwnArticle.h), checked again
    Html,    // a dictionary's HTML
    Pango,   // Pango's text markup
    Xdxf,    // XDXF article tags
};

// `text` turned into the article markup: elements the whitelist knows are
// mapped to it, every other element is dropped (keeping its text; scripts and
// styles lose their text as well), attributes are never copied except a
// link's target word, entities are decoded and the text escaped again, and
// every element opened is closed. Nesting deeper than a few dozen levels
// keeps only the text of the deeper parts.
QString ToArticleMarkup(const QString& text, MarkupSource source);

// Plain text escaped into the article markup, line breaks kept.
QString PlainToArticleMarkup(const QString& text);

// The text of article markup without its elements: one line per paragraph
// or line break, entities decoded.
QString ArticleMarkupText(const QString& markup);

// The translations an article marks as such (<span class="trn">), in order.
QStringList ArticleMarkupTranslations(const QString& markup);

}  // namespace wm::lexicon
