#pragma once
// The "Measure Transmissive Specimens" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinMeasSpecTrans : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinMeasSpecTrans* Instance();

private:
    WinMeasSpecTrans();
};
