#include "charts/WinMeasChartTrans.h"

namespace {
QPointer<WinMeasChartTrans> gInstance;
}

WinMeasChartTrans* WinMeasChartTrans::Instance()
{
    if (!gInstance)
        gInstance = new WinMeasChartTrans;
    return gInstance.data();
}

WinMeasChartTrans::WinMeasChartTrans() : AppWindow(Qt::Tool)
{
    setObjectName(QStringLiteral("WinMeasChartTrans"));
    setWindowTitle(QStringLiteral("Measure Transmissive Chart"));
    SetContentSize(640, 480, true);
}
