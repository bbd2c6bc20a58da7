// The chart file reading rules, under each of the three chart types, a
// written file read back, the chart-measuring windows' loading with the map
// laid out and clicked, and the difference map's reading.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "charts/ChartFile.h"
#include "charts/ChartMap.h"
#include "charts/ChartRun.h"
#include "charts/MonitorChartRun.h"
#include "difference/DiffChartMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (auto type : {ChartFile::ChartType::Reflective, ChartFile::ChartType::Transmissive,
                      ChartFile::ChartType::EmissiveMonitor}) {
        ChartFile::ChartData chart;
        if (ChartFile::Read(text, type, chart) != ChartFile::ReadStatus::Ok)
            continue;
        // What was read must write a file that reads back with the same rows.
        ChartFile::ChartInfo info;
        info.Name = chart.Name.value_or("");
        const std::string written = ChartFile::Write(type, info, chart.Rows);
        ChartFile::ChartData again;
        if (ChartFile::Read(written, type, again) != ChartFile::ReadStatus::Ok || again.Rows.size() != chart.Rows.size())
            __builtin_trap();
        if (type == ChartFile::ChartType::EmissiveMonitor) {
            // The monitor patch table: never more patches than rows, arrays in step.
            const MonitorChartRun::PatchTable t = MonitorChartRun::LoadPatches(chart);
            const auto n = static_cast<size_t>(t.ChartNPatches);
            if (n > chart.Rows.size() || t.ChartId.size() != n || t.ChartR.size() != n || t.ChartG.size() != n ||
                t.ChartB.size() != n)
                __builtin_trap();
            continue;
        }
        ChartRun run;
        run.LoadChart(chart, type);
        const ChartMap::Drawing map = ChartMap::Layout(run, 480, 480);
        if (map.Patches.size() != static_cast<size_t>(run.npatches) && !map.Patches.empty())
            __builtin_trap();
        for (int64_t x = 0; x < 480; x += 37)
            ChartMap::Pick(run, x, x / 2);
        run.SetPatchPointer(run.npatches);
    }
    // The difference map's reading: never more patches than the file holds rows.
    DiffChartMap::Chart map;
    if (DiffChartMap::Read(text, map) == DiffChartMap::ReadStatus::Ok && map.Patches.size() > size)
        __builtin_trap();
    return 0;
}
