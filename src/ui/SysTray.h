#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;
class QWidget;

namespace wm {

// Mouse messages of the tray icon, as the windows decode them.
enum TrayMessage : int {
    TrayMouseMove = 512,
    TrayLeftDown = 513,
    TrayLeftUp = 514,
    TrayLeftDoubleClick = 515,
    TrayRightDown = 516,
    TrayRightUp = 517,
    TrayMiddleDown = 519,
    TrayMiddleUp = 520,
};

// The program's one tray icon. Clicks arrive through `trayMessage` as the
// messages above: a left click as TrayLeftDown, a context request as
// TrayRightUp, a double click as TrayLeftDoubleClick, a middle click as
// TrayMiddleDown.
class SysTray : public QObject {
    Q_OBJECT
public:
    static SysTray& instance();

    static constexpr int kMaxTipLength = 63;
    static QString CutTip(const QString& tip) { return tip.left(kMaxTipLength); }

    void AddTrayIcon(QWidget* window, const QIcon& icon, const QString& tip);
    void RemoveTrayIcon();
    bool shown() const { return shown_; }
    QString tip() const;
    QSystemTrayIcon* icon() const { return icon_; }

signals:
    void trayMessage(int message);

private:
    SysTray() = default;
    QSystemTrayIcon* icon_ = nullptr;
    bool shown_ = false;
};

inline void AddTrayIcon(QWidget* window, const QIcon& icon, const QString& tip)
{
    SysTray::instance().AddTrayIcon(window, icon, tip);
}
inline void RemoveTrayIcon()
{
    SysTray::instance().RemoveTrayIcon();
}

}  // namespace wm
