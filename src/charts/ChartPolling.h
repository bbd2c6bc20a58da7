#pragma once
// Which acquisition of a chart-measuring window a timer tick or the Measure
// button runs, by the connected instrument and its measurement condition, and
// the ColorEye XTH's trigger codes. Names compare without regard to case.
#include <cstdint>
#include <string>
#include <string_view>

namespace ChartPolling {

// The acquisition members of the windows.
enum class Acquisition {
    None,
    GetSpecimeni1,
    GetSpecimeni1_M0M1M2,
    GetSpecimeni1Pro3,
    GetSpecimeni1Pro3_M0M1M2,
    GetSpecimeni1Pro3_M3,
    GetSpecimenPRxxx,
    GetSpecimenSpectrolino,
    GetSpecimenFD7,
    GetSpecimenXTH,
    GetSpecimen_eXact,
    GetSpecimen_eXact_M0M2M3,
    GetSpecimen,
    GetSpecimen_M0M1M2,
};
std::string Name(Acquisition a);

// What a tick asks the instrument before it reads.
enum class Signal {
    None,            // nothing to do on a tick
    Every,           // the acquisition asks the instrument itself
    XthReply,        // the armed ColorEye XTH's reply has arrived
    eXactDataReady,  // the eXact holds a measurement
    I1Button,        // the i1Pro's button was pressed
    I1Pro3Button,    // the i1Pro3's button was pressed
    MyiroCompleted,  // the MYIRO-1 library reported a measurement
};

struct Call {
    Acquisition Member = Acquisition::None;
    // The eXact's spectral set, or the XTH's data (0 SCI, 1 SCE).
    int64_t Argument = 0;
};

// "Photo Research" for every name beginning "PR", else the name.
std::string Family(std::string_view instrumentName);

// The reflective window.
Signal ReflTickSignal(std::string_view instrument);
Call ReflTickCall(std::string_view instrument, std::string_view geometry, std::string_view illuminant,
                  std::string_view filter);
Call ReflMeasureCall(std::string_view instrument, std::string_view geometry, std::string_view illuminant);

// The transmissive window reads only the i1Pro, the i1Pro3 and, on Measure,
// the Photo Research instruments, always in a single condition.
Signal TransTickSignal(std::string_view instrument);
Call TransTickCall(std::string_view instrument);
Call TransMeasureCall(std::string_view instrument);

// The ColorEye XTH trigger code for a geometry and aperture; 0 for none.
int64_t XthTriggerCode(std::string_view geometry, std::string_view aperture);
// The same for reading a reply into one geometry's data: the combined
// geometry has none.
int64_t XthReadCode(std::string_view geometry, std::string_view aperture);

// A chart patch receives one specimen, so the combined geometry is refused.
bool XthGeometryRefused(std::string_view instrument, std::string_view geometry);
inline constexpr const char* kXthGeometryRefused =
    "** Error ** Charts are measured in one geometry; choose Sphere-SCI or Sphere-SCE in the Instrument "
    "Connection window.";

} // namespace ChartPolling
