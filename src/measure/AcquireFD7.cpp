// The FD-7 in the light and reflective windows: a reading at each press of
// its button, polled at every tick.
#include "instruments/FD7Module.h"
#include "measure/AcquisitionCycle.h"
#include "measure/AcquisitionGrids.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecRefl.h"
#include "specimen/Specimen.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

using namespace AcquisitionCycle;
using AcquisitionGrids::ReadingKind;

namespace {

// The press word the window reads: the light window the first, the reflective the second.
constexpr int64_t kLightButton = 0;
constexpr int64_t kFD7ReflectiveButton = 1;

// One press: the reading, or nothing (no press; a failed trigger or fetch,
// which beeps). A failed fetch is no reading of zeros.
bool ReadFD7(int64_t button, ReadingKind acquisition, std::vector<double>& reading)
{
    const int64_t count = AcquisitionGrids::GridOf(acquisition).NumData;
    reading.assign(static_cast<std::size_t>(count), 0.0);
    bool pressed = false;
    if (FD7Module::Read(button, count, reading, pressed) != 0) {
        Refuse();
        return false;
    }
    if (!pressed)
        return false;
    const double divisor = AcquisitionGrids::ValueDivisor(acquisition);
    for (double& value : reading)
        value /= divisor;
    return true;
}

} // namespace

void WinMeasSpecEmis::GetSpecimenFD7(std::shared_ptr<Specimen>&)
{
    Run(*this, [this] {
        std::vector<double> reading;
        if (!ReadFD7(kLightButton, ReadingKind::FD7Light, reading))
            return;
        Completion c;
        c.Grid = AcquisitionGrids::GridOf(ReadingKind::FD7Light);
        c.WithSerialNumber = false;
        c.MeasuringWhenDone = true;
        c.RouteTo = Route::Lighting;
        TakeReading(*this, series, reading, c);
    });
}

void WinMeasSpecRefl::GetSpecimenFD7(std::shared_ptr<Specimen>&)
{
    Run(*this, [this] {
        std::vector<double> reading;
        if (!ReadFD7(kFD7ReflectiveButton, ReadingKind::FD7Reflective, reading))
            return;
        const MeasuringConditions conditions = OwnConditions();
        if (AcquisitionGrids::CutsUV(conditions.InstrumentIlluminant, conditions.InstrumentFilter, false))
            AcquisitionGrids::CutUV(reading);
        Completion c;
        c.Grid = AcquisitionGrids::GridOf(ReadingKind::FD7Reflective);
        TakeReading(*this, series, reading, c);
    });
}
