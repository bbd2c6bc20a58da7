#pragma once
// The "Make Chart Image from Specimens" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinMakeImageFromSpecimens : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinMakeImageFromSpecimens* Instance();

private:
    WinMakeImageFromSpecimens();
};
