/*
 * Prepares raw i1 values for the statistics and words the progress labels, using only the
 * arguments given.
 */
#include "measure/I1ProCycle.h"

#include "common/TextCompare.h"
#include "specimen/SpectrumType.h"

#include <algorithm>

std::vector<double> ConditionI1Reading(const std::vector<double>& raw, int64_t spectrumType,
                                       const std::string& filter, const std::string& illuminant)
{
    // The result has 36 values whatever the input: a longer reading is cut, and one of 30 values
    // gets six zeros at the end. This also makes x[0] and x[1] below valid for an empty reading.
    std::vector<double> x(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(raw.size(), 36)));
    x.resize(36, 0.0);
    switch (spectrumType) {
    case SpectrumType::Reflective:
        // Below 400 nm a UV-cut reading holds no usable light.
        if (EqualsIgnoringCase(filter, "UV-Cut") || EqualsIgnoringCase(illuminant, "M2"))
            x[0] = x[1] = 0.0;
        break;
    case SpectrumType::Light:
    case SpectrumType::Monitor:
        // A raw 2500 becomes 2.5.
        for (double& v : x)
            v /= 1000.0;
        break;
    default: break;
    }
    return x;
}

std::string I1ProgressText(int64_t spectrumType, int64_t k, int64_t n)
{
    return std::string(spectrumType == SpectrumType::Monitor ? "Measuring " : "Measure ") + std::to_string(k) +
           " of " + std::to_string(n);
}

std::string I1ReadyText(int64_t spectrumType, int64_t n)
{
    // Light differs from I1ProgressText here: its label says "Measure 2 of 5" during a series but
    // "Measuring 1 of 5" after a specimen.
    const bool emissive = spectrumType == SpectrumType::Light || spectrumType == SpectrumType::Monitor;
    return std::string(emissive ? "Measuring 1 of " : "Measure 1 of ") + std::to_string(n);
}
