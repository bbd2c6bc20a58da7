#include "colour/ColorModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A namespace of its own: in a batch of files the using reaches no other.
namespace RgbSpacesTests {
using namespace ColorModule;

namespace {
Array2D<double> Matrix(const char* name, double& invGamma)
{
    Array2D<double> m(3, 3);
    CreateXYZtoRGBMatrix(name, 0, 0, 0, 0, 0, 0, 0, 0, 0, m, invGamma);
    return m;
}
} // namespace

TEST(CreateXYZtoRGBMatrix, SrgbMatchesIec61966)
{
    // IEC 61966-2-1 XYZ-to-linear-sRGB matrix (rows R, G, B), for XYZ scaled to Y = 1.
    // The standard rounds to four decimals from its own white, so allow 5e-4.
    const double iec[3][3] = {{3.2406, -1.5372, -0.4986}, {-0.9689, 1.8758, 0.0415}, {0.0557, -0.2040, 1.0570}};
    double invGamma = 0;
    const Array2D<double> m = Matrix("sRGB", invGamma);
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(m.at(k, c) * 100.0, iec[c][k], 5e-4) << "channel " << c << " component " << k;
    EXPECT_DOUBLE_EQ(invGamma, 1 / 2.4);

    // The D65 white maps to R = G = B = 1.
    for (int c = 0; c < 3; ++c) {
        const double w = m.at(0, c) * 100 * 0.3127 / 0.329 + m.at(1, c) * 100
            + m.at(2, c) * (100 / 0.329 - 100 - 100 * 0.3127 / 0.329);
        EXPECT_NEAR(w, 1.0, 1e-12);
    }
}

TEST(CreateXYZtoRGBMatrix, NamesIgnoreCaseAndCustomTakesItsArguments)
{
    double g1, g2, g3, g4;
    const Array2D<double> srgb = Matrix("sRGB", g1);
    EXPECT_EQ(Matrix("srgb", g2), srgb);

    Array2D<double> custom(3, 3);
    CreateXYZtoRGBMatrix("Custom", 0.64, 0.33, 0.3, 0.6, 0.15, 0.06, 0.3127, 0.329, 2.4, custom, g3);
    EXPECT_EQ(custom, srgb);
    EXPECT_EQ(g3, g1);

    // A listed name ignores the custom arguments.
    Array2D<double> named(3, 3);
    CreateXYZtoRGBMatrix("sRGB", 0.7, 0.2, 0.1, 0.8, 0.2, 0.1, 0.3, 0.3, 1.0, named, g4);
    EXPECT_EQ(named, srgb);

    // HDTV shares the primaries and white of sRGB; only the gamma differs.
    double gh;
    EXPECT_EQ(Matrix("HDTV", gh), srgb);
    EXPECT_DOUBLE_EQ(gh, 1 / 1.88);

    // The matrix is filled in place: a wrongly shaped array is refused, not resized.
    Array2D<double> small(2, 2);
    double gs;
    EXPECT_THROW(CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, small, gs), std::out_of_range);
}

