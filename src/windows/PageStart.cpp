/*
 * Holds back a page window's slow first step by kPageStartDelayMs on a one-shot timer. Meanwhile
 * the view opens about:blank at once.
 */
#include "windows/PageStart.h"

#include "ui/WebView.h"

#include <QTimer>

namespace wm {

void StartAfterDelay(QTimer& timer, QObject* context, std::function<void()> step)
{
    timer.setSingleShot(true);
    timer.setInterval(kPageStartDelayMs);
    // Each call adds another connection to the timer, so every step connected to it runs on each
    // timeout.
    QObject::connect(&timer, &QTimer::timeout, context, std::move(step));
    timer.start();
}

void OpenPageAfterBlank(WebView* view, QTimer& timer, std::function<QString()> address)
{
    view->setRegisterAsBrowser(true);
    view->Navigate(QStringLiteral("about:blank"));
    view->setSilent(true);
    StartAfterDelay(timer, view, [view, address = std::move(address)] { view->Navigate(address()); });
}

}  // namespace wm
