#include "charts/WinDefineChartRefl.h"
#include "ui/SingleWindow.h"

namespace {
SingleWindow<WinDefineChartRefl> gInstance;
}

WinDefineChartRefl* WinDefineChartRefl::Instance()
{
    return gInstance.Instance([] { return new WinDefineChartRefl; });
}

WinDefineChartRefl* WinDefineChartRefl::Existing() { return gInstance.Existing(); }

WinDefineChartRefl::WinDefineChartRefl()
    : WinDefineChartEditor(ChartFile::ChartType::Reflective, "WinDefineChartRefl", "Define Reflective Chart")
{
}
