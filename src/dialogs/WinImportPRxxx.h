#pragma once
// The "Import PR-xxx" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinImportPRxxx : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinImportPRxxx* Instance();

private:
    WinImportPRxxx();
};
