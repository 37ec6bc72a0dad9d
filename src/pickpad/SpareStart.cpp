/*
 * Keeps a prepared pick menu waiting until the main program asks for it. The constructor puts the
 * Balloon on standby, prints "ready" and watches standard input. readInput collects bytes until a
 * "show" line appears, then loads and shows the menu and emits shown; end of input quits the
 * program.
 */
#include "pickpad/SpareStart.h"

#include "pickpad/Balloon.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace wm {

SpareStart::SpareStart(Balloon& balloon, int input, QObject* parent)
    : QObject(parent), balloon_(balloon), input_(input), notifier_(input, QSocketNotifier::Read)
{
    balloon_.Standby();
    connect(&notifier_, &QSocketNotifier::activated, this, &SpareStart::readInput);
    // Flushed at once: a piped standard output is fully buffered and the line would otherwise
    // wait.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

void SpareStart::readInput()
{
    char buf[64];
    const ssize_t n = ::read(input_, buf, sizeof buf);
    // Interrupted or empty reads are left for the notifier's next signal.
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        // Nobody will ever ask for this menu.
        notifier_.setEnabled(false);
        QCoreApplication::quit();
        return;
    }
    // Bytes are kept across reads because "show\n" may arrive split.
    pending_.append(buf, n);
    if (!pending_.contains("show\n"))
        return;
    // Later input is ignored once shown.
    notifier_.setEnabled(false);
    balloon_.Load();
    balloon_.show();
    emit shown();
}

}  // namespace wm
