// Test helper: hammers the settings file of its own program folder.
//   wordmere-test-ini-writer write PREFIX COUNT   writes PREFIX0..PREFIXn-1 = i
//   wordmere-test-ini-writer report PREFIX COUNT  the same, printing i once its write has returned
//   wordmere-test-ini-writer read KEY MILLISECONDS  reads KEY until the time is up;
//                                                   exits 3 if it ever reads as missing
#include "core/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    const QString section = QStringLiteral("BalloonMessage");
    if (args[1] == QLatin1String("write")) {
        const int count = args[3].toInt();
        for (int i = 0; i < count; ++i)
            wm::WriteIni(section, args[2] + QString::number(i), QString::number(i));
        return 0;
    }
    if (args[1] == QLatin1String("report")) {
        const int count = args[3].toInt();
        for (int i = 0; i < count; ++i) {
            wm::WriteIni(section, args[2] + QString::number(i), QString::number(i));
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
        return 0;
    }
    if (args[1] == QLatin1String("read")) {
        QElapsedTimer clock;
        clock.start();
        long reads = 0;
        while (clock.elapsed() < args[3].toInt()) {
            ++reads;
            if (wm::ReadIni(section, args[2], QStringLiteral("MISSING")) == QLatin1String("MISSING")) {
                std::fprintf(stderr, "key missing at read %ld\n", reads);
                return 3;
            }
        }
        return 0;
    }
    return 2;
}
