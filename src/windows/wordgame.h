#pragma once

#include "windows/OnlineToolWindow.h"

namespace wm {

// The word game, without a loading box.
class wordgame : public OnlineToolWindow {
    Q_OBJECT
public:
    explicit wordgame(QWidget* parent = nullptr);

    static QString Caption();
    static QString Address();
};

}  // namespace wm
