// Windows that nothing places open wholly inside the screen; a remembered
// place off every screen is brought back onto it.
#include "WindowPlacementFixture.h"

namespace {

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
