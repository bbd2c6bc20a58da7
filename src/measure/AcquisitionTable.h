#pragma once
// Which reading each acquisition takes, for the specimen and chart windows
// alike. A window's reading is called with what it takes: nothing, or the
// working record (a shared specimen or the specimen itself); an acquisition
// the window has no reading for takes nothing there.
#include "instruments/Spectrolino.h"
#include "measure/MeasureRules.h"

#include <cstdint>

namespace AcquisitionTable {

#define VANTOREL_READ(reading)                                  \
    if constexpr (requires { w.reading(); })                    \
        w.reading();                                            \
    else if constexpr (requires { w.reading(record); })         \
        w.reading(record);                                      \
    break

// Runs the reading of `acquisition`; `argument` is the eXact's spectral set
// or the XTH's reading.
template <typename W, typename Record>
void Run(W& w, MeasureRules::AcquisitionRoutine acquisition, int64_t argument, Record& record)
{
    using MeasureRules::AcquisitionRoutine;
    switch (acquisition) {
    case AcquisitionRoutine::None: break;
    case AcquisitionRoutine::I1: VANTOREL_READ(GetSpecimeni1);
    case AcquisitionRoutine::I1_M0M1M2: VANTOREL_READ(GetSpecimeni1_M0M1M2);
    case AcquisitionRoutine::I1Pro3: VANTOREL_READ(GetSpecimeni1Pro3);
    case AcquisitionRoutine::I1Pro3_M3: VANTOREL_READ(GetSpecimeni1Pro3_M3);
    case AcquisitionRoutine::I1Pro3_M0M1M2: VANTOREL_READ(GetSpecimeni1Pro3_M0M1M2);
    case AcquisitionRoutine::EXact:
        if constexpr (requires { w.GetSpecimen_eXact(argument); })
            w.GetSpecimen_eXact(argument);
        break;
    case AcquisitionRoutine::EXact_M0M2M3: VANTOREL_READ(GetSpecimen_eXact_M0M2M3);
    case AcquisitionRoutine::FD7: VANTOREL_READ(GetSpecimenFD7);
    case AcquisitionRoutine::XTH:
        if constexpr (requires { w.GetSpecimenXTH(argument, record); })
            w.GetSpecimenXTH(argument, record);
        break;
    case AcquisitionRoutine::SpectrolinoAfterTrigger:
        // The Measure press triggers first; only a triggered measurement is read.
        if (Spectrolino::Spectrolino_TriggerMeasurement() != 1)
            break;
        [[fallthrough]];
    case AcquisitionRoutine::Spectrolino: VANTOREL_READ(GetSpecimenSpectrolino);
    case AcquisitionRoutine::PRxxx: VANTOREL_READ(GetSpecimenPRxxx);
    case AcquisitionRoutine::Generic: VANTOREL_READ(GetSpecimen);
    case AcquisitionRoutine::Generic_M0M1M2: VANTOREL_READ(GetSpecimen_M0M1M2);
    }
}

#undef VANTOREL_READ

} // namespace AcquisitionTable
