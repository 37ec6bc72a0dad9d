#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

namespace wmtest {

// The folder the built programs (wordmere, pickpad, helpers) live in.
QString ProgramDir();
QString ProgramPath(const QString& name);

// Runs the event loop until `condition` holds or `timeout` passes; returns
// whether it held.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

// Runs the event loop for `time`.
void Pump(std::chrono::milliseconds time);

// A deliberate fixed pause with the event loop running, for where a time is
// what is meant: proving that nothing happens during it, or giving the
// desktop (window manager, double-click period) time no state tells of.
// `why` says which, at the call.
void Pause(std::chrono::milliseconds time, const char* why);

// A port on 127.0.0.1 that nothing listens on (bound once, then let go), or
// 0 if none could be had.
int ClosedLocalPort();

// A wave file (8 kHz, 16-bit mono) of a square tone lasting `ms`: speech
// that plays for a known time.
QByteArray ToneWave(int ms);

// A page without its nonce, which is new in every answer: pages made twice
// compare equal.
QString WithoutNonce(QString html);

// Removes the settings files of this test program's own folder.
void ClearProgramSettings();

// A temporary program folder holding copies of the named programs, so that
// they run with settings of their own.
class ProgramFolder {
public:
    explicit ProgramFolder(const QStringList& programs);
    QString path() const { return dir_.path(); }
    QString program(const QString& name) const { return dir_.path() + u'/' + name; }
    QString settingsFile() const { return dir_.path() + QStringLiteral("/dicini.ini"); }

private:
    QTemporaryDir dir_;
};

}  // namespace wmtest

#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
