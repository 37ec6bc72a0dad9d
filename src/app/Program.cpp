#include "app/Program.h"

#include "app/DesktopHotkeyPlatform.h"
#include "app/FeatureWindows.h"
#include "app/SecondStartPoll.h"
#include "app/SettingsFileWatch.h"
#include "app/Shutdown.h"
#include "app/SpeechDictionaries.h"
#include "app/Startup.h"
#include "core/Settings.h"
#include "hotkeys/HotkeyFlow.h"
#include "hotkeys/dx8_keyboard_mouse.h"
#include "platform/evdev/InputChoice.h"
#include "platform/x11/PointerButtons.h"
#include "platform/x11/X11KeymapSource.h"
#include "platform/x11/XInputDevices.h"
#include "speech/MyVoice.h"
#include "ui/DragByLabel.h"
#include "windows/Form1.h"
#include "windows/frmmain.h"
#include "windows/howtouse.h"
#include "windows/lookup.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>

namespace wm {

Program::Program(SpeechEngineFactory speechEngine) : speechEngine_(std::move(speechEngine))
{
    // The desktop's keyboard and mouse: XInput2 in an X11 session; under
    // Wayland the kernel's input devices when they can be read (directly or
    // through the input helper), as the X server sees keys there only while
    // an X window has the focus. The pointer comes from the X11 backend, and
    // the evdev keyboards' keymap from XWayland's keyboard.
    const evdev::InputChoice input =
        evdev::ChooseDesktopInput(&x11::CreateDesktopInputDevices, &x11::CreateKeymapSource, [] { return QCursor::pos(); });
    dx8_keyboard_mouse::SetDesktopDevices(input.factory);
    DragByLabel::SetPointerButtons(&x11::PointerButtons);
    // Speech without a chosen voice reads Turkish with the Turkish voice.
    MyVoice::SetTextDictionaries(InstalledTextDictionaries());
    registerWindows();
}

Program::~Program()
{
    windows_.UnloadAll();
}

void Program::registerWindows()
{
    RegisterFeatureWindows(windows_, *this, speechEngine_);
    windows_.Register(WindowName::Form1, [this]() -> QWidget* {
        auto* form = new Form1(*this, speechEngine_, [this](Form1& self) -> std::unique_ptr<HotkeyPlatform> {
            return std::make_unique<DesktopHotkeyPlatform>(*this, self);
        });
        // Runs from the window's creation; `wordmere --gesture` is the hotkey's second C.
        auto* poll = new SecondStartPoll(windows_, form, {}, [form] { form->hotkeys()->SecondCopy(); });
        // A second start is answered as soon as it has written its flag.
        auto* watch = new SettingsFileWatch(SettingsFilePath(), poll);
        QObject::connect(watch, &SettingsFileWatch::changed, poll, &SecondStartPoll::Tick);
        QObject::connect(form, &Form1::unloading, form,
                         [this, form] { Shutdown(windows_, [form] { form->dx8_keyboard_mouse1()->SetEnabled(false); }); });
        return form;
    });
    windows_.Register(WindowName::lookup, [this] { return new lookup(*this); });
    windows_.Register(WindowName::frmmain, [this] { return new frmmain(*this); });
    windows_.Register(WindowName::howtouse, [this]() -> QWidget* {
        auto* help = new howtouse(*this);
        // Closed before the main windows exist (the first-run help): nothing is left.
        QObject::connect(help, &howtouse::unloaded, help, [this] {
            if (!windows_.IsLoaded(WindowName::Form1))
                QCoreApplication::exit(0);
        });
        return help;
    });
}

Form1* Program::form1() const
{
    return windows_.IsLoaded(WindowName::Form1)
               ? static_cast<Form1*>(const_cast<WindowRegistry&>(windows_).Window(WindowName::Form1))
               : nullptr;
}

QWidget* Program::Window(const QString& name)
{
    return windows_.Window(name);
}

void Program::ShowWindow(const QString& name)
{
    if (QWidget* window = windows_.Window(name)) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void Program::ShowHelp(HelpOrder order)
{
    if (auto* help = qobject_cast<howtouse*>(windows_.Window(WindowName::howtouse))) {
        if (order == HelpOrder::DisableThenShow)
            help->DisableContinue();
        help->show();
        if (order == HelpOrder::ShowThenDisable)
            help->DisableContinue();
    }
}

void Program::ShowResult(const QString& address)
{
    if (auto* form = qobject_cast<Form1*>(windows_.Window(WindowName::Form1)))
        form->ShowResult(address);
}

void Program::PopupMainMenu(const QPoint& at)
{
    if (Form1* form = form1())
        form->mnmenu()->popup(at);
}

bool Program::IsCTRLPressed() const
{
    const Form1* form = form1();
    const HotkeyFlow* flow = form ? form->hotkeys() : nullptr;
    return flow && flow->isCTRLpressed();
}

void Program::LoadMainWindows()
{
    wm::LoadMainWindows(windows_);
}

void Program::Exit()
{
    if (Form1* form = form1())
        form->close();  // unloading the main window ends the program
    else
        QCoreApplication::exit(0);
}

}  // namespace wm
