#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

class QWidget;

namespace wm {

// When the web engine may start. Starting it (its profile, its processes and
// the first page) takes longer than making every window of the program, so
// the program holds it back until its first window has been drawn. Views
// made meanwhile keep what they are asked to do and do it, in the order
// they first asked, once the engine is let go.
//
// Nothing holds it unless a program asks: views then make their pages when
// first used.

// Holds the start back until ReleaseWebEngine. Holding twice needs one
// release.
void HoldWebEngine();
// Lets the engine start: the steps waiting for it run now, in order.
void ReleaseWebEngine();
bool WebEngineHeld();

// Runs `step` at once when the engine is not held, else at the release
// (dropped if `context` is gone by then).
void WhenWebEngineFree(QObject* context, std::function<void()> step);

// Releases the engine right after `window` has been drawn for the first
// time (after the paint has reached the screen), or when it goes away
// undrawn; without a window, as soon as the event loop runs. Should the
// window never be drawn, the engine is released after `fallbackMs` all the
// same.
void ReleaseWebEngineAfterFirstPaint(QWidget* window, int fallbackMs = 3000);

// The pages' colour scheme (what their prefers-color-scheme matches) is
// Chromium's preferred colour scheme, a setting the engine reads from its
// command line when it starts. WithPagesColourScheme gives the command line
// `flags` with that setting for a dark or light scheme, merged into a
// --blink-settings switch the flags have already (the last such switch
// counts); a preferred scheme the flags name already is kept.
QByteArray WithPagesColourScheme(const QByteArray& flags, bool dark);
// Puts it into QTWEBENGINE_CHROMIUM_FLAGS; to take effect, before the web
// engine starts (the first web profile).
void SetPagesColourScheme(bool dark);

}  // namespace wm
