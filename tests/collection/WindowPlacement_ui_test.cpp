// Windows that nothing places open wholly inside the screen; a remembered
// place off every screen is brought back onto it.
#include "WinCollectionFixture.h"

#include "support/AllWindows.h"

namespace {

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

TEST_F(WindowPlacement, EveryWindowOpensInsideTheScreen)
{
    application->Event_Open();
    for (QWidget* window : ShowAllWindows(NewWindow("A"))) {
        ASSERT_NE(window, nullptr);
        // Preferences centres itself on the main screen (here the test's own).
        if (qobject_cast<WinPreferences*>(window))
            continue;
        EXPECT_TRUE(screen.contains(window->frameGeometry())) << Where(window);
    }
}

TEST_F(WindowPlacement, ARememberedPlaceOffTheScreenComesBackOntoIt)
{
    AppWindow w;
    w.SetContentSize(300, 200, false);
    const QSize size = w.frameGeometry().size();
    const int right = screen.left() + screen.width() - size.width();
    const int bottom = screen.top() + screen.height() - size.height();
    struct Case {
        int left, top;
        QPoint expected;
    } cases[] = {
        {100, 50, {100, 50}},                    // fits: stays
        {5000, 3000, {right, bottom}},           // beyond the right and bottom edges
        {-2000, 40, {screen.left(), 40}},        // left of the screen
        {1200, 10, {right, screen.top()}},       // partly off at the right, under the panel
    };
    for (const Case& c : cases) {
        w.MoveTo(c.left, c.top);
        EXPECT_EQ(w.pos(), c.expected) << c.left << "," << c.top;
    }
}

} // namespace
