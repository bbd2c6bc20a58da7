#pragma once
// The "Preferences" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinPreferences : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinPreferences* Instance();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WinPreferences();
};
