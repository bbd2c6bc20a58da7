#pragma once
// The "Define Chart" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinDefineChart : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinDefineChart* Instance();

private:
    WinDefineChart();
};
