#pragma once
// The "Metamerism and Color Inconstancy" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinMetamerism : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinMetamerism* Instance();

private:
    WinMetamerism();
};
