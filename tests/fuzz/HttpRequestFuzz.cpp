// The HTTP request reader and parser: any bytes, arriving in pieces of any
// size, give one answer: a complete HTTP response whose length matches its
// Content-Length, with the browser rules every answer carries. Only a head
// for the site's own host with the token (in the query or the cookie) gets
// more than a refusal, and the token never comes back in a redirect.
#include "FuzzCheck.h"
#include "site/HttpAccess.h"
#include "site/HttpServer.h"
#include "site/SiteRouter.h"

#include <cstdint>

namespace {

const QByteArray kToken = "fuzz-token_0123456789";

QByteArray Field(const QByteArray& head, const QByteArray& name)
{
    const qsizetype at = head.indexOf("\r\n" + name + ": ");
    if (at < 0)
        return {};
    const qsizetype start = at + 4 + name.size();
    const qsizetype end = head.indexOf("\r\n", start);
    return head.mid(start, end < 0 ? -1 : end - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // A site without dictionaries: the pages are still made from the request.
    // Not listening, its port is 0: its own host is "127.0.0.1:0".
    static wm::site::SiteRouter router(std::make_shared<wm::site::DictionaryLibrary>(QStringList{}));
    static wm::site::HttpServer server(router, kToken);

    const std::size_t piece = 1 + data[0] % 64;
    wm::site::RequestReader reader;
    auto state = wm::site::RequestReader::State::NeedMore;
    for (std::size_t at = 1; at < size && state == wm::site::RequestReader::State::NeedMore; at += piece) {
        const std::size_t n = std::min(piece, size - at);
        state = reader.feed(QByteArrayView(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(n)));
    }
    if (state == wm::site::RequestReader::State::TooLarge)
        FUZZ_CHECK(size > wm::site::RequestReader::kMaxHead);
    if (state != wm::site::RequestReader::State::Complete)
        return 0;
    FUZZ_CHECK(reader.head().size() <= wm::site::RequestReader::kMaxHead);
    FUZZ_CHECK(!reader.head().contains("\n\n") && !reader.head().contains("\n\r\n"));
    const qsizetype firstLineEnd = reader.head().indexOf('\n');
    FUZZ_CHECK(wm::site::MayBeRequestLine(
        QByteArrayView(reader.head()).first(firstLineEnd < 0 ? reader.head().size() : firstLineEnd + 1)));

    const QByteArray reply = server.answer(reader.head());
    FUZZ_CHECK(reply.startsWith("HTTP/1.1 "));
    const int status = reply.mid(9, 3).toInt();
    const qsizetype split = reply.indexOf("\r\n\r\n");
    FUZZ_CHECK(split > 0);
    const QByteArray head = reply.left(split);
    const qlonglong length = Field(head, "Content-Length").toLongLong();
    FUZZ_CHECK(Field(head, "Content-Security-Policy").startsWith("default-src 'self'"));
    FUZZ_CHECK(Field(head, "X-Frame-Options") == "DENY");
    const auto line = wm::site::ParseRequestLine(reader.head());
    if (line && line->method == "HEAD")
        FUZZ_CHECK(reply.size() == split + 4);
    else
        FUZZ_CHECK(reply.size() - split - 4 == length);

    // The token and the cookie, as the server reads them.
    const auto request = wm::site::ParseRequestHead(reader.head());
    const QByteArray cookieName = wm::site::AccessCookieName(0);
    const auto cookie = request ? wm::site::CookieValue(request->values("cookie"), cookieName) : std::nullopt;
    if (cookie)
        FUZZ_CHECK(!cookie->contains(';'));
    const auto taken = request ? wm::site::TakeQueryParameter(request->line.target, "token") : wm::site::TakenParameter{};
    FUZZ_CHECK(!wm::site::TakeQueryParameter(taken.target, "token").value);
    const bool tokenRight = taken.value && QByteArray::fromPercentEncoding(*taken.value) == kToken;
    const bool cookieRight = cookie && *cookie == kToken;
    if (status != 400 && status != 421 && status != 403 && status != 405)
        FUZZ_CHECK(request && (tokenRight || cookieRight));
    if (status == 303) {
        FUZZ_CHECK(Field(head, "Location") == taken.target);
        FUZZ_CHECK(cookieRight || Field(head, "Set-Cookie").startsWith(cookieName + '=' + kToken + ';'));
    }
    return 0;
}
