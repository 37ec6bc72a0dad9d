/*
 * Returns the three base addresses compiled in from the build configuration's macros.
 */
#include "core/Sites.h"

#include "core/BuildConfig.h"

namespace wm {

QString HomeSite()
{
    return QStringLiteral(WORDMERE_HOME_SITE);
}
QString BabylonSite()
{
    return QStringLiteral(WORDMERE_BABYLON_SITE);
}
QString CatalogSite()
{
    return QStringLiteral(WORDMERE_CATALOG_SITE);
}

}  // namespace wm
