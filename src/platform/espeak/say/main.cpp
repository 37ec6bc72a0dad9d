// wordmere-say: speaks a text on the default audio output, or writes it to a
// wave file, with the program's speech engine.
#include "core/ProgramInfo.h"
#include "platform/espeak/EspeakEngine.h"
#include "platform/espeak/EspeakVoices.h"
#include "speech/SaftFormats.h"
#include "speech/SpeechError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <unistd.h>

namespace {

// Every error path returns 2, and main passes that value on as the exit status.
int Fail(const QString& message)
{
    QTextStream(stderr) << "wordmere-say: " << message << Qt::endl;
    return 2;
}

int Run(QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Speaks a text, or writes it to a wave file."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption listVoices(QStringLiteral("list-voices"), QStringLiteral("Prints the voices, one a line."));
    const QCommandLineOption listFormats(QStringLiteral("list-formats"), QStringLiteral("Prints the audio formats."));
    const QCommandLineOption voice(QStringLiteral("voice"), QStringLiteral("The voice, by name or language."),
                                   QStringLiteral("NAME"));
    const QCommandLineOption rate(QStringLiteral("rate"), QStringLiteral("Rate from -10 to 10 (0)."), QStringLiteral("N"),
                                  QStringLiteral("0"));
    const QCommandLineOption volume(QStringLiteral("volume"), QStringLiteral("Volume from 0 to 100 (100)."),
                                    QStringLiteral("N"), QStringLiteral("100"));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("Audio format (SAFT22kHz16BitMono)."),
                                    QStringLiteral("SAFT..."), QStringLiteral("SAFT22kHz16BitMono"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Writes a wave file instead of playing."),
                                 QStringLiteral("FILE.wav"));
    const QCommandLineOption events(QStringLiteral("events"), QStringLiteral("Prints \"Word POS LEN\" for each word."));
    parser.addOptions({listVoices, listFormats, voice, rate, volume, format, out, events});
    parser.addPositionalArgument(QStringLiteral("text"), QStringLiteral("The text; standard input when absent."));
    // process handles --help, --version and unknown options itself and ends the program there.
    parser.process(app);

    QTextStream output(stdout);
    // The formats are listed before an engine is made, because listing them needs none.
    if (parser.isSet(listFormats)) {
        for (const wm::SaftFormat& f : wm::SaftFormats()) {
            output << f.name << '\n';
        }
        return 0;
    }
    wm::EspeakEngine engine;
    if (parser.isSet(listVoices)) {
        for (const QString& name : engine.GetVoices()) {
            output << name << '\n';
        }
        return 0;
    }
    if (parser.isSet(voice)) {
        // The value is tried as a voice name first and then as a language, so a value that names
        // no voice can still pick a voice for that language.
        int index = wm::FindVoiceByName(parser.value(voice));
        if (index < 0) {
            index = wm::FindVoiceByLanguage(parser.value(voice));
        }
        if (index < 0) {
            return Fail(QStringLiteral("no voice \"%1\" (see --list-voices)").arg(parser.value(voice)));
        }
        engine.SetVoice(index);
    }
    bool ok = false;
    // toInt sets ok to false for text that is not a whole number, such as "1.5", and that case
    // fails the same way as a value out of range.
    const int rateValue = parser.value(rate).toInt(&ok);
    if (!ok || rateValue < -10 || rateValue > 10) {
        return Fail(QStringLiteral("the rate must be a whole number from -10 to 10"));
    }
    engine.SetRate(rateValue);
    const int volumeValue = parser.value(volume).toInt(&ok);
    if (!ok || volumeValue < 0 || volumeValue > 100) {
        return Fail(QStringLiteral("the volume must be a whole number from 0 to 100"));
    }
    engine.SetVolume(volumeValue);
    const wm::SaftFormat* saft = wm::SaftFormatByName(parser.value(format));
    if (!saft) {
        return Fail(QStringLiteral("unknown format \"%1\" (see --list-formats)").arg(parser.value(format)));
    }

    // Several positional words are joined with single spaces; with none, all of standard input is
    // read up to its end and decoded as UTF-8.
    QString text = parser.positionalArguments().join(u' ');
    if (parser.positionalArguments().isEmpty()) {
        const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        text = QString::fromStdString(input);
    }

    bool ended = false;
    // EndStream may already fire inside a synchronous Speak, before the event loop runs, and a
    // quit called then has no effect on a later exec; the flag lets the code skip exec in that
    // case.
    QObject::connect(&engine, &wm::SpeechEngine::EndStream, &app, [&] {
        ended = true;
        app.quit();
    });
    if (parser.isSet(events)) {
        // Qt::endl flushes after each line, so every word event is printed as soon as it arrives.
        QObject::connect(&engine, &wm::SpeechEngine::Word, &app,
                         [&](int pos, int length) { output << "Word " << pos << ' ' << length << Qt::endl; });
    }
    if (parser.isSet(out)) {
        // With --out the speech is rendered into the file during Speak, which runs without
        // kSpeakAsync, and the file is closed as soon as Speak returns.
        engine.OpenWaveFile(parser.value(out), saft->number);
        engine.Speak(text, wm::kSpeakIsXml);
        engine.CloseWaveFile();
    } else {
        // The check runs before any speaking, so an error is reported and nothing waits on the
        // event loop when no output exists.
        if (engine.GetAudioOutputs().isEmpty()) {
            return Fail(QStringLiteral("there is no audio output (is a sound server running?)"));
        }
        engine.SetOutputFormat(saft->number);
        // With kSpeakAsync, Speak returns at once and the event loop below runs until EndStream
        // quits it.
        engine.Speak(text, wm::kSpeakAsync | wm::kSpeakIsXml);
    }
    if (!ended) {
        app.exec();
    }
    engine.ReleaseAudio();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The application object lives in an inner scope, so it is destroyed before the streams are
    // flushed and the process exits.
    int result = 0;
    {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationVersion(wm::ProgramVersion());
        try {
            result = Run(app);
        } catch (const wm::SpeechError& error) {
            result = Fail(error.description);
        }
    }
    // The audio library may abort while static objects are torn down.
    std::fflush(stdout);
    std::fflush(stderr);
    // _exit skips static destructors and does not flush stdio, which is why both streams are
    // flushed just before.
    _exit(result);
}
