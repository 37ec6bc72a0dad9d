#pragma once

#include <QString>
#include <QUrl>

namespace wm::site {

// Feed HTML made safe to show inside the news page. Only an allow-list of
// plain text elements survives (paragraphs, lists, emphasis, quotes, tables,
// links); everything else is dropped, and scripts, styles, frames, objects,
// forms, embedded SVG and the like are dropped with all they contain.
// Images are never kept (remote pictures track their readers); an image's
// alternative text stays. Links keep only an http, https or mailto address,
// made absolute against `base`; no element keeps any other attribute than
// a link's title and a table cell's spans, so no event handler, style or
// class gets through. The result is balanced: every element it opens it
// also closes.
QString SanitizeHtml(const QString& html, const QUrl& base = {});

// The text of feed HTML, without its markup, entities decoded and white
// space collapsed.
QString HtmlToText(const QString& html);

// `text` with its character references (&amp; &#233; &#x2014;) decoded.
QString DecodeEntities(const QString& text);

}  // namespace wm::site
