#pragma once
// The working RGB space the colour values are computed in.
#include "common/Array2D.h"

#include <cstdint>
#include <string>

struct WorkingSpace {
    std::string grgbname;
    bool LinkRGBToIlluminant = true;
    Array2D<double> gXYZtoRGB{3, 3};
    double ginvgamma = 0;
    int64_t gcompand = 0; // 1 sRGB curve, 2 eciRGB v2 curve, 0 plain gamma
};
