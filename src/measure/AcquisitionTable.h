#pragma once
// Which reading each acquisition takes, for the specimen and chart windows
// alike. A window's reading is called with what it takes: nothing, or the
// working record (a shared specimen or the specimen itself); an acquisition
// the window names as having no reading for takes nothing there.
#include "instruments/Spectrolino.h"
#include "measure/MeasureRules.h"

#include <cstdint>

namespace AcquisitionTable {

// A window names the acquisitions it has no reading for in
// `kWithoutReading`; every other acquisition must find its reading, so a
// missing or misspelt one does not compile.
template <typename W, MeasureRules::AcquisitionRoutine R>
constexpr bool WithoutReading()
{
    if constexpr (requires { W::kWithoutReading; }) {
        for (MeasureRules::AcquisitionRoutine r : W::kWithoutReading)
            if (r == R)
                return true;
    }
    return false;
}

#define VANTOREL_READ(routine, call, ...)                                                             \
    {                                                                                                 \
        constexpr bool without = WithoutReading<W, AcquisitionRoutine::routine>();                    \
        if constexpr (requires { w.call(__VA_ARGS__); }) {                                            \
            static_assert(!without, #call " is there, but the window says it has no reading for it"); \
            w.call(__VA_ARGS__);                                                                      \
        } else {                                                                                      \
            static_assert(without, "no " #call " for this window, and it does not say it has none");  \
        }                                                                                             \
    }                                                                                                 \
    break

// The reading of a window that takes nothing or the working record.
#define VANTOREL_READ_RECORD(routine, call)                                                           \
    {                                                                                                 \
        constexpr bool without = WithoutReading<W, AcquisitionRoutine::routine>();                    \
        if constexpr (requires { w.call(); }) {                                                       \
            static_assert(!without, #call " is there, but the window says it has no reading for it"); \
            w.call();                                                                                 \
        } else if constexpr (requires { w.call(record); }) {                                          \
            static_assert(!without, #call " is there, but the window says it has no reading for it"); \
            w.call(record);                                                                           \
        } else {                                                                                      \
            static_assert(without, "no " #call " for this window, and it does not say it has none");  \
        }                                                                                             \
    }                                                                                                 \
    break

// Runs the reading of `acquisition`; `argument` is the eXact's spectral set
// or the XTH's reading.
template <typename W, typename Record>
void Run(W& w, MeasureRules::AcquisitionRoutine acquisition, int64_t argument, Record& record)
{
    using MeasureRules::AcquisitionRoutine;
    switch (acquisition) {
    case AcquisitionRoutine::None: break;
    case AcquisitionRoutine::I1: VANTOREL_READ_RECORD(I1, GetSpecimeni1);
    case AcquisitionRoutine::I1_M0M1M2: VANTOREL_READ_RECORD(I1_M0M1M2, GetSpecimeni1_M0M1M2);
    case AcquisitionRoutine::I1Pro3: VANTOREL_READ_RECORD(I1Pro3, GetSpecimeni1Pro3);
    case AcquisitionRoutine::I1Pro3_M3: VANTOREL_READ_RECORD(I1Pro3_M3, GetSpecimeni1Pro3_M3);
    case AcquisitionRoutine::I1Pro3_M0M1M2: VANTOREL_READ_RECORD(I1Pro3_M0M1M2, GetSpecimeni1Pro3_M0M1M2);
    case AcquisitionRoutine::EXact: VANTOREL_READ(EXact, GetSpecimen_eXact, argument);
    case AcquisitionRoutine::EXact_M0M2M3: VANTOREL_READ_RECORD(EXact_M0M2M3, GetSpecimen_eXact_M0M2M3);
    case AcquisitionRoutine::FD7: VANTOREL_READ_RECORD(FD7, GetSpecimenFD7);
    case AcquisitionRoutine::XTH: VANTOREL_READ(XTH, GetSpecimenXTH, argument, record);
    case AcquisitionRoutine::SpectrolinoAfterTrigger:
        // The Measure press triggers first; only a triggered measurement is read.
        if (Spectrolino::Spectrolino_TriggerMeasurement() != 1)
            break;
        [[fallthrough]];
    case AcquisitionRoutine::Spectrolino: VANTOREL_READ_RECORD(Spectrolino, GetSpecimenSpectrolino);
    case AcquisitionRoutine::PRxxx: VANTOREL_READ_RECORD(PRxxx, GetSpecimenPRxxx);
    case AcquisitionRoutine::Generic: VANTOREL_READ_RECORD(Generic, GetSpecimen);
    case AcquisitionRoutine::Generic_M0M1M2: VANTOREL_READ_RECORD(Generic_M0M1M2, GetSpecimen_M0M1M2);
    }
}

#undef VANTOREL_READ_RECORD
#undef VANTOREL_READ

} // namespace AcquisitionTable
