#pragma once
// How the four specimen windows take an i1Pro reading: the conditioning of
// the raw values for the window's spectrum type and the progress label.
#include <cstdint>
#include <string>
#include <vector>

// The values that enter the statistics from one reading of 36 values:
// reflective (type 3) with 380 and 390 nm set to 0 under the filter "UV-Cut"
// or the condition "M2"; light (0) and monitor (1) divided by 1000;
// transmissive (4) as read.
std::vector<double> ConditionI1Reading(const std::vector<double>& raw, int64_t spectrumType,
                                       const std::string& filter, const std::string& illuminant);

// The progress label naming reading k of n still to come: "Measure k of n",
// in the monitor window (type 1) "Measuring k of n".
std::string I1ProgressText(int64_t spectrumType, int64_t k, int64_t n);
// The label after a completed specimen: "Measure 1 of n", in the light and
// monitor windows (types 0 and 1) "Measuring 1 of n".
std::string I1ReadyText(int64_t spectrumType, int64_t n);
