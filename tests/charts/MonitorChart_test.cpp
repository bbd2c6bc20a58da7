/*
 * Checks how patch sets for a monitor chart are generated and named. Levels spreads n values over
 * 0 to 255; Set3D combines them over three channels, and Set1D puts them into the channels of one
 * colour. The remaining tests cover the name formats, the digit counts that suit a set's size, and
 * reading a table row back.
 */
#include "charts/MonitorChart.h"

#include <gtest/gtest.h>

#include <array>

// A namespace of its own: in a batch of files the using reaches no other.
namespace MonitorChartTests {
using namespace MonitorChart;

TEST(MonitorLevels, RoundedHalfUp) {
    EXPECT_EQ(Levels(2), (std::vector<int>{0, 255}));
    EXPECT_EQ(Levels(3), (std::vector<int>{0, 128, 255}));
    // 42.5, 127.5 and 212.5 go up.
    EXPECT_EQ(Levels(7), (std::vector<int>{0, 43, 85, 128, 170, 213, 255}));
    EXPECT_EQ(Levels(17),
              (std::vector<int>{0, 16, 32, 48, 64, 80, 96, 112, 128, 143, 159, 175, 191, 207, 223, 239, 255}));
    // Every level is the exactly rounded rational j * 255 / (n - 1).
    for (int n = kMinSamples; n <= kMaxSamples; ++n) {
        // The expected value uses whole numbers only, so no floating-point error enters: for n = 7
        // and j = 1, (510 + 6) / 12 = 43, which is 42.5 rounded up.
        const std::vector<int> levels = Levels(n);
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(levels[static_cast<std::size_t>(j)], (2 * j * 255 + (n - 1)) / (2 * (n - 1))) << n << " " << j;
    }
}

TEST(MonitorLevels, OutsideTheSliderRangeGivesNothing) {
    // 1 and 18 lie just outside the range; with a single level the divisor n - 1 would be zero.
    for (int64_t n : {-4, 0, 1, 18, 1000})
        EXPECT_TRUE(Levels(n).empty()) << n;
    EXPECT_TRUE(Set3D(1000).empty());
    EXPECT_TRUE(Set1D(1, RampColor::White).empty());
}

TEST(MonitorSets, ThreeDimensionalOrderBlueOutermost) {
    // Red changes fastest, so a patch stands at r + n * g + n * n * b, counted in levels: index 5
    // is 1 + 0 + 4, red and blue full.
    const std::vector<Patch> set = Set3D(2);
    const std::vector<std::array<int, 3>> expected = {{0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                                      {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    ASSERT_EQ(set.size(), expected.size());
    for (std::size_t i = 0; i < set.size(); ++i)
        EXPECT_EQ((std::array<int, 3>{set[i].R, set[i].G, set[i].B}), expected[i]) << i;

    const std::vector<Patch> big = Set3D(17);
    // 17 * 17 * 17 = 4913. Index 16 ends the first run of red; at 17 red starts again and green
    // takes its first step.
    ASSERT_EQ(big.size(), 4913u);
    EXPECT_EQ(big[1].R, 16);
    EXPECT_EQ(big[16].R, 255);
    EXPECT_EQ(big[17].R, 0);
    EXPECT_EQ(big[17].G, 16);
    EXPECT_EQ(big.back().B, 255);
}

TEST(MonitorSets, RampsCarryTheLevelInTheirChannels) {
    // The middle of three levels is 128; magenta puts it into red and blue and leaves green at 0.
    const std::vector<Patch> magenta = Set1D(3, RampColorFromText("Magenta"));
    ASSERT_EQ(magenta.size(), 3u);
    EXPECT_EQ((std::array<int, 3>{magenta[1].R, magenta[1].G, magenta[1].B}), (std::array<int, 3>{128, 0, 128}));
    const std::vector<Patch> yellow = Set1D(2, RampColor::Yellow);
    EXPECT_EQ((std::array<int, 3>{yellow[1].R, yellow[1].G, yellow[1].B}), (std::array<int, 3>{255, 255, 0}));
    EXPECT_EQ(RampTint(RampColorFromText("Red")), 0xFFD7D7u);
    EXPECT_EQ(RampTint(RampColorFromText("Cyan")), 0xAFFFFFu);
    // An unknown colour name falls back to white.
    EXPECT_EQ(RampColorFromText("nonsense"), RampColor::White);
}

TEST(MonitorNames, RgbNamesInThreeDigits) {
    // The first separator goes between R and G, the second between G and B, and either may be
    // empty.
    EXPECT_EQ(RgbName({128, 0, 255}, "-", "-"), "R128-G000-B255");
    EXPECT_EQ(RgbName({255, 0, 7}, "-", "-"), "R255-G000-B007");
    EXPECT_EQ(RgbName({255, 0, 7}, "", "_"), "R255G000_B007");
    EXPECT_EQ(RgbName({255, 0, 7}, " ", " "), "R255 G000 B007");
}

TEST(MonitorNames, DigitRowsFollowTheCube) {
    // Only digit counts that can number the whole cube are offered: 2 samples make 8 patches, 4
    // make 64, 9 make 729 and 10 make 1000.
    const std::vector<std::string> all = {"1", "2", "3", "4"};
    EXPECT_EQ(DigitRows(2), all);
    for (int n : {3, 4}) EXPECT_EQ(DigitRows(n), (std::vector<std::string>{"2", "3", "4"})) << n;
    for (int n : {5, 9}) EXPECT_EQ(DigitRows(n), (std::vector<std::string>{"3", "4"})) << n;
    for (int n : {10, 17}) EXPECT_EQ(DigitRows(n), (std::vector<std::string>{"4"})) << n;
}

TEST(MonitorChart, RowsReadAsWritten) {
    const MonitorChart::RowPatch full = MonitorChart::ReadRow({"R128-G000-B255", "128", "0,9", "255"});
    EXPECT_EQ(full.Id, "R128-G000-B255");
    EXPECT_EQ(full.R, 128);
    EXPECT_EQ(full.G, 0);
    EXPECT_EQ(full.B, 255);
    // Cells missing from a short row read as 0, and a missing name as empty text.
    const MonitorChart::RowPatch shortRow = MonitorChart::ReadRow({"x", "7"});
    EXPECT_EQ(shortRow.R, 7);
    EXPECT_EQ(shortRow.B, 0);
    EXPECT_EQ(MonitorChart::ReadRow({}).Id, "");
}

} // namespace MonitorChartTests
