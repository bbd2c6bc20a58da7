#pragma once
// The Tools palette: the way into the tool windows and measuring.
#include "ui/AppWindow.h"

class QPushButton;

class WinTools : public AppWindow {
    Q_OBJECT
public:
    // The palette, created on first use.
    static WinTools* Instance();
    // The palette if it was ever made, else null.
    static WinTools* Existing();

    QPushButton* BvlPaper = nullptr;
    QPushButton* BvlMetamerism = nullptr;
    QPushButton* BvlGamut = nullptr;
    QPushButton* BvlMeasSpec = nullptr;
    QPushButton* BvlMeasChart = nullptr;
    QPushButton* BvlDefChart = nullptr;
    QPushButton* BvlGraph2D = nullptr;
    QPushButton* BvlLight = nullptr;
    QPushButton* BvlCalculate = nullptr;
    QPushButton* BvlDifference = nullptr;
    QPushButton* BvlSearch = nullptr;
    QPushButton* BvlMakeLightSource = nullptr;
    QPushButton* BvlMakeChartImage = nullptr;

    void BvlPaper_Action();
    void BvlMetamerism_Action();
    bool BvlGamut_MouseDown(int x, int y);
    void BvlMeasSpec_Action();
    void BvlMeasChart_Action();
    void BvlDefChart_Action();
    void BvlGraph2D_Action();
    void BvlLight_Action();
    void BvlCalculate_Action();
    void BvlDifference_Action();
    void BvlSearch_Action();
    void BvlMakeLightSource_Action();
    void BvlMakeChartImage_Action();
    void Event_Moved();

    // Shows the connection window, then the measuring window of the current
    // spectrum type when an instrument is connected, or else records the
    // pending request. Does nothing more while a request of the other kind waits.
    static void ShowMeasuringWindows(bool chart);

protected:
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WinTools();
};
