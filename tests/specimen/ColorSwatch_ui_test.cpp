#include "colour/ColorModule.h"
#include "specimen/ColorSwatch.h"
#include "specimen/Specimen.h"
#include "support/RunningSettings.h"

#include <gtest/gtest.h>

TEST(MakeColorBox, TwentyByElevenFilledInsideAOnePixelBlackFrame)
{
    MonitorProfile monitor;
    monitor.MonWhite = {95.047, 100.0, 108.883};
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, monitor.MonXYZtoRGB, monitor.MonInvGamma);

    Specimen white;
    white.Xt = white.Xn = 95.047;
    white.Yt = white.Yn = 100.0;
    white.Zt = white.Zn = 108.883;
    const QImage box = SpecModule::MakeColorBox(white, monitor);
    ASSERT_EQ(box.width(), 20);
    ASSERT_EQ(box.height(), 11);
    EXPECT_EQ(box.depth(), 32);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb fill = qRgb(255, 255, 255);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(box.pixel(x, 0), black);
        EXPECT_EQ(box.pixel(x, 10), black);
    }
    for (int y = 0; y < 11; ++y) {
        EXPECT_EQ(box.pixel(0, y), black);
        EXPECT_EQ(box.pixel(19, y), black);
    }
    for (int y = 1; y < 10; ++y)
        for (int x = 1; x < 19; ++x)
            ASSERT_EQ(box.pixel(x, y), fill) << x << "," << y;

    // The stored display colours play no part.
    Specimen marked = white;
    marked.SpecColor = Color(1, 2, 3);
    marked.RGBClipped = true;
    marked.observer = 1;
    EXPECT_EQ(SpecModule::MakeColorBox(marked, monitor), box);
}

TEST(MakeColorBox, UsesTheApplicationsMonitorSpace)
{
    RunningSettings application;
    application.MonWhite = {95.047, 100.0, 108.883};
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, application.MonXYZtoRGB,
                                      application.MonInvGamma);

    Specimen s;
    s.Xt = 30.0;
    s.Yt = 20.0;
    s.Zt = 10.0;
    s.Xn = 96.422;
    s.Yn = 100.0;
    s.Zn = 82.521;
    const QImage box = SpecModule::MakeColorBox(s, AppMonitor());
    // The observer plays no part: the tristimulus values already belong to one.
    Specimen other = s;
    other.observer = 1;
    EXPECT_EQ(box, SpecModule::MakeColorBox(other, AppMonitor()));
    // A list row takes the colour inside the frame without drawing the picture.
    EXPECT_EQ(SpecModule::ColorBoxColor(s, AppMonitor()), box.pixelColor(10, 5));
    EXPECT_EQ(box, SpecModule::MakeColorBox(s, application));

    // A later change of the monitor space shows in swatches drawn afterwards only.
    application.MonWhite = {109.850, 100.0, 35.585};
    EXPECT_NE(SpecModule::MakeColorBox(s, AppMonitor()), box);
}
