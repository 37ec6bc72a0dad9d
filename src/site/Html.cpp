/*
 * Builds whole pages and JSON answers. HtmlPage makes a fresh nonce for each page and writes it
 * into the page's meta policy and onto its style and script elements. It also returns the nonce in
 * the PageReply, so the header policy can be built from the same value. Escape and QueryValue
 * prepare text for HTML and for query strings.
 */
#include "site/Html.h"

#include "site/PageFiles.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrl>

namespace wm::site {

QString Escape(const QString& text)
{
    QString out = text.toHtmlEscaped();
    // toHtmlEscaped leaves single quotes alone, so they are encoded here as well. This makes the
    // text safe inside single-quoted attributes too.
    out.replace(u'\'', QStringLiteral("&#39;"));
    return out;
}

QString QueryValue(const QString& text)
{
    // The percent-encoded result is pure ASCII, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QByteArray ContentSecurityPolicy(const QByteArray& nonce, PolicyPlace place)
{
    // With an empty nonce there is no nonce source, so only the site's own files may run or style
    // the answer, and inline code is blocked.
    const QByteArray byNonce = nonce.isEmpty() ? QByteArray() : " 'nonce-" + nonce + '\'';
    QByteArray policy = "default-src 'self'; script-src 'self'" + byNonce + "; style-src 'self'" + byNonce +
                        "; img-src 'self' data:; media-src 'self' http: https: blob:; connect-src 'self'; "
                        "frame-src 'none'; object-src 'none'; form-action 'self'; base-uri 'none'";
    // frame-ancestors is ignored in a meta element, so it is added only where the policy goes into
    // the header.
    if (place == PolicyPlace::Header)
        policy += "; frame-ancestors 'none'";
    return policy;
}

PageReply HtmlPage(const Page& page)
{
    // 128 random bits, base64 (the characters a nonce may have).
    quint32 random[4];
    QRandomGenerator::system()->fillRange(random);
    // 16 random bytes give 24 base64 characters, the last two being "=" padding. All of them are
    // allowed in a nonce.
    const QByteArray nonce = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toBase64();
    const QString withNonce = QStringLiteral(" nonce=\"") + QString::fromLatin1(nonce) + u'"';
    // The policy comes first, before anything it governs.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                                  "<meta http-equiv=\"Content-Security-Policy\" content=\"") +
                   QString::fromLatin1(ContentSecurityPolicy(nonce, PolicyPlace::Page)) +
                   QStringLiteral("\"><meta name=\"viewport\" content=\"width=device-width\">") + page.head;
    // The JSON sits in a double-quoted attribute, so it is escaped like any other text.
    if (!page.data.isEmpty())
        html += QStringLiteral("<meta id=\"pagedata\" content=\"") +
                Escape(QString::fromUtf8(QJsonDocument(page.data).toJson(QJsonDocument::Compact))) + QStringLiteral("\">");
    // The inline style element must carry the nonce, or the policy would block the site's own
    // style sheet.
    html += QStringLiteral("<title>") + Escape(page.title) + QStringLiteral("</title><style") + withNonce + u'>' +
            PageFile(QStringLiteral("site.css")) + page.style + QStringLiteral("</style>");
    if (!page.script.isEmpty())
        html += QStringLiteral("<script") + withNonce + u'>' + page.script + QStringLiteral("</script>");
    html += QStringLiteral("</head><body><header>") + Escape(page.title) + QStringLiteral("</header><main>") + page.body +
            QStringLiteral("</main></body></html>\n");
    PageReply reply;
    reply.status = page.status;
    reply.body = html.toUtf8();
    reply.nonce = nonce;
    return reply;
}

PageReply HtmlPage(const QString& title, const QString& bodyHtml, const QString& script, int status, const QString& head,
                   const QString& style)
{
    // The fields follow Page's order, and data is left empty.
    return HtmlPage(Page{title, bodyHtml, script, {}, style, head, status});
}

PageReply MessagePage(const QString& title, const QString& message, int status)
{
    // The message is escaped and the page has no script.
    return HtmlPage(title, QStringLiteral("<p id=\"message\">") + Escape(message) + QStringLiteral("</p>"), {}, status);
}

PageReply JsonReply(const QJsonObject& json, int status)
{
    PageReply reply;
    reply.status = status;
    reply.mimeType = "application/json; charset=utf-8";
    reply.body = QJsonDocument(json).toJson(QJsonDocument::Compact);
    return reply;
}

}  // namespace wm::site
