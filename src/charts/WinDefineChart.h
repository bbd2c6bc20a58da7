#pragma once
// The "Define Chart" window (its form and behaviour are still to come). Until
// then it is an ordinary window: it blocks no other window, and Esc or Close
// Window closes it.
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinDefineChart : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinDefineChart* Instance();

    // Close Window: this window, not the collection behind it.
    Q_INVOKABLE bool _FileClose_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WinDefineChart();
};
