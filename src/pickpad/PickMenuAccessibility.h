#pragma once

namespace wm {

// Makes the pick menu's parts known to screen readers: the three entries as
// push buttons named by their rows' texts, the home-site address as a link
// and the close picture as the push button "Close", each with a press
// action that does what a click does. The menu itself still never takes the
// focus. Safe to call more than once.
void InstallPickMenuAccessibility();

}  // namespace wm
