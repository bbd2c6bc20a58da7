#pragma once
// The "Search" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinSearch : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinSearch* Instance();

    // Adds the specimens of specimen clipboard text.
    void ProcessPasteString(const QString& text);

private:
    WinSearch();
};
