// Lines laid pixel by pixel onto a plain picture, without Qt.
#include "graph/LineRaster.h"
#include "support/BothBuilds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 200, kHeight = 150;
constexpr std::uint32_t kColour = 0xffc81e5a;

struct Picture {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, 0xffffffff);
    LineRaster::Target Target() { return {pixels.data(), kWidth, kWidth, kHeight}; }
};

Picture Drawn(const std::vector<GraphLine>& lines, double pen)
{
    Picture p;
    LineRaster raster;
    raster.DrawAll(p.Target(), lines.data(), lines.size(), 1, 0, 0, pen, kColour);
    return p;
}

// The largest difference of a channel between two pictures, and how many pixels carry ink.
int Apart(const Picture& a, const Picture& b, int& inked)
{
    int most = 0;
    inked = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        inked += b.pixels[i] != 0xffffffff;
        for (int shift : {0, 8, 16})
            most = std::max(most, std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xff) -
                                           static_cast<int>((b.pixels[i] >> shift) & 0xff)));
    }
    return most;
}

} // namespace

// A line reaching far beyond the picture lays what the same line ending
// just past the picture lays: along a row, from a point inside, and across
// with both ends far away.
TEST(LineRaster, LinesReachingFarOutLayTheirPartInThePicture)
{
    struct Case {
        const char* name;
        GraphLine far, near;
    };
    // (100, 100) towards (1e12, 1e11) leaves the picture's foot at x = 100 + 10 * 60.
    const double y = 50 + (-30 + 1e6) / 2e6 * 10, y2 = 50 + (kWidth + 30 + 1e6) / 2e6 * 10;
    const Case cases[] = {
        {"along a row", {-1e19, 100.3, 1e19, 100.3}, {-30, 100.3, kWidth + 30, 100.3}},
        {"from inside", {100, 100, 1e12, 1e11}, {100, 100, 100 + 10 * 80, 180}},
        {"across", {-1e6, 50, 1e6, 60}, {-30, y, kWidth + 30, y2}},
    };
    for (double pen : {1.5, 6.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", pen " << pen);
            int inked = 0;
            EXPECT_LE(Apart(Drawn({c.near}, pen), Drawn({c.far}, pen), inked), 1);
            EXPECT_GT(inked, 100);
        }
    }
}

// The loops built for the processor give the plain build's pixels: a curve
// of short steps, a fan, lines leaving the picture, at thin and wide pens.
TEST(LineRaster, TheProcessorsBuildGivesThePlainPixels)
{
    if (!Dispatch::Has(Dispatch::Extension::Avx2))
        GTEST_SKIP() << "no AVX2 here: only the plain build runs";
    std::vector<GraphLine> lines;
    double previous = 60;
    for (int k = 1; k <= 150; ++k) {
        const double y = 60 + 35 * std::sin(k / 17.0) + 6 * std::sin(k * 1.7);
        lines.push_back({10 + (k - 1) * 1.13, previous, 10 + k * 1.13, y});
        previous = y;
    }
    for (int k = 0; k < 24; ++k) {
        const double turn = k * M_PI / 12 + 0.05, x = 30 + 30 * (k % 6) + k / 7.0, y = 100 + 10 * (k / 6);
        lines.push_back({x, y, x + 22 * std::cos(turn), y + 22 * std::sin(turn)});
    }
    lines.push_back({-30.3, 20.6, 40.2, 25.1});
    lines.push_back({180.45, 140, 230.2, 160.5});
    for (double pen : {1.01, 1.857, 3.0, 8.0}) {
        SCOPED_TRACE(pen);
        const auto [wide, plain] = WideAndPlain([&] { return Drawn(lines, pen).pixels; });
        EXPECT_EQ(wide, plain);
        EXPECT_NE(std::count(wide.begin(), wide.end(), 0xffffffffu), static_cast<long>(wide.size()));
    }
}

