/*
 * Keeps the single reflective chart editor in a file-local holder: Instance() supplies the factory
 * that fills it, Existing() only reads it, and the constructor hands the base its chart type.
 */
#include "charts/WinDefineChartRefl.h"
#include "ui/SingleWindow.h"

namespace {
SingleWindow<WinDefineChartRefl> gWinDefineChartReflInstance;
}

WinDefineChartRefl* WinDefineChartRefl::Instance()
{
    return gWinDefineChartReflInstance.Instance([] { return new WinDefineChartRefl; });
}

WinDefineChartRefl* WinDefineChartRefl::Existing() { return gWinDefineChartReflInstance.Existing(); }

WinDefineChartRefl::WinDefineChartRefl()
    : WinDefineChartEditor(ChartFile::ChartType::Reflective, "WinDefineChartRefl", "Define Reflective Chart")
{
}
