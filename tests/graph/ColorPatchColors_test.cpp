// The colours a ColorPatch paints.
#include "graph/ColorPatchColors.h"

#include "colour/ColorModule.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

namespace {

// The monitor side of the conversion: the D65 white on a scale where Y is 100, with the matrix and
// inverse gamma filled in by the constructor.
struct SRGB {
    std::vector<double> white{95.047, 100, 108.883};
    Array2D<double> matrix{3, 3};
    double invGamma = 0;
    SRGB()
    {
        ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, matrix, invGamma);
    }
};

} // namespace

TEST(ColorPatchColors, AWhiteUnderD50IsAdaptedToTheMonitorWhite)
{
    SRGB m;
    Specimen s;
    s.Xn = 96.422;
    s.Yn = 100;
    s.Zn = 82.521;
    // The colour is its own white, so it must come out as full white. Unadapted, its Z of 82.521
    // against the monitor's 108.883 would leave blue too low.
    s.Xt = s.Xn;
    s.Yt = s.Yn;
    s.Zt = s.Zn;
    EXPECT_EQ(ColorPatchColors::DisplayColor(s, m.white, m.matrix, m.invGamma, 1), Color(255, 255, 255));
}

TEST(ColorPatchColors, OutOfGamutIsScaledSoTheLargestChannelIs255)
{
    SRGB m;
    Specimen s;
    // The same white as the monitor's, so adaptation has nothing to shift.
    s.Xn = 95.047;
    s.Yn = 100;
    s.Zn = 108.883;
    s.Xt = 150; // far brighter than the white, and reddish
    s.Yt = 120;
    s.Zt = 100;
    const Color c = ColorPatchColors::DisplayColor(s, m.white, m.matrix, m.invGamma, 1);
    EXPECT_EQ(std::max({c.r, c.g, c.b}), 255);
    EXPECT_LT(c.b, 255);
}

TEST(ColorPatchColors, TextColourFollowsGreen)
{
    struct Case {
        int green;
        Color text;
    };
    // 129 and 128 stand on either side of the switch from dark to light text.
    for (const Case& c : {Case{200, Color(64, 64, 64)}, Case{129, Color(64, 64, 64)}, Case{128, Color(200, 200, 200)},
                          Case{40, Color(200, 200, 200)}})
        EXPECT_EQ(ColorPatchColors::TextColorOn(Color(0, static_cast<uint8_t>(c.green), 0)), c.text) << c.green;
}
