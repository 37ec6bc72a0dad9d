// The settings file parser: any bytes parse; a value written into them is
// read back, also after the document is written out and parsed again.
#include "FuzzCheck.h"
#include "core/IniDocument.h"

#include <cstdint>

namespace {

// A short name made of letters and digits, taken from the input's bytes.
QString NameFrom(const std::uint8_t* data, std::size_t size, std::size_t at, const char* fallback)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    if (at >= size)
        return QString::fromLatin1(fallback);
    const std::size_t length = 1 + data[at] % 8;
    QString name;
    for (std::size_t i = 1; i <= length && at + i < size; ++i)
        name += QChar(kChars[data[at + i] % 63]);
    return name.isEmpty() ? QString::fromLatin1(fallback) : name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    wm::IniDocument doc = wm::IniDocument::parse(bytes);
    (void)doc.serialize();
    (void)doc.value(u"BalloonMessage", u"speak");

    // The names come from the input's last bytes, so that they may also name
    // what the text itself holds.
    const std::size_t tail = size > 20 ? size - 20 : 0;
    const QString section = NameFrom(data, size, tail, "ayarlar");
    const QString key = NameFrom(data, size, tail + 10, "fromlng");
    const QString value = NameFrom(data, size, tail + 5, "1");
    const std::optional<QString> before = doc.value(QStringLiteral("Other"), QStringLiteral("keep"));

    doc.setValue(section, key, value);
    FUZZ_CHECK(doc.value(section, key) == value);
    FUZZ_CHECK(doc.value(section.toUpper(), key.toLower()) == value);

    const wm::IniDocument again = wm::IniDocument::parse(doc.serialize());
    FUZZ_CHECK(again.value(section, key) == value);
    if (section.compare(QStringLiteral("Other"), Qt::CaseInsensitive) != 0 ||
        key.compare(QStringLiteral("keep"), Qt::CaseInsensitive) != 0)
        FUZZ_CHECK(again.value(QStringLiteral("Other"), QStringLiteral("keep")) == before);
    return 0;
}
