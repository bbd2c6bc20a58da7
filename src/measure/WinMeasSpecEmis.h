#pragma once
// The "Measure Light Specimens" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinMeasSpecEmis : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinMeasSpecEmis* Instance();

private:
    WinMeasSpecEmis();
};
