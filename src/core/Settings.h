#pragma once

#include <QString>

// The program's settings: dicini.ini in the settings folder (beside the
// programs while their folder is writable, else the user's configuration
// folder: core/SettingsFolder.h), shared by both programs and read or written
// anew at every call.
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

// Failures (a settings folder that cannot be made, a locked file) lose the
// value without a report.
void WriteIni(const QString& section, const QString& key, const QString& value);

// The two settings files of the settings folder.
QString SettingsFilePath();        // SettingsFolder() + "dicini.ini"
QString SpeechSettingsFilePath();  // SettingsFolder() + "TTS.ini"

// Stores one value in one of the settings files, making the settings folder
// first when it is missing. Returns whether the value was stored.
bool WriteSettingsFile(const QString& path, const QString& section, const QString& key, const QString& value);

// The leading number of a settings text, rounded half to even; 0 when the
// text does not begin with a number ("12abc" is 12, "x" is 0).
long long LeadingNumber(const QString& text);

}  // namespace wm
