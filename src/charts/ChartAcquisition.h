#pragma once
// The reading cycle every acquisition of the chart windows shares: a reading
// folded into the sums of the patch in progress, and on the last reading of
// the patch its record completed from the statistics, the chart information
// and the instrument settings, filed into the current collection (a new
// untitled one when none is open), the patch coloured, the pointer moved on
// and the record routed where the acquisition does.
#include "measure/Series.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class Specimen;
class WinMeasChart;

namespace ChartAcquisition {

struct Completion {
    SpectralGrid Grid;
    bool WithSerialNumber = false; // InstrSerNum from the instrument
    bool Route = false;            // to the Difference window when ChkDifference is ticked
    bool Relative = false;         // the mean as transmittance against the light box
};

// Polling is off while an acquisition runs and repeats again on its ordinary
// exits; an error leaving it is the caller's, which stops the run.
class TimerPause {
public:
    explicit TimerPause(WinMeasChart& w);
    ~TimerPause();
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

private:
    WinMeasChart& w_;
    int exceptions_;
};

// The chart information as the completed record takes it; Identifier1 is
// the name of the patch in progress.
MeasureFields Fields(const WinMeasChart& w);

// Folds x[0 .. Grid.NumData-1] into the patch in progress. The reading that
// completes the patch makes, files and routes its record, which is returned
// (`adjust` runs on it before filing); null otherwise. A reading with fewer
// values throws std::out_of_range and changes nothing.
std::shared_ptr<Specimen> TakeReading(WinMeasChart& w, const std::vector<double>& x, const Completion& c,
                                      const std::function<void(Specimen&)>& adjust = {});

// The statistics of the patch's sums into elements 0 .. points-1 of the
// record: the mean (or the transmittance against the light box) and the
// sample standard deviation.
void StoreStatistics(const WinMeasChart& w, Specimen& s, int64_t points, bool relative);

// Files the completed records of one patch in order, the last one the only
// selected row; the patch takes the last one's colour and the window moves
// on to the next patch; then each is routed when `route` and ChkDifference.
void FileAndAdvance(WinMeasChart& w, const std::vector<std::shared_ptr<Specimen>>& specimens, bool route);

} // namespace ChartAcquisition
