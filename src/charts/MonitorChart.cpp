/*
 * Computes the RGB sets of a monitor chart and the texts around them. Levels gives the steps of
 * one channel, from which Set3D builds a cube and Set1D a ramp in one of the colours of kRamps.
 * The functions keep no state, and a sample count that Levels refuses gives an empty set in both.
 */
#include "charts/MonitorChart.h"

#include <array>
#include <cmath>

#include "common/NumberFormat.h"

namespace MonitorChart {

std::vector<int> Levels(int64_t n) {
    if (n < kMinSamples || n > kMaxSamples) return {};
    const double step = 255.0 / static_cast<double>(n - 1);
    std::vector<int> levels;
    // Adding 0.5 before floor rounds halves up. For n = 5 the step is 63.75 and the levels are 0,
    // 64, 128, 191 and 255.
    for (int64_t j = 0; j < n; ++j) levels.push_back(static_cast<int>(std::floor(static_cast<double>(j) * step + 0.5)));
    return levels;
}

std::vector<Patch> Set3D(int64_t n) {
    const std::vector<int> levels = Levels(n);
    std::vector<Patch> set;
    set.reserve(levels.size() * levels.size() * levels.size());
    // The nesting fixes the patch order. For n = 2 the set starts (0,0,0), (255,0,0), (0,255,0),
    // (255,255,0) and then repeats with blue at 255.
    for (int b : levels)
        for (int g : levels)
            for (int r : levels) set.push_back({r, g, b});
    return set;
}

namespace {
struct RampRow {
    const char* Text;
    bool R, G, B;
    uint32_t Tint;
};
// The rows must stay in the order of RampColor, since the enum value is the index here and
// RampColorFromText casts an index back to the enum.
constexpr std::array<RampRow, 7> kRamps{{{"White", true, true, true, 0xFFFFFF},
                                         {"Red", true, false, false, 0xFFD7D7},
                                         {"Green", false, true, false, 0xD7FFD7},
                                         {"Blue", false, false, true, 0xD7D7FF},
                                         {"Cyan", false, true, true, 0xAFFFFF},
                                         {"Magenta", true, false, true, 0xFFAFFF},
                                         {"Yellow", true, true, false, 0xFFFFAF}}};
}  // namespace

RampColor RampColorFromText(std::string_view rowText) {
    for (std::size_t i = 0; i < kRamps.size(); ++i)
        if (rowText == kRamps[i].Text) return static_cast<RampColor>(i);
    return RampColor::White;
}

std::vector<Patch> Set1D(int64_t n, RampColor color) {
    const RampRow& row = kRamps[static_cast<std::size_t>(color)];
    std::vector<Patch> set;
    // Channels outside the ramp colour stay 0. Yellow with n = 3 gives (0,0,0), (128,128,0) and
    // (255,255,0).
    for (int level : Levels(n)) set.push_back({row.R ? level : 0, row.G ? level : 0, row.B ? level : 0});
    return set;
}

uint32_t RampTint(RampColor color) { return kRamps[static_cast<std::size_t>(color)].Tint; }

std::string RgbName(const Patch& p, std::string_view sepRG, std::string_view sepGB) {
    std::string name = "R" + Format(p.R, "000");
    name += sepRG;
    name += "G" + Format(p.G, "000");
    name += sepGB;
    name += "B" + Format(p.B, "000");
    return name;
}

std::vector<std::string> DigitRows(int64_t n) {
    if (n >= 10) return {"4"};  // also keeps the cube from overflowing
    // The patch count of the full cube decides the smallest choice: n = 2 gives 8 patches and
    // starts at "1", n = 4 gives 64 and starts at "2", n = 5 gives 125 and starts at "3".
    const int64_t c = n * n * n;
    if (c < 10) return {"1", "2", "3", "4"};
    if (c < 100) return {"2", "3", "4"};
    if (c < 1000) return {"3", "4"};
    return {"4"};
}

RowPatch ReadRow(const std::vector<std::string>& row) {
    auto number = [&row](std::size_t i) { return i < row.size() ? TruncateToInt64(ValAnySeparator(row[i])) : 0; };
    return {row.empty() ? std::string() : row[0], number(1), number(2), number(3)};
}

}  // namespace MonitorChart
