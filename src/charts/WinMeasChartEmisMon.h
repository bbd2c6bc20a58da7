#pragma once
// The "Measure Monitor Chart" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinMeasChartEmisMon : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinMeasChartEmisMon* Instance();

private:
    WinMeasChartEmisMon();
};
