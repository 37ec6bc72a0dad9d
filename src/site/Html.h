#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace wm::site {

// What the site answers to one request.
struct PageReply {
    int status = 200;
    QByteArray mimeType = "text/html; charset=utf-8";
    QByteArray body;
};

// Text made safe for HTML element content and double-quoted attributes.
QString Escape(const QString& text);
// Text percent-encoded for a query value.
QString QueryValue(const QString& text);
// A JSON string literal safe inside a <script> element ("<" is escaped).
QString ScriptString(const QString& text);

// A whole page: the site's style sheet, a title bar and `bodyHtml`.
// `bodyHtml` must already be escaped. `script` is put in the head as is, and
// so is `head` (meta elements) before it.
PageReply HtmlPage(const QString& title, const QString& bodyHtml, const QString& script = {}, int status = 200,
                   const QString& head = {});

// A short page that explains a problem with the request.
PageReply MessagePage(const QString& title, const QString& message, int status);

// An answer to a page's script: `json` as compact UTF-8 JSON.
PageReply JsonReply(const QJsonObject& json, int status = 200);

}  // namespace wm::site
