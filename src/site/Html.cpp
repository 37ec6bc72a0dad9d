#include "site/Html.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QUrl>

namespace wm::site {

namespace {

// The pages' look, light and dark (the desktop's scheme, which the web
// engine passes on as prefers-color-scheme); every text colour keeps a
// contrast of at least 4.5:1 against its ground in both.
const char kStyle[] = R"(
body{font-family:"DejaVu Sans",Verdana,Arial,sans-serif;font-size:14px;color:#222;background:#fff;margin:0}
header{background:#008080;color:#fff;padding:6px 12px;font-weight:bold}
main{padding:8px 14px}
h1{font-size:20px;margin:6px 0}
h2{font-size:15px;color:#008080;margin:12px 0 4px}
a{color:#0645ad}
.pron{color:#666;margin-left:8px}
.gram{color:#6b6b00;font-style:italic;margin-left:8px}
.note{color:#555;font-size:12px}
.tip{background:#f4fbfb;border:1px solid #bde;padding:6px;margin:6px 0}
.muted{color:#666;font-size:12px}
ol{margin:4px 0 8px 20px;padding:0}
li{margin:2px 0}
textarea{width:100%;box-sizing:border-box;font-size:14px}
.card{border:2px solid #008080;border-radius:6px;padding:24px;text-align:center;font-size:22px;min-height:60px;cursor:pointer}
button{font-size:14px;margin:3px}
table{border-collapse:collapse}
td,th{border:1px solid #ccc;padding:3px 6px;text-align:left}
:root{color-scheme:light dark}
@media (prefers-color-scheme: dark){
body{color:#e4e4e4;background:#121416}
header{background:#0b5e5e;color:#fff}
h2{color:#66c2c2}
a{color:#8ab4f8}
.pron{color:#b0b0b0}
.gram{color:#d6d67a}
.note{color:#bdbdbd}
.tip{background:#1a2a2e;border-color:#2f5a66}
.muted{color:#b0b0b0}
.card{border-color:#66c2c2}
td,th{border-color:#4a4a4a}
}
)";

}  // namespace

QString Escape(const QString& text)
{
    QString out = text.toHtmlEscaped();
    out.replace(u'\'', QStringLiteral("&#39;"));
    return out;
}

QString QueryValue(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString ScriptString(const QString& text)
{
    // A one-element array is the simplest way to have Qt write a JSON string.
    QString json = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    json = json.mid(1, json.size() - 2);
    json.replace(u'<', QStringLiteral("\\u003c"));
    json.replace(u'>', QStringLiteral("\\u003e"));
    json.replace(u'&', QStringLiteral("\\u0026"));
    json.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    json.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return json;
}

QByteArray ContentSecurityPolicy(const QByteArray& nonce, PolicyPlace place)
{
    const QByteArray byNonce = nonce.isEmpty() ? QByteArray() : " 'nonce-" + nonce + '\'';
    QByteArray policy = "default-src 'self'; script-src 'self'" + byNonce + "; style-src 'self'" + byNonce +
                        "; img-src 'self' data:; media-src 'self' http: https: blob:; connect-src 'self'; "
                        "frame-src 'none'; object-src 'none'; form-action 'self'; base-uri 'none'";
    if (place == PolicyPlace::Header)
        policy += "; frame-ancestors 'none'";
    return policy;
}

PageReply HtmlPage(const QString& title, const QString& bodyHtml, const QString& script, int status, const QString& head,
                   const QString& style)
{
    // 128 random bits, base64 (the characters a nonce may have).
    quint32 random[4];
    QRandomGenerator::system()->fillRange(random);
    const QByteArray nonce = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toBase64();
    const QString withNonce = QStringLiteral(" nonce=\"") + QString::fromLatin1(nonce) + u'"';
    // The policy comes first, before anything it governs.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                                  "<meta http-equiv=\"Content-Security-Policy\" content=\"") +
                   QString::fromLatin1(ContentSecurityPolicy(nonce, PolicyPlace::Page)) +
                   QStringLiteral("\"><meta name=\"viewport\" content=\"width=device-width\">") + head +
                   QStringLiteral("<title>") + Escape(title) + QStringLiteral("</title><style") + withNonce + u'>' +
                   QString::fromLatin1(kStyle) + style + QStringLiteral("</style>");
    if (!script.isEmpty())
        html += QStringLiteral("<script") + withNonce + u'>' + script + QStringLiteral("</script>");
    html += QStringLiteral("</head><body><header>") + Escape(title) + QStringLiteral("</header><main>") + bodyHtml +
            QStringLiteral("</main></body></html>\n");
    PageReply reply;
    reply.status = status;
    reply.body = html.toUtf8();
    reply.nonce = nonce;
    return reply;
}

PageReply MessagePage(const QString& title, const QString& message, int status)
{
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
