#pragma once

#include "windows/OnlineToolWindow.h"

namespace wm {

// The flash cards tool.
class flashcards : public OnlineToolWindow {
    Q_OBJECT
public:
    explicit flashcards(QWidget* parent = nullptr);

    static QString Caption();
    static QString Address();
};

}  // namespace wm
