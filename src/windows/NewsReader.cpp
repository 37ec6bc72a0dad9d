#include "windows/NewsReader.h"

#include "core/Sites.h"

namespace wm {

QString NewsReader::Caption()
{
    return QStringLiteral("News Reader (Try online version with FIREFOX for better performance)");
}

QString NewsReader::Address()
{
    return HomeSite() + QStringLiteral("/en/RSS-reader/default.aspx");
}

NewsReader::NewsReader(QWidget* parent) : OnlineToolWindow(Caption(), Address(), true, parent) {}

}  // namespace wm
