/*
 * Turns a chart into a patch table and decides the sequence of a measuring pass. Pass hands out
 * one step per acquisition call and holds its own position, while NextPatch and ValidPatch work on
 * a pointer that the caller keeps. SettleTicks and ForInstrument translate the typed wait and the
 * instrument name for that pass.
 */
#include "charts/MonitorChartRun.h"

#include "charts/MonitorChart.h"
#include "common/NumberFormat.h"
#include "common/TextCompare.h"

#include <algorithm>

namespace MonitorChartRun {

PatchTable LoadPatches(const ChartFile::ChartData& chart)
{
    PatchTable t;
    const int64_t sets = std::max<int64_t>(chart.Sets.value_or(0), 0);
    const int64_t n = std::min<int64_t>(sets, static_cast<int64_t>(chart.Rows.size()));
    for (int64_t i = 0; i < n; ++i) {
        const MonitorChart::RowPatch row = MonitorChart::ReadRow(chart.Rows[static_cast<std::size_t>(i)]);
        t.ChartId.push_back(row.Id);
        t.ChartR.push_back(row.R);
        t.ChartG.push_back(row.G);
        t.ChartB.push_back(row.B);
    }
    t.ChartNPatches = n;
    return t;
}

int64_t SettleTicks(std::string_view secondsText)
{
    const double ticks = ValLocal(secondsText) * 60.0;
    // The negated test also sends a NaN to 0.
    if (!(ticks > 0))
        return 0;
    // Capping before the cast keeps a huge number within int64 range. A wait of 1.5 seconds gives
    // 90 ticks, 20 seconds gives 600.
    return static_cast<int64_t>(std::min(ticks, double(kMaxSettleTicks)));
}

MonitorInstrument ForInstrument(std::string_view name)
{
    if (StartsWithIgnoringCase(name, "PR"))
        return MonitorInstrument::PRxxx;
    if (EqualsIgnoringCase(name, "i1Pro"))
        return MonitorInstrument::I1Pro;
    if (EqualsIgnoringCase(name, "i1Pro3(LA)") || EqualsIgnoringCase(name, "i1Pro3(SA)"))
        return MonitorInstrument::I1Pro3;
    if (EqualsIgnoringCase(name, "Spectrolino"))
        return MonitorInstrument::Spectrolino;
    return MonitorInstrument::None;
}

// At least one reading per patch is assumed, so a count of 0 still visits each patch once.
Pass::Pass(int64_t npatches, int64_t readings)
    : npatches_(std::max<int64_t>(npatches, 0)), readings_(std::max<int64_t>(readings, 1))
{
}

bool Pass::Next(Step& step)
{
    if (stopped_ || patch_ >= npatches_)
        return false;
    step.Patch = patch_;
    step.BeginsPatch = reading_ == 0;
    // The step is filled before the position moves on. With 2 patches and 3 readings the calls
    // give patches 0, 0, 0, 1, 1, 1, and BeginsPatch is true on the first and fourth.
    if (++reading_ >= readings_) {
        reading_ = 0;
        ++patch_;
    }
    return true;
}

int64_t NextPatch(int64_t current, int64_t npatches)
{
    // An out-of-range pointer counts as patch 0 before the step, so with 5 patches 4 gives 0 and
    // 12 gives 1.
    const int64_t next = ValidPatch(current, npatches) + 1;
    return next >= npatches ? 0 : next;
}

int64_t ValidPatch(int64_t current, int64_t npatches)
{
    return current >= 0 && current < npatches ? current : 0;
}

} // namespace MonitorChartRun
