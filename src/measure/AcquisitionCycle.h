#pragma once
// The way one reading goes through a specimen-measuring window: the first
// reading of a series locks the count controls and starts the statistics,
// every reading is folded in and counted, and the reading that completes the
// series makes the specimen, files it in the current collection (a new
// untitled one when none is open), advances the naming, resets the window
// and routes the specimen on where the acquisition does.
#include "measure/Series.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MeasureWindow;
class Specimen;

namespace AcquisitionCycle {

enum class Route { None, Lighting, Difference, LightingThenDifference };

// How an acquisition's specimens are completed.
struct Completion {
    SpectralGrid Grid;
    bool WithSerialNumber = true;
    // "Measuring k of N" while a series goes on (the monitor window), else "Measure k of N".
    bool MeasuringWhileGoing = false;
    // "Measuring 1 of N" after a specimen (the light window's FD-7 and the monitor window).
    bool MeasuringWhenDone = false;
    Route RouteTo = Route::None;
    // The mean is stored as transmittance against the light-box reference.
    bool Relative = false;
};

// Folds the first `points` values of a reading into the series, which the
// window's first reading of a series restarts (count controls locked).
// Nothing is counted yet. A reading with fewer values, or a count the series
// cannot hold, throws std::out_of_range and changes nothing.
void Fold(MeasureWindow& window, Series& series, const std::vector<double>& values, int64_t points);

// Counts the reading just folded; true when it completed the series.
// Otherwise the next-reading signal and progress text are given.
bool Count(MeasureWindow& window, const Completion& completion);

// A new record with the series' statistics and the window's fields. A
// relative completion without a light-box reference throws std::runtime_error.
std::shared_ptr<Specimen> Complete(MeasureWindow& window, const Series& series, const Completion& completion,
                                   const std::string& acquireDate);

// Files the specimens in order and hands the last one off (Filing::HandOff):
// the naming advances and the window resets once for them all, the last
// one's row is the only selection, and each is routed where the completion
// says. The acquisition date of the first is shown.
void FileAndReset(MeasureWindow& window, const std::vector<std::shared_ptr<Specimen>>& specimens,
                  const Completion& completion);

// One reading of a single-condition acquisition on the completion's grid:
// Fold, Count and, when the series is complete, Complete (then adjust) and
// FileAndReset. beforeDone runs after the next-reading signal, or before
// the specimen is filed.
// Returns the specimen filed, or null.
std::shared_ptr<Specimen> TakeReading(MeasureWindow& window, Series& series, const std::vector<double>& values,
                 const Completion& completion, const std::function<void(Specimen&)>& adjust = {},
                 const std::function<void()>& beforeDone = {});

// Ends a reading that was refused: the beep, nothing counted.
void Refuse();

// Runs one acquisition call with the window's timer off; it runs again
// afterwards only while measuring. A failure leaving the call is shown once
// and ends measuring, so it is not met again at every tick.
void Run(MeasureWindow& window, const std::function<void()>& call);

// Ends measuring as Stop does, without the instrument's closing steps.
void Halt(MeasureWindow& window);

// A generic instrument's reading is usable: the call succeeded and delivered
// at least its sample count of values, a count the series can hold.
bool ReadingDelivered(int64_t code, const std::vector<double>& values, int64_t samplesCount);

} // namespace AcquisitionCycle
