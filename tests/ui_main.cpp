// Entry point of the Qt-layer test programs: one offscreen QApplication for all tests.
#include "collection/ToolkitSetup.h"
#include "ui/AppWindow.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication qapp(argc, argv);
    // Windows are kept inside a screen of a common size, whatever the
    // platform's own (the offscreen one is 800 by 600).
    AppWindow::SetScreenArea(QRect(0, 0, 1280, 1024));
    // Windows made without an application object still get its menus and forms.
    ConnectToolkit();
    return RUN_ALL_TESTS();
}
