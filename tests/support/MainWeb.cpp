#include "accessibility/Accessibility.h"
#include "ui/Fonts.h"
#include "ui/WebProfile.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wm::PrepareWebEngine();
    QApplication app(argc, argv);
    wm::InstallAccessibility();
    // As in the programs: the tests see the windows in the users' font.
    QApplication::setFont(wm::DialogFont());
    return RUN_ALL_TESTS();
}
