#pragma once
// The "Measure Reflective Specimens" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinMeasSpecRefl : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinMeasSpecRefl* Instance();

private:
    WinMeasSpecRefl();
};
