#pragma once

#include "windows/OnlineToolWindow.h"

namespace wm {

// The news reader: the built-in site's news page, whose web links open in
// the desktop's browser.
class NewsReader : public OnlineToolWindow {
    Q_OBJECT
public:
    explicit NewsReader(QWidget* parent = nullptr);

    static QString Caption();
    static QString Address();
};

}  // namespace wm
