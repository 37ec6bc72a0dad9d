#pragma once

#include "ui/BorderlessWindow.h"

#include <QTimer>

namespace wm {

class FlatControl;
class LoadingIndicator;
class WebView;

// The translator: the home site's translator page in a web view. The page
// does the translating; the window hands it a text by filling its source
// box and emptying its result box, on every page load.
class Translator : public BorderlessWindow {
    Q_OBJECT
public:
    explicit Translator(QWidget* parent = nullptr);

    // The least height, in pixels, the window is made on a low screen.
    static constexpr int kSmallestHeight = 260;

    static QString PageAddress();

    // Keeps `text`, shows the window, puts the text into the page's source
    // box and empties its result box, then takes the focus. The translation
    // itself is left to the user.
    void Translate(const QString& text);

    QString KeptText() const { return kept_; }
    // The part of the view the user sees, in the view's own coordinates:
    // the view clipped by the frame's border, the container and the window.
    // The frame runs past the container at the right, so the page shows
    // less than the view's width.
    QRect VisiblePageRect() const;
    WebView* WebBrowser1() const { return view_; }
    FlatControl* FlatControl1() const { return frame_; }
    LoadingIndicator* loading() const { return loading_; }
    QTimer* Timer1() { return &timer1_; }

private:
    void beforeNavigate(const QString& address, bool* cancel);
    void documentComplete(const QString& address);

    QString kept_;
    WebView* view_;
    FlatControl* frame_;
    LoadingIndicator* loading_;
    QTimer timer1_;
};

}  // namespace wm
