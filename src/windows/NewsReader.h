#pragma once

#include "windows/OnlineToolWindow.h"

namespace wm {

// The news reader.
class NewsReader : public OnlineToolWindow {
    Q_OBJECT
public:
    explicit NewsReader(QWidget* parent = nullptr);

    static QString Caption();
    static QString Address();
};

}  // namespace wm
