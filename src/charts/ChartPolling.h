#pragma once
// What the chart-measuring windows poll and read beyond the specimen windows'
// rules: the transmissive window reads the i1Pro, the i1Pro3 and the
// Spectrolino on its ticks, and on Measure also the Photo Research
// instruments, always in one condition; and a chart patch is measured in one ColorEye XTH geometry.
#include "measure/MeasureRules.h"

#include <string_view>


namespace ChartPolling {

MeasureRules::TickPlan TransmissiveTick(std::string_view instrumentName);
MeasureRules::AcquisitionRoutine TransmissiveMeasure(std::string_view instrumentName);

// The Spectrolino's Measure press triggers a reading first: the acquisition
// to run, AcquisitionRoutine::None when the trigger was not acknowledged.
MeasureRules::AcquisitionRoutine TriggerSpectrolino();

// A patch receives one specimen, so the combined geometry is refused at Start.
bool XthGeometryRefused(std::string_view instrumentName, std::string_view geometry);
inline constexpr const char* kXthGeometryRefused =
    "** Error ** Charts are measured in one geometry; choose Sphere-SCI or Sphere-SCE in the Instrument "
    "Connection window.";

} // namespace ChartPolling
