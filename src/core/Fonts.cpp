#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace wm {

QString FontFamilyFor(const QString& designed)
{
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(designed, Qt::CaseInsensitive))
        return designed;
    const QString standIn = designed.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("Liberation Sans")
                                : QStringLiteral("DejaVu Sans");
    return installed.contains(standIn, Qt::CaseInsensitive) ? standIn : QString();
}

QFont DesignFont(const QString& family, double pointSize, bool bold)
{
    QFont font;
    const QString chosen = FontFamilyFor(family);
    if (!chosen.isEmpty())
        font.setFamily(chosen);
    // DejaVu Sans runs wider than the faces it stands in for: a slightly
    // smaller size keeps the designed layouts' texts within their places.
    const bool widerStandIn = chosen == QLatin1String("DejaVu Sans") &&
                              family.compare(chosen, Qt::CaseInsensitive) != 0;
    font.setPointSizeF(widerStandIn ? pointSize * 0.85 : pointSize);
    font.setBold(bold);
    return font;
}

}  // namespace wm
