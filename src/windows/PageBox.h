#pragma once

#include <QRect>
#include <QWidget>

namespace wm {

class FlatControl;
class LoadingIndicator;
class WebView;

// The box a page window's view sits in, with a thin grey line drawn across
// it (hidden under the frame where the frame covers it).
class PageBox : public QWidget {
    Q_OBJECT
public:
    // The line's ends in twips, relative to the box.
    PageBox(QWidget* parent, int lineLeft, int lineRight, int lineTop);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lineLeft_;
    int lineRight_;
    int lineTop_;
};

// Where a page window's view goes, in twips: the box (relative to the
// window) with its line, the frame (relative to the box; an empty rectangle
// leaves the frame at its own size) and the top of the "Loading." box.
struct PageDesign {
    QRect box;
    int lineLeft = 0;
    int lineRight = 0;
    int lineTop = 0;
    QRect frame;
    int loadingTop = 700;
};

// A page window's view: the box, a white-bordered frame in it, the view in
// the frame, and the loading box over them (a quarter-second blink).
struct FramedPage {
    PageBox* box = nullptr;
    FlatControl* frame = nullptr;
    WebView* view = nullptr;
    LoadingIndicator* loading = nullptr;
};
FramedPage AddFramedPage(QWidget* window, const PageDesign& design);

}  // namespace wm
