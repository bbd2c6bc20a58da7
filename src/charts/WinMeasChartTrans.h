#pragma once
// The "Measure Transmissive Chart" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinMeasChartTrans : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinMeasChartTrans* Instance();

private:
    WinMeasChartTrans();
};
