// Entry point of the Qt-layer test programs: one offscreen QApplication for all tests.
#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication qapp(argc, argv);
    return RUN_ALL_TESTS();
}
