#pragma once

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

// Records what reaches a PulseAudio source (a sink's monitor) until
// StopAndMeasure, which gives the recording's RMS level in dB (-1000 for
// pure silence).
class MonitorRecording {
public:
    explicit MonitorRecording(const QString& source = QStringLiteral("nullsink.monitor"))
    {
        path_ = dir_.filePath(QStringLiteral("monitor.wav"));
        pacat_.start(QStringLiteral("pacat"),
                     {"--record", "--latency-msec=20", "--device=" + source, "--file-format=wav", path_});
        pacat_.waitForStarted();
        // Recording: the file has grown past its 44-byte wave header.
        wmtest::WaitFor([this] { return QFileInfo(path_).size() > 44; }, std::chrono::milliseconds(3000));
    }
    ~MonitorRecording()
    {
        if (pacat_.state() != QProcess::NotRunning) {
            pacat_.kill();
            pacat_.waitForFinished(5000);
        }
    }
    double StopAndMeasure()
    {
        ::kill(pid_t(pacat_.processId()), SIGINT);
        pacat_.waitForFinished(5000);
        QProcess sox;
        sox.start(QStringLiteral("sox"), {path_, "-n", "stats"});
        sox.waitForFinished(10000);
        const QString stats = QString::fromUtf8(sox.readAllStandardError());
        const auto match = QRegularExpression(QStringLiteral("RMS lev dB\\s+(-?[\\d.]+|-inf)")).match(stats);
        EXPECT_TRUE(match.hasMatch()) << stats.toStdString();
        return match.captured(1) == QLatin1String("-inf") ? -1000 : match.captured(1).toDouble();
    }

private:
    QTemporaryDir dir_;
    QString path_;
    QProcess pacat_;
};
