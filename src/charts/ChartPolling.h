#pragma once
// What the chart-measuring windows poll and read beyond the specimen windows'
// rules: the transmissive window reads only the i1Pro and the i1Pro3 on its
// ticks, and on Measure also the Photo Research instruments, always in one
// condition; and a chart patch is measured in one ColorEye XTH geometry.
#include "measure/MeasureRules.h"

#include <string_view>

namespace ChartPolling {

MeasureRules::TickPlan TransmissiveTick(std::string_view instrumentName);
MeasureRules::Acquisition TransmissiveMeasure(std::string_view instrumentName);

// A patch receives one specimen, so the combined geometry is refused at Start.
bool XthGeometryRefused(std::string_view instrumentName, std::string_view geometry);
inline constexpr const char* kXthGeometryRefused =
    "** Error ** Charts are measured in one geometry; choose Sphere-SCI or Sphere-SCE in the Instrument "
    "Connection window.";

} // namespace ChartPolling
