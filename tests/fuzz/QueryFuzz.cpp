// The site's query parser: any query text decodes without fault, and a value
// put in with the page's own encoding comes back as it was.
#include "FuzzCheck.h"
#include "site/Html.h"
#include "site/Query.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString raw = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const wm::site::Query query(raw);
    for (const char* key : {"dic", "word", "lng", "term", "uil", "tl", ""})
        (void)query.text(QString::fromLatin1(key));
    (void)wm::site::Query(QUrl(QStringLiteral("wordmere://home/x?") + raw));

    // The same text as a value after a known key.
    const QString value = raw.left(200);
    const wm::site::Query round(QStringLiteral("word=") + wm::site::QueryValue(value) + QStringLiteral("&") + raw);
    // Text that is not valid UTF-16 (lone surrogate halves) cannot travel in an address.
    bool valid = true;
    for (qsizetype i = 0; i < value.size(); ++i)
        if (value[i].isSurrogate())
            valid = false;
    if (valid)
        FUZZ_CHECK(round.text(QStringLiteral("word")) == value);
    return 0;
}
