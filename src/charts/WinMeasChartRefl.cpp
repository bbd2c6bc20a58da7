#include "charts/WinMeasChartRefl.h"

namespace {
QPointer<WinMeasChartRefl> gInstance;
}

WinMeasChartRefl* WinMeasChartRefl::Instance()
{
    if (!gInstance)
        gInstance = new WinMeasChartRefl;
    return gInstance.data();
}

WinMeasChartRefl::WinMeasChartRefl() : AppWindow(Qt::Tool)
{
    setObjectName(QStringLiteral("WinMeasChartRefl"));
    setWindowTitle(QStringLiteral("Measure Reflective Chart Patches Individually"));
    SetContentSize(640, 480, true);
}
