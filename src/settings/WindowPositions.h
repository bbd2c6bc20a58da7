#pragma once
// Where the connection window and the measuring windows were last left; the
// window-positions file keeps them between runs.
#include <cstdint>

struct WindowPositions {
    int64_t WInstrumentLeft = 0, WInstrumentTop = 0;
    int64_t WMeasSpecReflLeft = 0, WMeasSpecReflTop = 0;
    int64_t WMeasSpecTransLeft = 0, WMeasSpecTransTop = 0;
    int64_t WMeasSpecEmisLeft = 0, WMeasSpecEmisTop = 0;
    int64_t WMeasSpecEmisMonLeft = 0, WMeasSpecEmisMonTop = 0;
    int64_t WMeasChartReflLeft = 0, WMeasChartReflTop = 0;
    int64_t WMeasChartTransLeft = 0, WMeasChartTransTop = 0;
    int64_t WMeasChartEmisMonLeft = 0, WMeasChartEmisMonTop = 0;
    int64_t WToolsLeft = 0, WToolsTop = 0; // kept, never used to place the palette
};
