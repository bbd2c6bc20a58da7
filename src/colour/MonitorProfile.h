#pragma once
// The monitor's RGB space: what the swatches and the monitor colour values are
// shown in.
#include "common/Array2D.h"

#include <cstdint>
#include <string>
#include <vector>

struct MonitorProfile {
    std::string MonRGBName;
    double MonGamma = 0;
    std::vector<double> MonPrimaries = std::vector<double>(8); // white x, y; red x, y; green x, y; blue x, y
    int64_t MonCompand = 0;
    double MonInvGamma = 0;
    std::vector<double> MonWhite = std::vector<double>(3); // X, Y, Z with Y = 100
    Array2D<double> MonXYZtoRGB{3, 3};
    bool MonRGBChanged = false; // the space changed since the collection windows last drew

    // The monitor space of start-up: sRGB with its primaries and the D65 white.
    void SetMonitorSRGB();
};
