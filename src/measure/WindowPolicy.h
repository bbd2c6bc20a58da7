#pragma once
// What each specimen-measuring window of light, monitors and transmissive
// samples does for the connected instrument: which acquisition a Measure
// press or a timer tick runs, how opening sets the buttons, what Start, Stop
// and closing do beyond the common steps, and the progress words.
#include <cstdint>
#include <string>
#include <string_view>

namespace WindowPolicy {

enum class MeasureWindowKind { Transmissive, Light, Monitor };

// The acquisition a press or a tick hands the reading to. StartMeasurement
// asks the instrument driver to start one; the reading comes at a later tick.
enum class Acquisition { None, I1, I1Pro3, PRxxx, Spectrolino, FD7, Generic, StartMeasurement };

// What must hold before the acquisition runs.
enum class Gate {
    Always,
    SpectrolinoTriggered,  // the window's trigger returned 1
    I1ButtonPressed,       // the i1Pro's button was pressed
    I1Pro3ButtonPressed,
    MeasureCompleted,      // the MYIRO-1 reported a completed measurement
};

struct Reading {
    Acquisition acquisition = Acquisition::None;
    Gate gate = Gate::Always;
    bool operator==(const Reading&) const = default;
};

// The instrument name that Measure, opening and closing go by: a Photo
// Research model name ("PR...") counts as "Photo Research".
std::string MeasureName(std::string_view instrumentName);

// A Measure press; `hasDriver` when the application has an instrument driver
// object (the MYIRO-1), which the light and monitor windows start instead.
Reading OnMeasure(MeasureWindowKind kind, std::string_view instrumentName, bool hasDriver);
// A timer tick, by the instrument name unchanged.
Reading OnTick(MeasureWindowKind kind, std::string_view instrumentName);

// The buttons after opening.
struct OpeningButtons {
    bool startEnabled = false;
    bool measureEnabled = false;
    bool operator==(const OpeningButtons&) const = default;
};
OpeningButtons Opening(bool connected, std::string_view instrumentName);

// Readings an instrument still holds are thrown away before Start polls.
enum class Drain { None, I1, I1Pro3 };
Drain StartDrain(MeasureWindowKind kind, std::string_view instrumentName);
// Whether Start enables Measure: the FD-7 is read only by its own button.
bool MeasureEnabledAfterStart(MeasureWindowKind kind, std::string_view instrumentName);

struct Policy {
    int64_t clearLast = 400;           // last element ClearSpecimen sets to 0
    bool clearOnOpen = false;          // opening calls ClearSpecimen
    bool enableCountOnOpen = false;    // opening enables the count field and arrows
    const char* initialProgress = "";  // the progress label as the form builds it
    bool enableSaveAs = false;         // Measure and ticks keep the collection's Save As available
    bool stopOnClose = false;          // closing switches the timer off and resets the buttons
    bool hideSwatchOnStop = false;     // Stop hides the display swatch when measuring a monitor
    bool swatchFollowsWindow = false;  // opening shows the swatch and closing hides it (monitor)
};
const Policy& PolicyOf(MeasureWindowKind kind);

// The progress words an acquisition writes: the label after a specimen is
// stored ("Measuring 1 of ") and while more readings remain ("Measure ").
struct ProgressWords {
    const char* first;
    const char* next;
};
ProgressWords ProgressOf(MeasureWindowKind kind, Acquisition acquisition);

// The spectrum type of a monitor.
inline constexpr int64_t kMonitorSpectrumType = 1;

} // namespace WindowPolicy
