#pragma once

#include "core/AddressKinds.h"

#include <QString>
#include <QWidget>

namespace wm {

class WebView;

// An ordinary framed window showing one page; it deletes itself when closed.
class PageWindow : public QWidget {
    Q_OBJECT
public:
    // The least size it is made on a small screen.
    static constexpr QSize kSmallestSize{320, 240};

    explicit PageWindow(const QString& address, QWidget* parent = nullptr);
    WebView* view() const { return view_; }

private:
    WebView* view_;
};

// The title of a page window showing a page titled `pageTitle`: the page's
// title with the program's name after it, or the page's title alone when it
// names the program already ("Wordmere", "How to use Wordmere"), or the
// program's name alone for a page without a title.
QString PageWindowTitle(const QString& pageTitle);

// Opens the address in a new page window of the program, shown and brought
// to the front.
PageWindow* OpenInPageWindow(const QString& address);

// Opens an address "in the user's browser": the desktop's browser for web
// and mail addresses, a page window of the program for everything else (the
// built-in site). Returns the page window it opened, if any.
PageWindow* OpenInBrowser(const QString& address);

}  // namespace wm
