#pragma once
// The spectral search's tolerance and how its spectrum graph draws.
#include "common/Color.h"

#include <cstdint>

struct SearchDefaults {
    double SearchTolerance = 0;
    Color SearchSpecBackgroundColor{255, 255, 255};
    Color SearchSpecLineColor{0, 0, 0};
    int64_t SearchSpecLineWidth = 2;
    bool SearchSpecShowGridH = false;
    bool SearchSpecShowGridV = false;
    Color SearchSpecGridLineColor{240, 240, 240};
};
