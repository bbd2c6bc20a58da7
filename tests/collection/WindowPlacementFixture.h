#pragma once
// Windows opened inside a screen of a set size, below a panel.
#include "WinCollectionFixture.h"
#include "support/TopLevelWindows.h"

class WindowPlacement : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        CollectionWindowTest::SetUp();
        saved = AppWindow::ScreenArea();
        AppWindow::SetScreenArea(screen);
    }
    void TearDown() override
    {
        AppWindow::SetScreenArea(saved);
        DeleteAllWindows();
        CollectionWindowTest::TearDown();
    }

    static std::string Where(const QWidget* w)
    {
        const QRect r = w->frameGeometry();
        return w->objectName().toStdString() + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    }

    const QRect screen{0, 30, 1280, 994};  // 1280x1024 below a 30-pixel panel
    QRect saved;
};
