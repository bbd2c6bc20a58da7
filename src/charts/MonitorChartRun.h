#pragma once
// The monitor chart window's patch table and the order of its pass: which
// patch each acquisition call measures, how long a shown patch settles and
// which acquisition an instrument takes.
#include "charts/ChartFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MonitorChartRun {

// The patches of a loaded chart; the four arrays always hold ChartNPatches
// entries, one per row read.
struct PatchTable {
    std::vector<std::string> ChartId;
    std::vector<int64_t> ChartR, ChartG, ChartB;
    int64_t ChartNPatches = 0;
};

// The rows of the chart within its NUMBER_OF_SETS count; a count larger than
// the rows read gives only the rows, a missing or negative count none.
PatchTable LoadPatches(const ChartFile::ChartData& chart);

// The settle wait never exceeds the slider's 10 s.
inline constexpr int64_t kMaxSettleTicks = 600;
// Seconds as typed, in ticks of 1/60 s cut toward zero; text without a
// number waits nothing.
int64_t SettleTicks(std::string_view secondsText);

// The reading of each instrument; every other name takes none.
enum class MonitorInstrument { None, I1Pro, I1Pro3, PRxxx, Spectrolino };
MonitorInstrument ForInstrument(std::string_view instrumentName);

// One acquisition call of a pass. A call that begins a patch shows the patch
// and waits the settle time first, and the patch's gathering starts afresh.
struct Step {
    int64_t Patch = 0;
    bool BeginsPatch = false;
};

// The calls of a Start pass: every patch in order, `readings` calls each.
class Pass {
public:
    Pass(int64_t npatches, int64_t readings);
    // The next call; false once the pass is over or stopped.
    bool Next(Step& step);
    void Stop() { stopped_ = true; }

private:
    int64_t npatches_, readings_;
    int64_t patch_ = 0, reading_ = 0;
    bool stopped_ = false;
};

// The patch after `current`, back to 0 after the last; a pointer beyond the
// chart (a shorter chart loaded since) starts again at 0.
int64_t NextPatch(int64_t current, int64_t npatches);
// `current` when it names a patch, otherwise 0.
int64_t ValidPatch(int64_t current, int64_t npatches);

} // namespace MonitorChartRun
