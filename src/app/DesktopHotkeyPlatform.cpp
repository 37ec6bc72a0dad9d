#include "app/DesktopHotkeyPlatform.h"

#include "app/AddPickedWord.h"
#include "app/ClipboardChoice.h"
#include "app/Notifier.h"
#include "app/SettingsFileWatch.h"
#include "app/SparePickMenu.h"

#include "core/CloseProgram.h"
#include "core/Settings.h"
#include "hotkeys/HotkeyFlow.h"
#include "platform/dbus/GlobalShortcutsPortal.h"
#include "platform/session/SessionProbe.h"
#include "platform/x11/X11Windows.h"
#include "ui/AppShell.h"
#include "ui/TextHelpers.h"
#include "ui/WebView.h"
#include "windows/Form1.h"
#include "windows/Translator.h"
#include "windows/lookup.h"
#include "windows/tts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTextStream>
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
    // Once per start: where Ctrl+C+C cannot be seen, the user is told what
    // to do, after the desktop portal's answer where one may give a shortcut.
    if (session::KeysUnseenNotice(session).isEmpty())
        return;
    QTimer::singleShot(kNoticeDelay, spare_.get(), [this] {
        noticeDue_ = true;
        tellKeysUnseen();
    });
    if (session.desktopPortal)
        askPortalForShortcut();
}

void DesktopHotkeyPlatform::askPortalForShortcut()
{
    portalPending_ = true;
    portal_ = std::make_unique<dbus::GlobalShortcutsPortal>(QDBusConnection::sessionBus());
    // The shortcut does what `wordmere --gesture` does: the hotkey's second C.
    QObject::connect(portal_.get(), &dbus::GlobalShortcutsPortal::activated, portal_.get(), [this] {
        if (HotkeyFlow* flow = form1_.hotkeys())
            flow->SecondCopy();
    });
    QObject::connect(
        portal_.get(), &dbus::GlobalShortcutsPortal::bound, portal_.get(), [this](const QString& trigger, bool earlier) {
            portalTrigger_ = trigger.isEmpty() ? QStringLiteral("Ctrl+Alt+C") : trigger;
            QTextStream(stderr) << "wordmere: input: the global-shortcuts portal " << (earlier ? "keeps " : "bound ")
                                << portalTrigger_ << " for the copy gesture" << Qt::endl;
            portalPending_ = false;
            tellKeysUnseen();
        });
    QObject::connect(portal_.get(), &dbus::GlobalShortcutsPortal::failed, portal_.get(), [this](const QString& why) {
        QTextStream(stderr) << "wordmere: input: no global shortcut: " << why << Qt::endl;
        portalPending_ = false;
        tellKeysUnseen();
    });
    portal_->Bind(session::kPortalGestureId, session::kPortalGestureDescription, session::kPortalGestureTrigger);
}

void DesktopHotkeyPlatform::tellKeysUnseen()
{
    // Once, when it is time and the portal (if asked) has answered; the
    // user may take a while over the desktop's dialog.
    if (!noticeDue_ || portalPending_ || noticeGiven_)
        return;
    noticeGiven_ = true;
    Notify(QStringLiteral("Wordmere"), session::KeysUnseenNotice(session::StartupSession(), portalTrigger_));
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
    QString text = clipboard_->Text();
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

void DesktopHotkeyPlatform::AddToMyWords(const QString& word, const QString& sentence)
{
    AddPickedWord(word, sentence,
                  [](bool added, const QString& message) { Notify(QStringLiteral("My words"), message, !added); });
}

void DesktopHotkeyPlatform::HideStartMenu()
{
    if (QWidget* menu = shell_.Window(WindowName::frmmain))
        menu->hide();
}

void DesktopHotkeyPlatform::ReportPickMenuUnavailable()
{
    Notify(QStringLiteral("Wordmere"),
           QStringLiteral("The pick menu could not be started (%1 is missing or not executable).").arg(PickMenuProgram()),
           true);
}

}  // namespace wm
