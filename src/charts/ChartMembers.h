#pragma once
// How the reflective chart window's acquisitions differ from one another:
// what fills a patch specimen's Model and InstrSerNum, which conditions one
// reading yields (with their identifier suffixes and condition texts), when
// 380 and 390 nm are cleared, the grid, which of a patch's specimens colours
// it on the map, and whether the specimens go on to the Difference window.
// Everything else of a chart acquisition is the same for all of them.
#include "measure/ConditionSeries.h"
#include "measure/Series.h"

#include <cstddef>
#include <string>
#include <vector>

struct InstrumentSession;

namespace ChartMembers {

enum class Member {
    I1,             // GetSpecimeni1
    I1_M0M1M2,      // GetSpecimeni1_M0M1M2
    I1Pro3,         // GetSpecimeni1Pro3
    I1Pro3_M0M1M2,  // GetSpecimeni1Pro3_M0M1M2
    I1Pro3_M3,      // GetSpecimeni1Pro3_M3
    Generic,        // GetSpecimen (through App.currentInstrument)
    Generic_M0M1M2, // GetSpecimen_M0M1M2
    PRxxx,          // GetSpecimenPRxxx
    XTH,            // GetSpecimenXTH
    Spectrolino,    // GetSpecimenSpectrolino
    FD7,            // GetSpecimenFD7
    EXact,          // GetSpecimen_eXact
    EXact_M0M2M3,   // GetSpecimen_eXact_M0M2M3
    // The transmissive window's members.
    TransI1,          // GetSpecimeni1
    TransI1Pro3,      // GetSpecimeni1Pro3
    TransPRxxx,       // GetSpecimenPRxxx
    TransSpectrolino, // GetSpecimenSpectrolino
};

// When the values at 380 and 390 nm of a reading are set to 0.
enum class UVCut {
    FilterOrM2, // the filter "UV-Cut" or the instrument condition "M2"
    Always,     // every reading (the M3 reading, and the M2 condition of a multi-condition one)
    Never,
};

struct Row {
    Member Id;
    const char* Name;
    bool ModelIsInstrument;  // Model = App.InstrumentName; else empty
    bool WithSerialNumber;   // InstrSerNum = App.InstrumentSerialNumber; else left empty
    // The conditions of one reading, in filing order; null for one condition,
    // whose specimen carries App.InstrumentIlluminant.
    const ConditionMethod* Conditions;
    UVCut Cut;                // single-condition readings; a multi-condition one clears its M2 always
    bool GridFromInstrument;  // the instrument object's sampling, else Grid
    SpectralGrid Grid;
    bool RoutesToDifference;
    // The mean as transmittance against the light-box reference.
    bool Relative = false;
};

const Row& RowOf(Member member);
const std::vector<Row>& Rows();

// The number of specimens one completed patch gives.
std::size_t SpecimensPerPatch(const Row& row);
// The specimen (in filing order) whose display colour paints the patch: the
// last one filed, the M2 specimen of a three-condition patch.
std::size_t ColouringSpecimen(const Row& row);
// True when a single-condition reading of the member loses 380 and 390 nm.
bool ClearsUV(const Row& row, const std::string& instrumentIlluminant, const std::string& instrumentFilter);
// The Model a patch specimen of the member carries.
std::string ModelOf(const Row& row, const InstrumentSession& session);

} // namespace ChartMembers
