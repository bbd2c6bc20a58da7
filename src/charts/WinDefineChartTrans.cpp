#include "charts/WinDefineChartTrans.h"
#include "ui/SingleWindow.h"

namespace {
SingleWindow<WinDefineChartTrans> gInstance;
}

WinDefineChartTrans* WinDefineChartTrans::Instance()
{
    return gInstance.Instance([] { return new WinDefineChartTrans; });
}

WinDefineChartTrans* WinDefineChartTrans::Existing() { return gInstance.Existing(); }

WinDefineChartTrans::WinDefineChartTrans()
    : WinDefineChartEditor(ChartFile::ChartType::Transmissive, "WinDefineChartTrans", "Define Transmissive Chart")
{
}
