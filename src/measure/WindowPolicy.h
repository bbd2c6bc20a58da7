#pragma once
// What the light, monitor and transmissive specimen windows do for the
// connected instrument: which acquisition a Measure press or a timer tick
// runs, how opening sets the buttons, what Start, Stop and closing do beyond
// the common steps, and the progress words of their acquisitions.
#include "measure/MeasureRules.h"

#include <cstdint>
#include <string_view>

namespace WindowPolicy {

enum class MeasureWindowKind { Transmissive, Light, Monitor };

// A Measure press, by the instrument name with every "PR..." model counted as
// "Photo Research". A driver object is started by the window itself where its
// policy says so.
MeasureRules::AcquisitionRoutine OnMeasure(MeasureWindowKind kind, std::string_view instrumentName);
// A timer tick, by the instrument name unchanged: a Photo Research instrument
// is read only by Measure.
MeasureRules::TickPlan OnTick(MeasureWindowKind kind, std::string_view instrumentName);

// The buttons after opening: nothing without a connected instrument, Measure
// alone for a Photo Research instrument, Start for any other.
MeasureRules::OpenControls Opening(bool connected, std::string_view instrumentName);

// Readings an instrument still holds are thrown away before Start polls.
MeasureRules::Flush StartDrain(MeasureWindowKind kind, std::string_view instrumentName);
// Whether Start enables Measure: the FD-7 is read only by its own button.
bool MeasureEnabledAfterStart(MeasureWindowKind kind, std::string_view instrumentName);

struct Policy {
    int64_t clearLast = 400;              // last element ClearSpecimen sets to 0
    bool clearOnOpen = false;             // opening calls ClearSpecimen
    const char* initialProgress = "";     // the progress label as the form builds it
    bool startsDriverOnMeasure = false;   // Measure starts an instrument driver's measurement
    bool enableSaveAs = false;            // Measure and ticks keep the collection's Save As available
    bool stopOnClose = false;             // closing resets the caption and Measure
    bool hideSwatchOnStop = false;        // Stop hides the display swatch when measuring a monitor
    bool swatchFollowsWindow = false;     // opening shows the swatch, closing hides it (monitor)
};
const Policy& PolicyOf(MeasureWindowKind kind);

// The progress words an acquisition writes: the label after a specimen is
// stored ("Measuring 1 of ") and while more readings remain ("Measure ").
struct ProgressWords {
    const char* first;
    const char* next;
};
ProgressWords ProgressOf(MeasureWindowKind kind, MeasureRules::AcquisitionRoutine acquisition);

// The spectrum type of a monitor.
inline constexpr int64_t kMonitorSpectrumType = 1;

} // namespace WindowPolicy
