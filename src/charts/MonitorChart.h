#pragma once
// The monitor chart editor's arithmetic: RGB levels, the generated sets in
// their patch order, RGB names and the digit counts a set size suggests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MonitorChart {

// Smallest and largest samples per dimension that a set accepts.
inline constexpr int kMinSamples = 2;
inline constexpr int kMaxSamples = 17;

// The n levels from 0 to 255, j * 255 / (n - 1) rounded half up. Empty for n
// outside 2 to 17 (1 would divide by zero; more would ask for n^3 patches).
std::vector<int> Levels(int64_t n);

struct Patch {
    int R = 0, G = 0, B = 0;
};

// Every combination of the levels, blue outermost and red innermost.
std::vector<Patch> Set3D(int64_t n);

// The colours of the 1D popup, in row order.
enum class RampColor { White, Red, Green, Blue, Cyan, Magenta, Yellow };
RampColor RampColorFromText(std::string_view rowText);  // White for unknown text

// A ramp from black to the full colour.
std::vector<Patch> Set1D(int64_t n, RampColor color);

// The tint of the samples field for a ramp colour, as 0xRRGGBB.
uint32_t RampTint(RampColor color);

// "R", "G", "B" with each value in three digits: R128-G000-B255.
std::string RgbName(const Patch& p, std::string_view sepRG, std::string_view sepGB);

// A row of a monitor chart file: the ID and the three values as written
// (either decimal separator, cut toward zero; a missing field reads 0).
struct RowPatch {
    std::string Id;
    int64_t R = 0, G = 0, B = 0;
};
RowPatch ReadRow(const std::vector<std::string>& row);

// The digit counts offered for n samples per dimension, smallest first.
std::vector<std::string> DigitRows(int64_t n);

}  // namespace MonitorChart
