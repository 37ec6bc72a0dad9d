#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace wm {

struct EspeakVoice {
    QString description;    // "English (Great Britain)"
    QByteArray identifier;  // "gmw/en"
    QString language;       // "en-gb" style, lower case
};

// Starts espeak-ng once for the process; false when it cannot be started.
bool StartEspeak();
constexpr int kEspeakSampleRate = 22050;

// Every espeak-ng voice, English first and then by description; the same
// order at every call.
const QList<EspeakVoice>& EspeakVoiceList();

// The voice whose description is `name` (exact), or -1.
int FindVoiceByName(const QString& name);
// The first voice of a language: a code ("tr", "en-US") or a hexadecimal
// Windows language number ("41F", "409"); -1 when none speaks it.
int FindVoiceByLanguage(const QString& language);

}  // namespace wm
