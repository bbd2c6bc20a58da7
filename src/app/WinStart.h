#pragma once
// The start window: open a collection, measure specimens or a chart.
#include "ui/AppWindow.h"

class QPushButton;

class WinStart : public AppWindow {
    Q_OBJECT
public:
    // The start window, created and shown on first use.
    static WinStart* Instance();
    // The start window if it was ever made, else null.
    static WinStart* Existing();

    QPushButton* BvlOpenExisting = nullptr;
    QPushButton* BvlMeasSpecimens = nullptr;
    QPushButton* BvlMeasChart = nullptr;
    QPushButton* BtnCancel = nullptr;

    void Event_Open();
    void BvlOpenExisting_Action();
    void BvlMeasSpecimens_Action();
    void BvlMeasChart_Action();
    void BtnCancel_Action();

private:
    WinStart();
};
