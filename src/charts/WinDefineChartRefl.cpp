#include "charts/WinDefineChartRefl.h"

namespace {
QPointer<WinDefineChartRefl> gInstance;
}

WinDefineChartRefl* WinDefineChartRefl::Instance()
{
    if (!gInstance)
        gInstance = new WinDefineChartRefl;
    return gInstance.data();
}

WinDefineChartRefl* WinDefineChartRefl::Existing() { return gInstance.data(); }

WinDefineChartRefl::WinDefineChartRefl()
    : WinDefineChartEditor(ChartFile::ChartType::Reflective, "WinDefineChartRefl", "Define Reflective Chart")
{
}
