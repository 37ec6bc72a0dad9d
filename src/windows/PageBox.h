#pragma once

#include <QWidget>

namespace wm {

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

}  // namespace wm
