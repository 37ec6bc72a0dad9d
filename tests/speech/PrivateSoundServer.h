#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>

#include <sys/prctl.h>

// A PulseAudio server of the test's own with one null sink "nullsink"
// ("NullSink", the default), on a socket whose address is known before the
// server runs: Aim() points this program (and the programs it starts) at it,
// Start() and Kill() start and end the server, as often as needed. It keeps
// its runtime, state and config folders to itself, like
// scripts/start-test-audio.sh.
class PrivateSoundServer {
public:
    PrivateSoundServer()
    {
        QDir(dir_.path()).mkpath(QStringLiteral("runtime"));
        QDir(dir_.path()).mkpath(QStringLiteral("home"));
        QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(QStringLiteral("test.pa"),
              QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                             "load-module module-null-sink sink_name=nullsink norewinds=1 "
                             "sink_properties=device.description=NullSink\n"
                             "set-default-sink nullsink\n")
                  .arg(Socket()));
        write(QStringLiteral("client.conf"), QStringLiteral("autospawn = no\n"));
    }
    ~PrivateSoundServer() { Kill(); }

    QString Socket() const { return dir_.filePath(QStringLiteral("native")); }

    // Sound clients of this program look for the server here, and never
    // start one of their own.
    void Aim() const
    {
        qputenv("PULSE_SERVER", ("unix:" + Socket()).toUtf8());
        qputenv("PULSE_CLIENTCONFIG", dir_.filePath(QStringLiteral("client.conf")).toUtf8());
    }

    // Starts the server; true once it listens (within ten seconds).
    bool Start()
    {
        QFile::remove(Socket());  // a killed server leaves its socket behind
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("home/.config")));
        env.remove(QStringLiteral("PULSE_SERVER"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // Without a display either: libdbus would otherwise find (or start) the
        // display's own session bus, where the test run's sound server already
        // holds org.PulseAudio1, and this server would refuse to start.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        server_.setProcessEnvironment(env);
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.setStandardErrorFile(QProcess::nullDevice());
        // The server ends with this program, also when it ends abruptly.
        server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        server_.start(QStringLiteral("pulseaudio"), {"--daemonize=no", "-n", "-F", dir_.filePath(QStringLiteral("test.pa")),
                                                     "--exit-idle-time=-1", "--use-pid-file=no", "--disallow-exit=yes",
                                                     "--log-target=file:" + dir_.filePath(QStringLiteral("server.log"))});
        if (!server_.waitForStarted(5000)) {
            return false;
        }
        for (int i = 0; i < 100 && !QFile::exists(Socket()) && server_.state() == QProcess::Running; ++i) {
            server_.waitForFinished(100);
        }
        return QFile::exists(Socket()) && server_.state() == QProcess::Running;
    }

    // Ends the server at once, as a crash or a kill by the user would.
    void Kill()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }

    QString Log() const
    {
        QFile log(dir_.filePath(QStringLiteral("server.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private:
    void write(const QString& name, const QString& text)
    {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text.toUtf8());
        }
    }

    QTemporaryDir dir_;
    QProcess server_;
};
