// Readings through the instrument object (the MYIRO-1) in the four specimen
// windows, taken when the instrument reports a completed measurement, and
// the reflective window's remotely started MYIRO-1 reading.
#include "app/App.h"
#include "common/Platform.h"
#include "instruments/Instrument.h"
#include "instruments/MYIRO.h"
#include "instruments/MYIROModule.h"
#include "measure/AcquisitionCycle.h"
#include "measure/AcquisitionGrids.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "specimen/Specimen.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

using namespace AcquisitionCycle;
using namespace AcquisitionGrids;

namespace {

SpectralGrid GridOfInstrument(const Instrument& instrument)
{
    return {instrument.SamplesNmStart, instrument.SamplesNmEnd, instrument.SamplesNmIncrement,
            instrument.SamplesCount};
}

// A reflective reading under the condition of the application's settings,
// with the UV cut applied; false (after the beep) when it delivered nothing.
bool ReadReflective(Instrument& instrument, std::vector<double>& reading)
{
    const App* a = app();
    const int64_t code =
        instrument.GetSpecimenReflective(ReflectiveCondition(a->InstrumentIlluminant, a->InstrumentFilter), reading);
    if (!ReadingDelivered(code, reading, instrument.SamplesCount)) {
        Refuse();
        return false;
    }
    if (CutsUV(a->InstrumentIlluminant, a->InstrumentFilter, true))
        CutUV(reading);
    return true;
}

} // namespace

void WinMeasSpecRefl::GetSpecimen()
{
    const std::shared_ptr<Instrument> instrument = app()->currentInstrument;
    if (!instrument)
        return;
    Run(*this, [&] {
        std::vector<double> reading;
        if (!ReadReflective(*instrument, reading))
            return;
        Completion c;
        c.Grid = GridOfInstrument(*instrument);
        c.RouteTo = Route::Difference;
        TakeReading(*this, series, reading, c);
    });
}

void WinMeasSpecRefl::GetSpecimenRemoteMYIRO()
{
    const std::shared_ptr<Instrument> instrument = app()->currentInstrument;
    if (!instrument)
        return;
    Run(*this, [&] {
        // An event left from an earlier measurement must not end this one's wait.
        instrument->PrepareToMeasure();
        if (MYIROModule::FDX_StartMeasurement() != 0) {
            Refuse();
            return;
        }
        if (const int64_t code = MYIRO::WaitForMeasurement()) {
            platform().MsgBox(MYIRO::ResultText(code));
            return;
        }
        std::vector<double> reading;
        if (!ReadReflective(*instrument, reading))
            return;
        Completion c;
        c.Grid = GridOf(Acquisition::RemoteMYIRO);
        c.RouteTo = Route::Difference;
        TakeReading(*this, series, reading, c);
    });
}

void WinMeasSpecEmis::GetSpecimen()
{
    const std::shared_ptr<Instrument> instrument = app()->currentInstrument;
    if (!instrument)
        return;
    Run(*this, [&] {
        std::vector<double> reading;
        const int64_t code = instrument->GetSpecimenEmissive(reading);
        if (!ReadingDelivered(code, reading, instrument->SamplesCount)) {
            Refuse();
            return;
        }
        if (CutsUV(app()->InstrumentIlluminant, app()->InstrumentFilter, false))
            CutUV(reading);
        Completion c;
        c.Grid = GridOfInstrument(*instrument);
        c.WithSerialNumber = false;
        c.RouteTo = Route::Lighting;
        TakeReading(*this, series, reading, c);
    });
}

void WinMeasSpecEmisMon::GetSpecimen()
{
    const std::shared_ptr<Instrument> instrument = app()->currentInstrument;
    if (!instrument)
        return;
    Run(*this, [&] {
        std::vector<double> reading;
        const int64_t code = instrument->GetSpecimenEmissiveMonitor(reading);
        if (!ReadingDelivered(code, reading, instrument->SamplesCount)) {
            Refuse();
            return;
        }
        for (double& value : reading)
            value /= 1000.0;
        Completion c;
        c.Grid = GridOfInstrument(*instrument);
        c.WithSerialNumber = false;
        c.MeasuringWhileGoing = true;
        c.MeasuringWhenDone = true;
        TakeReading(*this, series, reading, c);
    });
}

void WinMeasSpecTrans::GetSpecimen()
{
    const std::shared_ptr<Instrument> instrument = app()->currentInstrument;
    if (!instrument)
        return;
    Run(*this, [&] {
        std::string message;
        if (!RelativeReferenceReady(*app(), message)) {
            // Ask for the light box once, and drop the measurement that cannot be used.
            instrument->PrepareToMeasure();
            platform().MsgBox(message);
            Halt(*this);
            return;
        }
        std::vector<double> reading;
        const int64_t code = instrument->GetSpecimenEmissive(reading);
        if (!ReadingDelivered(code, reading, instrument->SamplesCount)) {
            Refuse();
            return;
        }
        Completion c;
        c.Grid = GridOfInstrument(*instrument);
        c.WithSerialNumber = false;
        c.RouteTo = Route::Difference;
        c.Relative = true;
        TakeReading(*this, series, reading, c);
    });
}
