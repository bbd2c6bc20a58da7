#pragma once
// The "Measure Reflective Chart Patches Individually" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinMeasChartRefl : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinMeasChartRefl* Instance();

private:
    WinMeasChartRefl();
};
