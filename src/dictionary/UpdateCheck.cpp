/*
 * Decides whether the home site publishes a newer version by comparing two plain integers.
 * OwnNumber comes from the build's major and minor numbers. Compare finds the marker in the page
 * text and reads at most two characters after it leniently.
 */
#include "dictionary/UpdateCheck.h"

#include "core/BuildConfig.h"
#include "core/Sites.h"

namespace wm::UpdateCheck {

int ComparisonNumber(int major, int minor)
{
    bool ok = false;
    // The digits are written side by side: 2 and 10 give "210", read as 210. Text that does not
    // read as an int gives 0.
    const int number = (QString::number(major) + QString::number(minor)).toInt(&ok);
    return ok ? number : 0;
}

int OwnNumber()
{
    return ComparisonNumber(WORDMERE_VERSION_MAJOR, WORDMERE_VERSION_MINOR);
}

int LenientNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    bool digits = false;
    // Example: "  -3x" skips the blanks, takes the sign, reads 3 and stops at "x", giving -3.
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 1000000000) {
        value = value * 10 + (text[i].unicode() - u'0');
        digits = true;
        ++i;
    }
    if (!digits)
        return 0;
    return int(negative ? -value : value);
}

Verdict Compare(const QString& html, int own)
{
    static const QString marker = QStringLiteral("wordmereversion=");
    const qsizetype at = html.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return Verdict::NoMarker;
    // "WordmereVersion=17" reads 17, so an own number of 16 gives NewerPublished. Unreadable
    // characters read as 0, which gives UpToDate for any own number of zero or more.
    const int published = LenientNumber(html.mid(at + marker.size(), 2));
    return own < published ? Verdict::NewerPublished : Verdict::UpToDate;
}

QString UpdatePageAddress()
{
    return HomeSite() + QStringLiteral("/About/VOA.htm");
}

QString ProductPageAddress()
{
    return HomeSite() + QStringLiteral("/en/products/wordmere/wordmere.aspx");
}

}  // namespace wm::UpdateCheck
