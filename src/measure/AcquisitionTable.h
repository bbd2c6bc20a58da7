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
void Run(W& w, MeasureRules::Acquisition acquisition, int64_t argument, Record& record)
{
    using MeasureRules::Acquisition;
    switch (acquisition) {
    case Acquisition::None: break;
    case Acquisition::I1: VANTOREL_READ(GetSpecimeni1);
    case Acquisition::I1_M0M1M2: VANTOREL_READ(GetSpecimeni1_M0M1M2);
    case Acquisition::I1Pro3: VANTOREL_READ(GetSpecimeni1Pro3);
    case Acquisition::I1Pro3_M3: VANTOREL_READ(GetSpecimeni1Pro3_M3);
    case Acquisition::I1Pro3_M0M1M2: VANTOREL_READ(GetSpecimeni1Pro3_M0M1M2);
    case Acquisition::EXact:
        if constexpr (requires { w.GetSpecimen_eXact(argument); })
            w.GetSpecimen_eXact(argument);
        break;
    case Acquisition::EXact_M0M2M3: VANTOREL_READ(GetSpecimen_eXact_M0M2M3);
    case Acquisition::FD7: VANTOREL_READ(GetSpecimenFD7);
    case Acquisition::XTH:
        if constexpr (requires { w.GetSpecimenXTH(argument, record); })
            w.GetSpecimenXTH(argument, record);
        break;
    case Acquisition::SpectrolinoAfterTrigger:
        // The Measure press triggers first; only a triggered measurement is read.
        if (Spectrolino::Spectrolino_TriggerMeasurement() != 1)
            break;
        [[fallthrough]];
    case Acquisition::Spectrolino: VANTOREL_READ(GetSpecimenSpectrolino);
    case Acquisition::PRxxx: VANTOREL_READ(GetSpecimenPRxxx);
    case Acquisition::Generic: VANTOREL_READ(GetSpecimen);
    case Acquisition::Generic_M0M1M2: VANTOREL_READ(GetSpecimen_M0M1M2);
    }
}

#undef VANTOREL_READ

} // namespace AcquisitionTable
