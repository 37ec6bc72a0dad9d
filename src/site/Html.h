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
    // The nonce the page's own <script> and <style> elements carry, made
    // afresh for each page (empty for answers that are not pages).
    QByteArray nonce;
};

// Where a content security policy is given: in the answer's header, or in
// the page itself (a <meta> element, where frame-ancestors has no effect).
enum class PolicyPlace { Header, Page };

// The content security policy of an answer: everything from the site
// itself, scripts and styles only from the site or with the page's `nonce`,
// media (the news reader's podcasts) also from the web, no frames, and, in
// the header, no framing by other pages.
QByteArray ContentSecurityPolicy(const QByteArray& nonce, PolicyPlace place);

// Text made safe for HTML element content and double-quoted attributes.
QString Escape(const QString& text);
// Text percent-encoded for a query value.
QString QueryValue(const QString& text);

// What a page is made of. `body` must already be escaped and holds no
// script, event handler attribute, style element or style attribute: the
// page's policy blocks them.
struct Page {
    QString title;
    QString body;
    // The page's script (usually a page file's text), put in the head as is
    // with the page's nonce.
    QString script;
    // Values the script reads, given as JSON in a meta element of the head,
    // before the script: JSON.parse(document.getElementById("pagedata").content)
    QJsonObject data;
    // Rules added to the site's style sheet (usually a page file's text).
    QString style;
    // Put in the head as is, before the style and the script (meta elements).
    QString head;
    int status = 200;
};

// A whole page: its content security policy, the site's style sheet with
// the page's own added, the page's data and script, a title bar and the body.
PageReply HtmlPage(const Page& page);
PageReply HtmlPage(const QString& title, const QString& bodyHtml, const QString& script = {}, int status = 200,
                   const QString& head = {}, const QString& style = {});

// A short page that explains a problem with the request.
PageReply MessagePage(const QString& title, const QString& message, int status);

// An answer to a page's script: `json` as compact UTF-8 JSON.
PageReply JsonReply(const QJsonObject& json, int status = 200);

}  // namespace wm::site
