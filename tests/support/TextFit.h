#pragma once

// Checks that every visible text control of a window shows its whole text:
// labels, check boxes, option buttons, push buttons, the skinned buttons and
// the boxes of drop-down lists.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace wmtest {

// Two controls of a window that overlap by design. A control is named by its
// object name or, where it has none, by its caption. The text control
// `text` must be stacked above `other`, so that its text stays readable.
struct AllowedOverlap {
    QString window;
    QString text;
    QString other;
    QString reason;
};

// The faults of the window's visible text controls, one readable line each
// (window, control, caption, what is cut, needed and available pixels):
// - the caption does not fit the control's text box in the control's font
//   (one line unless the control wraps its text);
// - the text runs out of a parent, the window or the window's shape;
// - a skinned button's picture or caption leaves its content box;
// - a drop-down list's box is too low for a line of its font;
// - a text lies on a plain box, or its control's own filled ground, of
//   nearly its own colour;
// - a text overlaps another text, or a control stacked above it covers it,
//   unless `allowed` says so (and then the text must be the upper one).
// Controls parked wholly outside the window show nothing and are left out.
// `windowName` names the window in the lines (its object name by default).
QStringList TextFitFaults(QWidget* window, const QList<AllowedOverlap>& allowed = {}, const QString& windowName = QString());

}  // namespace wmtest
