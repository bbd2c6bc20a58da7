#pragma once
// The reading cycle of a chart patch as every acquisition of the chart
// windows runs it: the reading folded into the patch's statistics (its first
// reading restarting them and locking the count), counted, and at the
// patch's last reading its specimens made from the statistics and the
// window's fields, filed in the current collection (a new untitled one when
// none is open), the patch painted and the next one framed, then routed to
// the Difference window where the member routes.
#include "charts/ChartMembers.h"

#include <memory>
#include <vector>

class Specimen;
class WinMeasChart;

namespace ChartAcquisition {

// The window's entry fields for a specimen of the patch in progress.
MeasureFields PatchFields(const WinMeasChart& w, const ChartMembers::Row& row);

// One single-condition reading of `grid.NumData` values (fewer throw
// std::out_of_range before anything changes). 380 and 390 nm are cleared as
// the member's row says. Returns the specimen filed, or null while the patch
// goes on.
std::shared_ptr<Specimen> TakeReading(WinMeasChart& w, const ChartMembers::Row& row, std::vector<double> values,
                                      const SpectralGrid& grid);

// One reading of every condition of the member's row, in its order (each at
// least the grid's values, else std::out_of_range before anything changes).
// Returns the specimens filed, or none while the patch goes on.
std::vector<std::shared_ptr<Specimen>> TakeConditionReading(WinMeasChart& w, const ChartMembers::Row& row,
                                                            const std::vector<std::vector<double>>& spectra);

// Runs one acquisition with the window's polling off; it polls again
// afterwards while the run lasts. An error leaving the call leaves polling
// off for the caller to report.
template <typename F>
void Paused(WinMeasChart& w, F&& body);

} // namespace ChartAcquisition

#include "charts/WinMeasChart.h"

template <typename F>
void ChartAcquisition::Paused(WinMeasChart& w, F&& body)
{
    w.PausePolling();
    body();
    w.ResumePolling();
}
