// StarDict files as they come: the input is the .ifo, .idx, .syn and .dict
// files' bytes, parted by lines "--". Whatever they hold, reading ends with
// the articles or a reason, and every article keeps to the article markup;
// so does each of the markup conversions run over the raw bytes.
#include "ArticleMarkupCheck.h"
#include "FuzzCheck.h"

#include "lexicon/own/ArticleMarkup.h"
#include "lexicon/stardict/StarDict.h"

#include <QByteArray>
#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace wm::lexicon;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> parts = bytes.split('\x1e');  // record separator between the files
    QString error;
    for (MarkupSource source : {MarkupSource::Html, MarkupSource::Pango, MarkupSource::Xdxf, MarkupSource::Markup})
        FUZZ_CHECK(ArticleMarkupFault(ToArticleMarkup(QString::fromUtf8(bytes), source)).isEmpty());
    const auto info = ParseStarDictInfo(parts.value(0), &error);
    if (!info) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    QStringList notes;
    std::size_t count = 0;
    const QString why = ReadStarDictBytes(
        *info, parts.value(1), parts.value(2), parts.value(3),
        [&count](OwnArticle&& a) {
            FUZZ_CHECK(!a.headwords.isEmpty());
            FUZZ_CHECK(ArticleMarkupFault(a.markup).isEmpty());
            ++count;
        },
        &notes);
    FUZZ_CHECK(why.isEmpty() ? count == info->wordCount : true);
    return 0;
}
