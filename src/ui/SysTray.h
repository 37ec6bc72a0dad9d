#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;
class QWidget;

namespace wm {

// Mouse messages of the tray icon, as the windows decode them.
enum TrayMessage : int {
    kTrayMouseMove = 512,
    kTrayLeftDown = 513,
    kTrayLeftUp = 514,
    kTrayLeftDoubleClick = 515,
    kTrayRightDown = 516,
    kTrayRightUp = 517,
    kTrayMiddleDown = 519,
    kTrayMiddleUp = 520,
};

// The program's one tray icon. Clicks arrive through `trayMessage` as the
// messages above: a left click as kTrayLeftDown, a context request as
// kTrayRightUp, a double click as kTrayLeftDoubleClick, a middle click as
// kTrayMiddleDown.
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
