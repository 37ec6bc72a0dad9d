#pragma once

#include "ui/BorderlessWindow.h"

#include <QTimer>

class QCheckBox;
class QPushButton;

namespace wm {

class FlatControl;
class LoadingIndicator;
class WebView;

// The home site's daily word page in a web view, with a loading box. Opened
// on request only; closing it hides it, so the page stays loaded.
class wordsoftheday : public BorderlessWindow {
    Q_OBJECT
public:
    explicit wordsoftheday(QWidget* parent = nullptr);

    // The least height, in pixels, the window is made on a low screen.
    static constexpr int kSmallestHeight = 260;

    static QString PageAddress();

    WebView* WebBrowser1() const { return view_; }
    LoadingIndicator* loading() const { return loading_; }
    // Kept from an earlier design: created hidden and never shown.
    QCheckBox* Check1() const { return check_; }
    QPushButton* Command1() const { return continue_; }

private:
    WebView* view_;
    FlatControl* frame_;
    LoadingIndicator* loading_;
    QCheckBox* check_;
    QPushButton* continue_;
    QTimer timer1_;
};

}  // namespace wm
