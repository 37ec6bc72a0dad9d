#pragma once

#include <QWidget>

namespace wm {

class LoadingIndicator;
class ScreenFit;
class WebView;

// An ordinary framed window showing one of the home site's vocabulary tools
// full-window. It opens maximised, keeps at least its normal size of
// 800 x 600 pixels (where the screen has room for it: on a smaller screen
// the page is made smaller), and is unloaded (deleted) when closed.
class OnlineToolWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kNormalSize{800, 600};
    // The least size it is made on a small screen.
    static constexpr QSize kSmallestSize{320, 240};

    WebView* WebBrowser1() const { return view_; }
    // nullptr for a window without a loading box.
    LoadingIndicator* loading() const { return loading_; }
    QString PageAddress() const { return page_; }

protected:
    // `withLoadingBox`: a loading box animated every 500 ms, shown while a
    // page loads.
    OnlineToolWindow(const QString& caption, const QString& page, bool withLoadingBox, QWidget* parent);

    void resizeEvent(QResizeEvent* event) override;

private:
    QString page_;
    WebView* view_;
    LoadingIndicator* loading_ = nullptr;
    ScreenFit* fit_;
};

}  // namespace wm
