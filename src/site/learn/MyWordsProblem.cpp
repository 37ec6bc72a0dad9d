/*
 * Turns the reason MyWords::problem() gives into a short explanation for the user and wraps it,
 * with the file's path and the raw reason, in an HTML block. The explanation is chosen by looking
 * for known words in the reason. The path and the reason are escaped before they go into the page.
 */
#include "site/learn/MyWordsProblem.h"

#include "site/Html.h"

namespace wm::site {

QString MyWordsProblemHtml(const MyWords& myWords)
{
    const QString problem = myWords.problem();
    QString why;
    // The checks run in this order and ignore case. A reason that mentions both "busy" and
    // "malformed" is therefore shown as the busy case.
    if (problem.contains(QLatin1String("locked"), Qt::CaseInsensitive) ||
        problem.contains(QLatin1String("busy"), Qt::CaseInsensitive)) {
        why = QStringLiteral("Another program is using the file of your words just now. Try again in a moment.");
    } else if (problem.contains(QLatin1String("not a database"), Qt::CaseInsensitive) ||
               problem.contains(QLatin1String("malformed"), Qt::CaseInsensitive) ||
               problem.contains(QLatin1String("corrupt"), Qt::CaseInsensitive)) {
        why = QStringLiteral("The file of your words is damaged. Wordmere leaves it as it is: move it away (or delete "
                             "it) to start a new list.");
    } else if (problem.contains(QLatin1String("newer version"), Qt::CaseInsensitive)) {
        why = QStringLiteral("The file of your words was made by a newer version of Wordmere. Wordmere leaves it as "
                             "it is: use that version, or move the file away to start a new list here.");
    } else {
        why = QStringLiteral("The file of your words cannot be used.");
    }
    // An empty reason is shown as "unknown" rather than left blank.
    return QStringLiteral("<div id=\"problem\" class=\"tip\"><p><b>My words are not available.</b> ") + Escape(why) +
           QStringLiteral(" Look-ups go on as usual, without being recorded.</p><p class=\"muted\">File: ") +
           Escape(myWords.path()) + QStringLiteral("<br>Reason: ") +
           Escape(problem.isEmpty() ? QStringLiteral("unknown") : problem) + QStringLiteral("</p></div>");
}

}  // namespace wm::site
