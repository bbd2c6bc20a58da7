// Entry point of the Qt-layer test programs: one offscreen QApplication for all tests.
#include "collection/ToolkitSetup.h"
#include "support/QtPoolThreads.h"
#include "ui/AppWindow.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef VANTOREL_DESKTOP_TESTS
    // Tests of what a window manager and the X server make of the windows:
    // on the X11 platform whatever the caller's, and failed without a display.
    // A Wayland test runs this program again on the compositor it started.
    const char* onWayland = std::getenv("VANTOREL_TEST_ON_WAYLAND");
    const bool wayland = onWayland && *onWayland;
    setenv("QT_QPA_PLATFORM", wayland ? "wayland" : "xcb", 1);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (!wayland && (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))) {
        std::fprintf(stderr, "These tests need an X display with a window manager: DISPLAY is not set.\n");
        return 1;
    }
#endif
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qapp(argc, argv);
    StartQtPoolThreads();
    // Windows are kept inside a screen of a common size, whatever the
    // platform's own (the offscreen one is 800 by 600).
    AppWindow::SetScreenArea(QRect(0, 0, 1280, 1024));
    // Windows made without an application object still get its menus and forms.
    ConnectToolkit();
    return RUN_ALL_TESTS();
}
