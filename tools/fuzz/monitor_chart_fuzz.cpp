// The monitor chart editor's reading of a chart file: the rules every chart
// reader shares, then each row's ID and values, and the RGB name a row's
// values give.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "charts/ChartFile.h"
#include "charts/MonitorChart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ChartFile::ChartData chart;
    if (ChartFile::Read(text, ChartFile::ChartType::EmissiveMonitor, chart) != ChartFile::ReadStatus::Ok)
        return 0;
    for (const ChartFile::Row& row : chart.Rows) {
        const MonitorChart::RowPatch p = MonitorChart::ReadRow(row);
        MonitorChart::RgbName({static_cast<int>(p.R & 0xFF), static_cast<int>(p.G & 0xFF), static_cast<int>(p.B & 0xFF)},
                              "-", "-");
    }
    return 0;
}
