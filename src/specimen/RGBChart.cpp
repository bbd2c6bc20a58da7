/*
 * Resizes the chart's four parallel arrays together, turning a bound below -1 or a failed
 * allocation into false.
 */
#include "specimen/RGBChart.h"

#include <new>
#include <stdexcept>

namespace RGBChart {

bool ResizeRGBChart(int64_t n)
{
    try {
        if (n < -1)
            throw std::length_error("negative upper bound");
        // A bound of -1 gives size 0.
        const auto size = static_cast<std::size_t>(n + 1);
        RGBChartRed.resize(size);
        RGBChartGrn.resize(size);
        RGBChartBlu.resize(size);
        RGBChartId.resize(size);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace RGBChart