TEST(XYZtoRGB, CompandingAndBrightColours)
{
    double invGamma;
    const Array2D<double> srgb = Matrix("sRGB", invGamma);
    const double kXw = 100 * 0.3127 / 0.329, kZw = 100 / 0.329 - 100 - kXw; // the space's white
    struct Case {
        const char* what;
        double X, Y, Z;
        int64_t mode;
        int64_t R, G, B;
        bool scaled;
    };
    const Case cases[] = {
        {"D65 white, sRGB curve", 95.047, 100, 108.883, 1, 255, 255, 255, false},
        {"black, power law", 0, 0, 0, 0, 0, 0, 0, false},
        {"black, sRGB curve", 0, 0, 0, 1, 0, 0, 0, false},
        {"black, L* curve", 0, 0, 0, 2, 0, 0, 0, false},
        {"twice the white is scaled down", 2 * 95.047, 200, 2 * 108.883, 1, 255, 255, 255, true},
        {"sRGB red: negative green and blue become 0", 41.24, 21.26, 1.93, 1, 255, 0, 0, false},
        // Grey at linear 0.2 of the space's own white: sRGB curve 255·(1.055·0.2^(1/2.4) − 0.055)
        // = 123.55 → 124; L* curve 255·(1.16·0.2^(1/3) − 0.16) = 132.18 → 132; power law
        // 255·0.2^(1/2.4) = 130.41 → 130.
        {"grey, sRGB curve", 0.2 * kXw, 20, 0.2 * kZw, 1, 124, 124, 124, false},
        {"grey, L* curve", 0.2 * kXw, 20, 0.2 * kZw, 2, 132, 132, 132, false},
        {"grey, power law", 0.2 * kXw, 20, 0.2 * kZw, 0, 130, 130, 130, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int64_t R = -1, G = -1, B = -1;
        EXPECT_EQ(XYZtoRGB(c.X, c.Y, c.Z, srgb, invGamma, c.mode, R, G, B), c.scaled);
        EXPECT_EQ(R, c.R);
        EXPECT_EQ(G, c.G);
        EXPECT_EQ(B, c.B);
    }
}

TEST(XYZtoRGB, CurveJoinsAndTheBrightnessLimit)
{
    // A diagonal matrix lets a test set the linear value directly (X → R, Y → G, Z → B).
    Array2D<double> m(3, 3);
    m.at(0, 0) = m.at(1, 1) = m.at(2, 2) = 1.0;
    int64_t R, G, B;
    // sRGB curve: v = 0.0031308 is on the linear piece (12.92·255·v = 10.3147 → 10).
    XYZtoRGB(0.0031308, 0, 0, m, 1 / 2.4, 1, R, G, B);
    EXPECT_EQ(R, 10);
    // L* curve: v = 216/24389 gives 20.4 → 20 from the linear piece.
    XYZtoRGB(216.0 / 24389.0, 0, 0, m, 0, 2, R, G, B);
    EXPECT_EQ(R, 20);
    // Power law with gamma 1: the largest value 255.4999999999 is not scaled, 255.5 is.
    EXPECT_FALSE(XYZtoRGB(255.4999999999 / 255, 0.5, 0, m, 1.0, 0, R, G, B));
    EXPECT_EQ(R, 255);
    EXPECT_EQ(G, 128); // 127.5 rounds half up
    EXPECT_TRUE(XYZtoRGB(255.5 / 255, 0.5, 0, m, 1.0, 0, R, G, B));
    EXPECT_EQ(R, 255);
    EXPECT_EQ(G, 127); // 127.5·255/255.5 = 127.25

    // Not-a-number matrix elements give black without a verdict.
    Array2D<double> nan(3, 3, std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(XYZtoRGB(50, 50, 50, nan, 1 / 2.2, 0, R, G, B));
    EXPECT_EQ(R + G + B, 0);
}

TEST(CheckCustomRGBSpace, RefusesValuesThatGiveNoMatrix)
{
    EXPECT_EQ(CheckCustomRGBSpace(0.64, 0.33, 0.3, 0.6, 0.15, 0.06, 0.3127, 0.329, 2.4), "");
    // Chromaticities outside 0..1 still build a matrix and are accepted.
    EXPECT_EQ(CheckCustomRGBSpace(0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001, 0.3457, 0.3585, 1.8), "");

    struct Case {
        const char* what;
        double v[9];
    };
    const Case refused[] = {
        {"all zeros", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"white y of 0", {0.64, 0.33, 0.3, 0.6, 0.15, 0.06, 0.3127, 0, 2.4}},
        {"collinear primaries", {0.1, 0.1, 0.2, 0.2, 0.3, 0.3, 0.3127, 0.329, 2.4}},
        {"two equal primaries", {0.64, 0.33, 0.64, 0.33, 0.15, 0.06, 0.3127, 0.329, 2.4}},
        {"white on the red-green line", {0.6, 0.3, 0.2, 0.7, 0.15, 0.06, 0.4, 0.5, 2.2}},
        {"gamma 0", {0.64, 0.33, 0.3, 0.6, 0.15, 0.06, 0.3127, 0.329, 0}},
        {"negative gamma", {0.64, 0.33, 0.3, 0.6, 0.15, 0.06, 0.3127, 0.329, -2.2}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(CheckCustomRGBSpace(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.v[6], c.v[7], c.v[8]), "");
    }
}

} // namespace RgbSpacesTests
