#pragma once

class QWidget;

namespace wm {

// Makes the program's own controls speak for themselves to screen readers
// (QAccessible): the skinned button as a push button, the flat frame around
// a list as the list's combo box, the slider and the progress bar with their
// values, labels and pictures that act as links and push buttons, and the
// balloon tooltip's text as its tool's description. Decorative pictures and
// the frames' edges are left out of the tree. Safe to call more than once;
// each program calls it before it makes a window.
void InstallAccessibility();

// Left out of what a screen reader is shown: decorative pictures, the flat
// frames' edges and drop-down buttons.
bool HiddenFromScreenReader(const QWidget* widget);

}  // namespace wm