// A mass of the colour with one pixel left out, in a corner of the pen's
// reach: the line that covers that pixel is laid and colours it, whichever
// way the line runs; the pixel just outside its reach stays as it was.
TEST(LineRaster, ALineOverItsOwnColourStillLaysWhereOnePixelOfItsReachIsNot)
{
    struct Case {
        GraphLine line;
        double pen;
        int x, y;      // the pixel left out
        bool covered;  // under the pen
    };
    const Case cases[] = {
        {{50.5, 40, 50.5, 60}, 3.0, 49, 40, true},   // upright: a corner of the rectangle
        {{50.5, 40, 50.5, 60}, 3.0, 51, 59, true},
        {{50.5, 40, 50.5, 60}, 3.0, 48, 50, false},  // beside the pen
        {{40, 70.5, 60, 70.5}, 2.0, 40, 69, true},   // along a row
        {{40, 70.5, 60, 70.5}, 2.0, 59, 71, true},
        {{20.5, 20.5, 30.5, 30.5}, 1.86, 31, 29, true},  // diagonal: a corner at each end
        {{20.5, 20.5, 30.5, 30.5}, 1.86, 19, 21, true},
        {{20.5, 20.5, 30.5, 30.5}, 1.86, 29, 21, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Picture p;
        std::fill(p.pixels.begin(), p.pixels.end(), kColour);
        const std::uint32_t left = 0xffffffff;
        p.pixels[static_cast<std::size_t>(c.y * kWidth + c.x)] = left;
        Picture laid = p;
        LineRaster settled, every;
        every.PassOverSettled = false;
        settled.DrawAll(p.Target(), &c.line, 1, 1, 0, 0, c.pen, kColour);
        every.DrawAll(laid.Target(), &c.line, 1, 1, 0, 0, c.pen, kColour);
        EXPECT_TRUE(p.pixels == laid.pixels);
        const std::uint32_t now = p.pixels[static_cast<std::size_t>(c.y * kWidth + c.x)];
        if (c.covered)
            EXPECT_NE(now, left);
        else
            EXPECT_EQ(now, left);
    }
}

// Curves crowded into a mass, as Select All draws them: a line passed over
// because each of its pixels already is its colour leaves the picture as
// laying it would, bit for bit; a colour that laid over itself moves a pixel
// is laid every time.
TEST(LineRaster, ALinePassedOverOnItsOwnColourLeavesThePictureAsLayingIt)
{
    std::vector<GraphLine> lines;
    std::srand(7);
    for (int curve = 0; curve < 300; ++curve) {
        double y = 40 + std::rand() % 70;
        for (int x = 2; x < kWidth - 12; ++x) {
            const double next = std::clamp(y + (std::rand() % 200 - 100) / 100.0, 4.0, kHeight - 6.0);
            lines.push_back({x + 0.3, y, x + 1.3, next});
            y = next;
        }
    }
    struct Case {
        std::uint32_t colour;
        bool keeps;
    };
    const Case cases[] = {{0xff000000, true}, {0xffffffff, true}, {0xff808080, true}, {kColour, true},
                          {0xc0600000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        LineRaster probe;
        EXPECT_EQ(probe.KeepsItself(c.colour), c.keeps);
        for (double pen : {1.2, 1.86, 3.0}) {
            SCOPED_TRACE(pen);
            Picture laid, passed;
            LineRaster every, settled;
            every.PassOverSettled = false;
            every.DrawAll(laid.Target(), lines.data(), lines.size(), 1, 0, 0, pen, c.colour);
            settled.DrawAll(passed.Target(), lines.data(), lines.size(), 1, 0, 0, pen, c.colour);
            EXPECT_EQ(every.PassedOver, 0u);
            EXPECT_TRUE(laid.pixels == passed.pixels);
            if (c.keeps && c.colour != 0xffffffff)
                EXPECT_GT(settled.PassedOver, 0u);
            else
                EXPECT_EQ(settled.PassedOver, c.keeps ? lines.size() : 0u);
        }
    }
}
