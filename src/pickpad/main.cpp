#include "platform/x11/DisplayCheck.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (!wm::x11::CheckDisplay("pickpad"))
        return 2;
    QApplication app(argc, argv);
    return 0;
}
