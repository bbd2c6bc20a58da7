#pragma once
// The "Instrument Connection" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinInstrument : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinInstrument* Instance();

private:
    WinInstrument();
};
