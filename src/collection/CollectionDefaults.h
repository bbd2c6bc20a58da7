#pragma once
// The conditions and spectrum drawing a new collection window starts with.
#include "common/Color.h"

#include <cstdint>
#include <string>

struct CollectionDefaults {
    int64_t CollObserver = 0;   // 0 CIE 1931 2-degree, 1 CIE 1964 10-degree
    int64_t CollIlluminant = 4; // D65
    double CollCcoef = 0.0;     // CIECAM02 c, Nc and F
    double CollChromInductFactor = 0.0;
    double CollDegreeOfAdapt = 0.0;
    double CollLuminanceAmbient = 200.0; // La in cd/m2
    int64_t CollLightUnits = 0;          // 0 lx, 1 W/m2
    int64_t CollMonitorUnits = 0;        // 0 cd/m2, 1 W/(m2 sr)
    bool CollSpecDrawWithSpectralBackground = false;
    Color CollSpecBackgroundColor{255, 255, 255};
    bool CollSpecDrawWithOriginalData = false; // false draws the 1 nm data
    bool CollSpecDrawWithSpecimenColor = false;
    Color CollSpecLineColor{0, 0, 0};
    int64_t CollSpecLineWidth = 2;
    bool CollSpecShowGridH = true;
    bool CollSpecShowGridV = true;
    Color CollSpecGridLineColor{240, 240, 240};
    double CollSpecLogScaleMin = 0.01;
    std::string CollSpecRTScale; // "0-1" or "0-100%"; empty draws as percent
    double CollSpecRTScaleFactor = 100.0;
    int64_t CollSpecScaleEmissiveLight = 0; // 0 each maximum, 1 maximum of all, 2 value at 560 nm
    int64_t CollSpecYAxisScaling = 0;       // 0 linear, 1 logarithmic
};
