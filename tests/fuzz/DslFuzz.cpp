// A DSL dictionary file (plain or gzip, any encoding): any bytes are read to
// the end or refused with an error, every article has headwords, and its
// markup keeps to the article markup's few elements, closed in order.
#include "ArticleMarkupCheck.h"
#include "FuzzCheck.h"
#include "lexicon/dsl/DslBody.h"
#include "lexicon/dsl/DslHeadword.h"
#include "lexicon/dsl/DslReader.h"

#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

QString ScratchFile()
{
    static const QString path = [] {
        const char* dir = std::getenv("TMPDIR");
        return QString::fromLocal8Bit(dir && *dir ? dir : "/tmp") + QStringLiteral("/wordmere-fuzz-dsl-") +
               QString::number(::getpid()) + QStringLiteral(".dsl");
    }();
    return path;
}

void CheckMarkup(const QString& markup)
{
    const QString fault = ArticleMarkupFault(markup);
    if (!fault.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(fault));
    FUZZ_CHECK(fault.isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(ScratchFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(bytes);
    }
    wm::lexicon::OwnDictionaryInfo info;
    const QString error = wm::lexicon::ReadDsl(ScratchFile(), info, [](wm::lexicon::OwnArticle&& article) {
        FUZZ_CHECK(!article.headwords.isEmpty());
        for (const QString& headword : article.headwords)
            FUZZ_CHECK(!headword.isEmpty() && headword == headword.trimmed());
        CheckMarkup(article.markup);
        return true;
    });
    (void)error;
    QFile::remove(ScratchFile());

    // The same bytes as one headword and one body line.
    const QString text = QString::fromUtf8(bytes).left(4096);
    const wm::lexicon::DslHeadword headword = wm::lexicon::ParseDslHeadword(text, QStringLiteral("~x"));
    for (const QString& key : headword.keys)
        FUZZ_CHECK(!key.isEmpty());
    CheckMarkup(wm::lexicon::ConvertDslBodyLine(text, QStringLiteral("a<b")).markup);
    return 0;
}
