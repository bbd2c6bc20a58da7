/*
 * Sets up the shared editor base for transmissive charts; the file-local holder builds the window
 * from the lambda in Instance(), while Existing() never creates one.
 */
#include "charts/WinDefineChartTrans.h"
#include "ui/SingleWindow.h"

namespace {
SingleWindow<WinDefineChartTrans> gWinDefineChartTransInstance;
}

WinDefineChartTrans* WinDefineChartTrans::Instance()
{
    return gWinDefineChartTransInstance.Instance([] { return new WinDefineChartTrans; });
}

WinDefineChartTrans* WinDefineChartTrans::Existing() { return gWinDefineChartTransInstance.Existing(); }

WinDefineChartTrans::WinDefineChartTrans()
    : WinDefineChartEditor(ChartFile::ChartType::Transmissive, "WinDefineChartTrans", "Define Transmissive Chart")
{
}
