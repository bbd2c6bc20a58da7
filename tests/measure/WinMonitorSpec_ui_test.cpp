/*
 * Checks the single colour swatch window, which Instance builds and shows on first use and
 * Existing reports without building. The tests set a colour or a size and read the painted canvas
 * back pixel by pixel. Because the instance is shared by the whole process, the fixture deletes it
 * before and after each test.
 */
#include "measure/WinMonitorSpec.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

class WinMonitorSpecTest : public ::testing::Test {
protected:
    // A measuring window's test may have left the swatch built.
    void SetUp() override { delete WinMonitorSpec::Existing(); }
    void TearDown() override { delete WinMonitorSpec::Existing(); }

    // Every pixel of the canvas as it paints now.
    static bool CanvasAll(const QColor& colour)
    {
        // Goes through Instance, so calling this helper builds the window when there is none.
        QImage image = WinMonitorSpec::Instance()->CanSwatch->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != colour)
                    return false;
        // A null image has no pixels and would pass the loops without one comparison.
        return !image.isNull();
    }
};

TEST_F(WinMonitorSpecTest, FirstReferenceBuildsAVisibleBlackSwatchAboveEveryWindow)
{
    EXPECT_EQ(WinMonitorSpec::Existing(), nullptr);
    WinMonitorSpec* w = WinMonitorSpec::Instance();
    EXPECT_EQ(WinMonitorSpec::Instance(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Measure Monitor"));
    EXPECT_EQ(w->CanSwatch->size(), QSize(400, 400));
    EXPECT_EQ(w->minimumSize(), QSize(64, 64));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(CanvasAll(Qt::black));
}

TEST_F(WinMonitorSpecTest, HidingNeverBuildsIt)
{
    WinMonitorSpec::HideIfBuilt();
    EXPECT_EQ(WinMonitorSpec::Existing(), nullptr);
}

TEST_F(WinMonitorSpecTest, ThePaintFillsTheWholeCanvasAlsoAfterAResize)
{
    WinMonitorSpec* w = WinMonitorSpec::Instance();
    w->SetSwatch(255, 128, 0);
    EXPECT_TRUE(CanvasAll(QColor(255, 128, 0)));
    // Larger than the first 400 by 400 both ways, so a paint that kept to the old size would leave
    // a strip at the right and at the bottom.
    w->resize(1000, 600);
    EXPECT_EQ(w->CanSwatch->size(), QSize(1000, 600));
    EXPECT_TRUE(CanvasAll(QColor(255, 128, 0)));
}

TEST_F(WinMonitorSpecTest, CloseIsRefusedAndHideKeepsColourAndSize)
{
    WinMonitorSpec* w = WinMonitorSpec::Instance();
    w->SetSwatch(10, 20, 30);
    w->resize(500, 300);
    // QWidget::close returns false when the close event is ignored, and the window then stays
    // visible. Only HideIfBuilt takes it off the screen here.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    WinMonitorSpec::HideIfBuilt();
    EXPECT_FALSE(w->isVisible());
    w->show();
    EXPECT_EQ(w->size(), QSize(500, 300));
    EXPECT_TRUE(CanvasAll(QColor(10, 20, 30)));
}

} // namespace
