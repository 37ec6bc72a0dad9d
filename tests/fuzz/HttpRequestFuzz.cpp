// The HTTP request reader and parser: any bytes, arriving in pieces of any
// size, give one answer: a complete HTTP response whose length matches its
// Content-Length.
#include "FuzzCheck.h"
#include "site/HttpServer.h"
#include "site/SiteRouter.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // A site without dictionaries: the pages are still made from the request.
    static wm::site::SiteRouter router(std::make_shared<wm::site::DictionaryLibrary>(QStringList{}));
    static wm::site::HttpServer server(router);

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

    const QByteArray reply = server.answer(reader.head());
    FUZZ_CHECK(reply.startsWith("HTTP/1.1 "));
    const qsizetype split = reply.indexOf("\r\n\r\n");
    FUZZ_CHECK(split > 0);
    const QByteArray head = reply.left(split);
    const qsizetype at = head.indexOf("Content-Length: ");
    FUZZ_CHECK(at > 0);
    const qsizetype end = head.indexOf("\r\n", at);
    const qlonglong length = head.mid(at + 16, end < 0 ? -1 : end - at - 16).toLongLong();
    const auto line = wm::site::ParseRequestLine(reader.head());
    if (line && line->method == "HEAD")
        FUZZ_CHECK(reply.size() == split + 4);
    else
        FUZZ_CHECK(reply.size() - split - 4 == length);
    return 0;
}
