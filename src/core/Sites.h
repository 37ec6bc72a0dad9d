#pragma once

#include <QString>

namespace wm {

// Base addresses, fixed when the program is built.
QString HomeSite();
QString BabylonSite();
QString CatalogSite();

}  // namespace wm
