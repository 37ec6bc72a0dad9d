#pragma once

#include <QString>

// The program's settings: dicini.ini in the program folder, shared by both
// programs and read or written anew at every call.
namespace wm {

// The folder of the running program, ending with exactly one "/".
QString AppFolder();

QString ReadIni(const QString& section, const QString& key, const QString& defaultValue);
QString ReadIni(const QString& section, const QString& key, long long defaultValue);
inline QString ReadIni(const QString& section, const QString& key, int defaultValue)
{
    return ReadIni(section, key, static_cast<long long>(defaultValue));
}
inline QString ReadIni(const QString& section, const QString& key, const char* defaultValue)
{
    return ReadIni(section, key, QString::fromUtf8(defaultValue));
}

// Failures (read-only folder, locked file) lose the value without a report.
void WriteIni(const QString& section, const QString& key, const QString& value);

// The two settings files of the program folder.
QString SettingsFilePath();        // AppFolder() + "dicini.ini"
QString SpeechSettingsFilePath();  // AppFolder() + "TTS.ini"

// The leading number of a settings text, rounded half to even; 0 when the
// text does not begin with a number ("12abc" is 12, "x" is 0).
long long LeadingNumber(const QString& text);

}  // namespace wm
