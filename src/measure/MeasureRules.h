#pragma once
// Rules of the specimen-measuring windows that need no window: naming of the
// next specimen, the repeat count, the production date, the entry fields a
// specimen takes from the form, the ColorEye XTH trigger codes, and which
// acquisition a timer tick or a Measure press runs for an instrument.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MeasureRules {

// Shown in an empty production-date field and read as "no date".
inline constexpr std::string_view kDatePlaceholder = "YYYY-MM-DD";

// --- Naming ---

// The separator for the separator box's text: "space" one blank, "none"
// nothing, anything else as typed (the words in any letter case).
std::string SeparatorFor(std::string_view comboText);

// A field's number (locale decimal separator, 0 when none) cut toward zero,
// held to the Int64 range.
int64_t WholeNumber(std::string_view text);

// The example identifier: prefix, separator and the value written with at
// least `digits` digits. Nothing when the digits are not 1 to 5 (the example
// then keeps its text).
std::optional<std::string> NamingExample(std::string_view prefix, std::string_view separator,
                                         std::string_view valueText, std::string_view digitsText);

// --- Repeat count ---

// The count a field's text stands for: its whole part, at least 1.
int64_t RepeatCount(std::string_view text);
// The field's text after the down and up arrows (1 to 99 by the arrows).
std::string CountAfterDown(std::string_view text);
std::string CountAfterUp(std::string_view text);
// "Measure k of n" while a series goes on; "Measuring 1 of n" after a reset.
std::string MeasureProgress(int64_t reading, int64_t count);
std::string ClearedProgress(int64_t count);

// --- Production date ---

bool IsDatePlaceholder(std::string_view text);
// The date normalised to "YYYY", "YYYY-MM" or "YYYY-MM-DD"; nothing when the
// entry is refused (the field then shows the placeholder again).
std::optional<std::string> NormaliseProductionDate(std::string_view text);

// --- Instruments ---

// The name the measuring windows act on: every "PR..." model is "Photo Research".
std::string MeasureInstrumentName(std::string_view instrumentName);

// The ColorEye XTH trigger code for a geometry and aperture; 0 when there is none.
int64_t XthTriggerCode(std::string_view geometry, std::string_view aperture);
// The XTH readings a complete reply gives, by geometry: 0 SCI, 1 SCE.
std::vector<int64_t> XthReadings(std::string_view geometry);

// The acquisition routines (GetSpecimen*) a press of the reflective window runs.
enum class AcquisitionRoutine {
    None,
    I1,               // GetSpecimeni1
    I1_M0M1M2,        // GetSpecimeni1_M0M1M2
    I1Pro3,           // GetSpecimeni1Pro3
    I1Pro3_M3,        // GetSpecimeni1Pro3_M3
    I1Pro3_M0M1M2,    // GetSpecimeni1Pro3_M0M1M2
    EXact,            // GetSpecimen_eXact with a spectral set
    EXact_M0M2M3,     // GetSpecimen_eXact_M0M2M3
    FD7,              // GetSpecimenFD7
    XTH,              // GetSpecimenXTH per reading of the geometry
    Spectrolino,      // GetSpecimenSpectrolino
    SpectrolinoAfterTrigger, // the Measure press triggers first, reads on 1
    PRxxx,            // GetSpecimenPRxxx
    Generic,          // GetSpecimen
    Generic_M0M1M2,   // GetSpecimen_M0M1M2
};

// The readings only the reflective windows take: the measurement conditions
// M0 to M3, the eXact and the ColorEye XTH.
inline constexpr std::array kReflectiveOnlyReadings = {
    AcquisitionRoutine::I1_M0M1M2, AcquisitionRoutine::I1Pro3_M3,    AcquisitionRoutine::I1Pro3_M0M1M2,
    AcquisitionRoutine::EXact,     AcquisitionRoutine::EXact_M0M2M3, AcquisitionRoutine::XTH,
    AcquisitionRoutine::Generic_M0M1M2,
};

// `list` and `more` as one list.
template <std::size_t N, typename... More>
constexpr std::array<AcquisitionRoutine, N + sizeof...(More)> WithReadings(
    const std::array<AcquisitionRoutine, N>& list, More... more)
{
    std::array<AcquisitionRoutine, N + sizeof...(More)> all{};
    for (std::size_t i = 0; i < N; ++i)
        all[i] = list[i];
    std::size_t i = N;
    ((all[i++] = more), ...);
    return all;
}

// What a tick asks the instrument before it reads.
enum class TickQuery {
    None,           // nothing to poll
    I1Button,       // the i1Pro's button
    I1Pro3Button,   // the i1Pro3's button
    EXactDataReady, // the eXact holds a measurement
    MyiroCompleted, // the MYIRO-1 finished a measurement
    Always,         // the acquisition asks the instrument itself
    XthReply,       // the XTH trigger cycle
};

struct TickPlan {
    TickQuery query = TickQuery::None;
    AcquisitionRoutine acquisition = AcquisitionRoutine::None;
    int64_t set = 0; // eXact spectral set
};

// The tick of the reflective window for an instrument and its condition.
TickPlan ReflectiveTick(std::string_view instrumentName, std::string_view illuminant, std::string_view filter);
// The Measure press of the reflective window (instruments without an
// instrument object).
AcquisitionRoutine ReflectiveMeasure(std::string_view instrumentName, std::string_view illuminant);

enum class ButtonChange { Unchanged, Enable, Disable };
// Spectrolino: the reading its button left waiting, if any.
enum class Flush { None, I1, I1Pro3, Spectrolino };

// What Start or Stop does for an instrument besides the timer and caption.
struct StartStopStep {
    Flush flush = Flush::None;
    bool xthTrigger = false;
    bool xthReset = false;
    ButtonChange measure = ButtonChange::Unchanged;
};
StartStopStep ReflectiveStart(std::string_view instrumentName);
StartStopStep ReflectiveStop(std::string_view instrumentName);

// The buttons and count controls of the reflective window once it opens.
struct OpenControls {
    bool startEnabled = true;
    bool measureEnabled = false;
    bool countEnabled = true;
};
OpenControls ReflectiveOpen(std::string_view instrumentName, bool connected);

// Fetches a flush makes at most, whatever count the library reports.
inline constexpr int64_t kMaxFlushReadings = 100;

} // namespace MeasureRules
