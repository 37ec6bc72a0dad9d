#pragma once

#include <QString>

#include <functional>

class QObject;
class QTimer;

namespace wm {

class WebView;

// How long a page window waits, once made, before its slow first step
// (loading its page, starting the speech engine), so the window shows first.
constexpr int kPageStartDelayMs = 500;

// Runs `step` once, kPageStartDelayMs from now, on `timer` (the window's
// own, so the window can stop it). `context` ends the connection with it.
void StartAfterDelay(QTimer& timer, QObject* context, std::function<void()> step);

// A page window's start: `view` opens about:blank as a quiet browser of its
// own, then after the delay the page `address` names at that moment.
void OpenPageAfterBlank(WebView* view, QTimer& timer, std::function<QString()> address);

}  // namespace wm
