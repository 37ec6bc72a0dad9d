#include "speech/MyVoice.h"

#include "speech/SpeechError.h"
#include "speech/SplitText.h"

#include <QComboBox>

namespace wm {

void MyVoice::Speak2WaveFile(const QString& Flename, const QString& txt, bool append)
{
    Q_UNUSED(append);
    LoadSpeechSettings();
    followTextLanguage(txt);
    WaveLines = SplitText(txt, QStringLiteral("\r\n"));
    WaveLineIndex = 0;
    exportFailed_ = false;
    try {
        const int index = formatCB_->currentIndex();
        const int number = index >= 0 ? formatCB_->itemData(index).toInt() : 0;
        engine().OpenWaveFile(Flename, number);
    } catch (const SpeechError&) {
        // Nothing to render into: the first tick ends the export.
        exportFailed_ = true;
        WaveLineIndex = int(WaveLines.size());
    }
    exportTimer_.start();
}

void MyVoice::Speak2WaveFileCancel()
{
    WaveLineIndex = int(WaveLines.size());
}

void MyVoice::exportTick()
{
    WritetoFileContinue = true;
    const int n = int(WaveLines.size());
    if (WaveLineIndex >= n) {
        exportTimer_.stop();
        try {
            engine().CloseWaveFile();
        } catch (const SpeechError&) {
            exportFailed_ = true;
        }
        // Speech goes to the chosen device again (none: nothing to select).
        applyStoredAudioOutput(true);
        emit WavetoFileComplate();
        WritetoFileContinue = false;
        return;
    }
    try {
        engine().Speak(WaveLines.at(WaveLineIndex), 0);
    } catch (const SpeechError&) {
        exportFailed_ = true;
    }
    emit WavetoFileDuration(short(double(WaveLineIndex + 1) / n * 100));
    if (WritetoFileCancel) {
        WaveLineIndex = n;
    }
    ++WaveLineIndex;
}

}  // namespace wm
