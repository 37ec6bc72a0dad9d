// Test entry for the speech tests. The audio backend may abort inside the
// sound library when static objects are torn down at exit, so the program
// ends at once after the application object and its devices are gone.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(result);
}
