#include "charts/WinDefineChartTrans.h"

namespace {
QPointer<WinDefineChartTrans> gInstance;
}

WinDefineChartTrans* WinDefineChartTrans::Instance()
{
    if (!gInstance)
        gInstance = new WinDefineChartTrans;
    return gInstance.data();
}

WinDefineChartTrans* WinDefineChartTrans::Existing() { return gInstance.data(); }

WinDefineChartTrans::WinDefineChartTrans()
    : WinDefineChartEditor(ChartFile::ChartType::Transmissive, "WinDefineChartTrans", "Define Transmissive Chart")
{
}
