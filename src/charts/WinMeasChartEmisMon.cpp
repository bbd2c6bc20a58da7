#include "charts/WinMeasChartEmisMon.h"

namespace {
QPointer<WinMeasChartEmisMon> gInstance;
}

WinMeasChartEmisMon* WinMeasChartEmisMon::Instance()
{
    if (!gInstance)
        gInstance = new WinMeasChartEmisMon;
    return gInstance.data();
}

WinMeasChartEmisMon::WinMeasChartEmisMon() : AppWindow(Qt::Tool)
{
    setObjectName(QStringLiteral("WinMeasChartEmisMon"));
    setWindowTitle(QStringLiteral("Measure Monitor Chart"));
    SetContentSize(640, 480, true);
}
