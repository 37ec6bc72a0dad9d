/*
 * Keeps one process-wide tray icon, made on the first AddTrayIcon with that window as its Qt
 * parent. Later calls only update its icon and tip. Activation reasons are turned into trayMessage
 * codes, and any other reason is dropped. If the parent window destroys the icon, the destroyed
 * handler clears the pointer and the shown flag, so the next AddTrayIcon makes a new icon.
 */
#include "ui/SysTray.h"

#include <QSystemTrayIcon>
#include <QWidget>

namespace wm {

SysTray& SysTray::instance()
{
    static SysTray tray;
    return tray;
}

void SysTray::AddTrayIcon(QWidget* window, const QIcon& icon, const QString& tip)
{
    if (!icon_) {
        icon_ = new QSystemTrayIcon(window);
        connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            switch (reason) {
            case QSystemTrayIcon::Trigger:
                emit trayMessage(TrayLeftDown);
                break;
            case QSystemTrayIcon::Context:
                emit trayMessage(TrayRightUp);
                break;
            case QSystemTrayIcon::DoubleClick:
                emit trayMessage(TrayLeftDoubleClick);
                break;
            case QSystemTrayIcon::MiddleClick:
                emit trayMessage(TrayMiddleDown);
                break;
            default:
                break;
            }
        });
        connect(icon_, &QObject::destroyed, this, [this] {
            icon_ = nullptr;
            shown_ = false;
        });
    }
    icon_->setIcon(icon);
    icon_->setToolTip(CutTip(tip));
    icon_->show();
    shown_ = true;
}

void SysTray::RemoveTrayIcon()
{
    if (icon_) {
        icon_->hide();
        // Deleting the icon fires destroyed, whose handler also clears the pointer and the flag.
        delete icon_;
        icon_ = nullptr;
    }
    shown_ = false;
}

QString SysTray::tip() const
{
    return icon_ ? icon_->toolTip() : QString();
}

}  // namespace wm
