#pragma once
// The "Measure Monitor Specimens" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinMeasSpecEmisMon : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinMeasSpecEmisMon* Instance();

private:
    WinMeasSpecEmisMon();
};
