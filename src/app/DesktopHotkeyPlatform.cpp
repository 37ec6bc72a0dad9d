#include "app/DesktopHotkeyPlatform.h"

#include "app/ClipboardChoice.h"
#include "app/SettingsFileWatch.h"
#include "app/SparePickMenu.h"

#include "core/AppShell.h"
#include "core/CloseProgram.h"
#include "core/Settings.h"
#include "core/SysTray.h"
#include "core/TextHelpers.h"
#include "core/WebView.h"
#include "dictionary/Form1.h"
#include "dictionary/lookup.h"
#include "platform/session/SessionProbe.h"
#include "platform/x11/X11Windows.h"
#include "windows/Translator.h"
#include "windows/tts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

namespace wm {

DesktopHotkeyPlatform::DesktopHotkeyPlatform(AppShell& shell, Form1& form1)
    : shell_(shell), form1_(form1), spare_(std::make_unique<SparePickMenu>(PickMenuProgram(), AppFolder()))
{
    // The spare is started once the program's own start is over.
    QTimer::singleShot(kSpareDelay, spare_.get(), &SparePickMenu::Prepare);
    const session::SessionReport& session = session::StartupSession();
    clipboard_ = ChooseClipboardReader(session, &form1_);
    x11Clipboard_ = std::make_unique<X11ClipboardReader>(&form1_);
    // Once per start: where Ctrl+C+C cannot be seen, the tray says what to do.
    const QString notice = session::KeysUnseenNotice(session);
    if (!notice.isEmpty()) {
        QTimer::singleShot(kNoticeDelay, spare_.get(), [notice] {
            if (QSystemTrayIcon* icon = SysTray::instance().icon())
                icon->showMessage(QStringLiteral("Wordmere"), notice, QSystemTrayIcon::Information);
        });
    }
}

DesktopHotkeyPlatform::~DesktopHotkeyPlatform() = default;

void DesktopHotkeyPlatform::WatchChannel(std::function<void()> changed)
{
    channelWatch_ = std::make_unique<SettingsFileWatch>(SettingsFilePath());
    QObject::connect(channelWatch_.get(), &SettingsFileWatch::changed, channelWatch_.get(), std::move(changed));
}

QString DesktopHotkeyPlatform::PickMenuProgram()
{
    return AppFolder() + QStringLiteral("pickpad");
}

QString DesktopHotkeyPlatform::ClipboardText()
{
    const QString text = clipboard_->Text();
    // Data control fails when the compositor withdrew it: the X11 clipboard
    // still answers while an X11 window has the focus.
    if (text.isEmpty() && clipboard_->Name() != x11Clipboard_->Name())
        return x11Clipboard_->Text();
    return text;
}

void DesktopHotkeyPlatform::ClosePickMenu()
{
    // Only our own pick menu is ended by force; another program's window of
    // that title is just asked to close.
    x11::X11DesktopWindows desktop;
    CloseProgram(desktop, PickMenuCaption(), PickMenuProgram());
}

bool DesktopHotkeyPlatform::StartPickMenu()
{
    // The pick menu shows itself without taking the focus.
    qint64 pid = 0;
    if (spare_->Wake(&pid)) {
        RememberStartedProcess(pid);
        return true;
    }
    if (!QProcess::startDetached(PickMenuProgram(), {}, AppFolder(), &pid))
        return false;
    RememberStartedProcess(pid);
    return true;
}

void DesktopHotkeyPlatform::ProcessEvents()
{
    QCoreApplication::processEvents();
}

QSize DesktopHotkeyPlatform::ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void DesktopHotkeyPlatform::ShowLookup()
{
    shell_.ShowWindow(WindowName::lookup);
}

void DesktopHotkeyPlatform::LookUp(const QString& text)
{
    auto* popup = qobject_cast<lookup*>(shell_.Window(WindowName::lookup));
    if (!popup)
        return;
    popup->show();
    QCoreApplication::processEvents();
    popup->WebBrowser1()->SetElementValue(QStringLiteral("txtSearch"), text);
    popup->WebBrowser1()->Navigate(QStringLiteral("javascript:lookup();void(0);"));
}

void DesktopHotkeyPlatform::Translate(const QString& text)
{
    form1_.hide();
    if (auto* translator = qobject_cast<wm::Translator*>(shell_.Window(WindowName::Translator)))
        translator->Translate(text);
}

void DesktopHotkeyPlatform::Speak(const QString& text)
{
    form1_.hide();
    if (auto* speech = qobject_cast<wm::tts*>(shell_.Window(WindowName::tts)))
        speech->speak(text);
}

void DesktopHotkeyPlatform::HideStartMenu()
{
    if (QWidget* menu = shell_.Window(WindowName::frmmain))
        menu->hide();
}

void DesktopHotkeyPlatform::ReportPickMenuUnavailable()
{
    if (QSystemTrayIcon* icon = SysTray::instance().icon())
        icon->showMessage(
            QStringLiteral("Wordmere"),
            QStringLiteral("The pick menu could not be started (%1 is missing or not executable).").arg(PickMenuProgram()),
            QSystemTrayIcon::Warning);
}

}  // namespace wm
