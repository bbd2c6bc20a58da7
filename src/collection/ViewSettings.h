#pragma once
// The collection window's view settings that decide what its list cells and
// value panels show. The window copies its own members into one of these
// before it asks the core for texts.
#include <cstdint>
#include <string>

struct CollectionViewSettings {
    bool RelCalculate = false;         // emissive colorimetry relative to the reference specimen
    int64_t LightUnits = 0;            // 0 lux, 1 W/(m^2)
    int64_t MonitorUnits = 0;          // 0 cd/m^2, 1 W/(m^2 sr)
    std::string RGBspace = "sRGB";     // title of the panel's RGB row
    std::string ObsIllum = "2°/D65 Abs.";
    bool DrawWithOriginalData = false; // panel maximum from the measured data, not the 1 nm data

    friend bool operator==(const CollectionViewSettings&, const CollectionViewSettings&) = default;
};
