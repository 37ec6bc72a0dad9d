#pragma once

#include <QByteArray>
#include <QColor>

#include <optional>

namespace wm {

// Light or dark: the colour scheme the program's windows and pages are
// shown in, following the desktop's.
enum class ColourScheme { Light, Dark };

// The scheme named by the override WORDMERE_COLOR_SCHEME ("dark" or
// "light", in any letter case); nothing for an empty or other text.
std::optional<ColourScheme> ColourSchemeOverride(const QByteArray& text);

// Which scheme to use: the override when there is one; else the settings
// portal's colour-scheme preference (1 dark, 2 light); else, when the portal
// states none (0, or a value it does not define) or does not answer, dark
// exactly when the palette's window colour is dark.
ColourScheme DecideColourScheme(std::optional<ColourScheme> override, std::optional<quint32> portal,
                                const QColor& paletteWindow);

// The desktop's scheme now: WORDMERE_COLOR_SCHEME, then the settings portal
// on the session bus, then the application's palette. Needs the application
// object.
ColourScheme DesktopColourScheme();

// Shows the windows and the pages in `scheme`: the windows' designed colours
// and the application's palette (unless the desktop's palette is dark
// already) in their dark variants, and the pages told to prefer that scheme.
// Called once at start, before the first web view is made (the web engine
// takes the pages' scheme when it starts).
void ApplyColourScheme(ColourScheme scheme);

}  // namespace wm
