/*
 * Builds the shell command that lets the input helper read keyboards: package reconfiguration for
 * the installed path, group and setgid bits for any other path.
 */
#include "platform/session/HelperCommand.h"

#include <QDir>

namespace wm::session {

QString HelperEnableCommand(const QString& helper)
{
    // cleanPath lets a spelling such as "/usr/lib//wordmere/./wordmere-input-helper" still count
    // as the packaged copy.
    if (QDir::cleanPath(helper) == QLatin1String("/usr/lib/wordmere/wordmere-input-helper"))
        return QStringLiteral("sudo dpkg-reconfigure wordmere");
    return QStringLiteral("sudo chgrp input %1 && sudo chmod g+s %1").arg(helper);
}

}  // namespace wm::session
