#include "app/SecondStartPoll.h"

#include "app/Startup.h"
#include "app/WindowRegistry.h"
#include "core/AddressKinds.h"
#include "core/Settings.h"
#include "core/SettingsKeys.h"
#include "ui/Browser.h"
#include "ui/WindowHelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <sys/stat.h>

namespace wm {

namespace {

const auto& kFlag = SettingsKeys::kPrevInstance;
const auto& kAddress = SettingsKeys::kPrevInstanceAddress;
const auto& kGesture = SettingsKeys::kPrevInstanceGesture;

}  // namespace

SecondStartPoll::FileState SecondStartPoll::FileState::Of(const QString& path)
{
    FileState state;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return state;
    state.exists = true;
    state.device = st.st_dev;
    state.inode = st.st_ino;
    state.size = st.st_size;
    state.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    state.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return state;
}

SecondStartPoll::SecondStartPoll(WindowRegistry& windows, QObject* parent, OpenAddress open, Gesture gesture)
    : QObject(parent), windows_(windows),
      open_(open ? std::move(open) : OpenAddress([](const QString& address) { OpenInPageWindow(address); })),
      gesture_(std::move(gesture))
{
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &SecondStartPoll::Tick);
    timer_.start();
}

bool SecondStartPoll::Tick()
{
    // A file just as it was at a tick that found no flag holds none now
    // either: one look at its state instead of reading it.
    const FileState state = FileState::Of(SettingsFilePath());
    if (state.exists && state == unchanged_)
        return false;
    if (!kFlag.Get()) {
        unchanged_ = state;
        return false;
    }
    unchanged_ = FileState();
    kFlag.Set(false);
    // The address was written before the flag, so it is there by now.
    const QString address = kAddress.Get();
    if (!address.isEmpty())
        kAddress.Set(QString());
    const bool gesture = kGesture.Get();
    if (gesture)
        kGesture.Set(false);
    if (gesture && gesture_) {
        gesture_();
    } else if (OpensInPageWindow(address)) {
        open_(address);
    } else {
        if (QWidget* lookup = windows_.Window(WindowName::lookup))
            lookup->show();
        ActivateMyApp(windows_.Window(WindowName::Form1));
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return true;
}

void LeaveSecondStartFlag(const QString& address)
{
    if (!address.isEmpty()) {
        // Kept in the settings file only in its encoded form, so that it is
        // one line of plain text whatever it was given as.
        const QUrl url(address, QUrl::StrictMode);
        const QString stored = OpensInPageWindow(address) ? QString::fromLatin1(url.toEncoded()) : QString();
        kAddress.Set(OpensInPageWindow(stored) ? stored : QString());
    }
    kFlag.Set(true);
}

void LeaveGestureFlag()
{
    kGesture.Set(true);
    kFlag.Set(true);
}

void ForgetGestureFlag()
{
    if (kGesture.Get())
        kGesture.Set(false);
}

QString AddressArgument(const QStringList& arguments)
{
    // The toolkit's own options that take a value in the next argument.
    static const QStringList withValue{
        QStringLiteral("-platform"),        QStringLiteral("-platformpluginpath"),
        QStringLiteral("-platformtheme"),   QStringLiteral("-plugin"),
        QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"),
        QStringLiteral("-qwindowtitle"),    QStringLiteral("-display"),
        QStringLiteral("-geometry"),        QStringLiteral("-style"),
        QStringLiteral("-stylesheet"),      QStringLiteral("-session"),
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(u'-')) {
            QString option = argument;
            if (option.startsWith(QLatin1String("--")))
                option.remove(0, 1);
            if (withValue.contains(option))
                ++i;
            continue;
        }
        return argument;
    }
    return QString();
}

}  // namespace wm
