#pragma once
// The application-wide buffer of one RGB patch chart: four parallel arrays, index i
// describing patch i. The monitor chart editor fills it when it closes with changes.
#include <cstdint>
#include <string>
#include <vector>

namespace RGBChart {

inline std::vector<int64_t> RGBChartRed;
inline std::vector<int64_t> RGBChartGrn;
inline std::vector<int64_t> RGBChartBlu;
inline std::vector<std::string> RGBChartId;

inline constexpr const char* kRGBChartStorageMessage = "** Error ** Unable to allocate RGB chart storage.";

// Sets the upper bound of all four arrays to n (n + 1 elements; -1 empties them),
// keeping the elements up to n. False when that storage cannot be had (the window
// then says kRGBChartStorageMessage); arrays resized before it keep their new size.
bool ResizeRGBChart(int64_t n);

} // namespace RGBChart
