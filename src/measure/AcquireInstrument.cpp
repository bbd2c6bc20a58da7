// Readings through the instrument object (the MYIRO-1) in the four specimen
// windows, taken when the instrument reports a completed measurement, and
// the reflective window's remotely started MYIRO-1 reading.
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

#include <functional>

using namespace AcquisitionCycle;
using namespace AcquisitionGrids;

namespace {

SpectralGrid GridOfInstrument(const Instrument& instrument)
{
    return {instrument.SamplesNmStart, instrument.SamplesNmEnd, instrument.SamplesNmIncrement,
            instrument.SamplesCount};
}

using Read = std::function<int64_t(Instrument&, std::vector<double>&)>;
using Prepare = std::function<void(std::vector<double>&)>;

// One reading through the instrument object on the window's series, on the
// instrument's own grid; a reading that delivered nothing usable beeps.
void TakeInstrumentReading(MeasureWindow& window, const Read& read, const Prepare& prepare, Completion c)
{
    const std::shared_ptr<Instrument> instrument = window.Session().currentInstrument;
    if (!instrument)
        return;
    Run(window, [&] {
        std::vector<double> reading;
        if (!ReadingDelivered(read(*instrument, reading), reading, instrument->SamplesCount)) {
            Refuse();
            return;
        }
        if (prepare)
            prepare(reading);
        c.Grid = GridOfInstrument(*instrument);
        TakeReading(window, window.series, reading, c);
    });
}

// A reflective reading under the condition of the reflective calibration's settings.
int64_t ReadReflective(const MeasuringConditions& s, Instrument& instrument, std::vector<double>& reading)
{
    return instrument.GetSpecimenReflective(ReflectiveCondition(s.InstrumentIlluminant, s.InstrumentFilter), reading);
}

void CutReflectiveUV(const MeasuringConditions& s, std::vector<double>& reading)
{
    if (CutsUV(s.InstrumentIlluminant, s.InstrumentFilter, true))
        CutUV(reading);
}

int64_t ReadEmissive(Instrument& instrument, std::vector<double>& reading)
{
    return instrument.GetSpecimenEmissive(reading);
}

Completion Routed(Route route, bool withSerialNumber)
{
    Completion c;
    c.RouteTo = route;
    c.WithSerialNumber = withSerialNumber;
    return c;
}

} // namespace

void WinMeasSpecRefl::GetSpecimen()
{
    const MeasuringConditions s = OwnConditions();
    auto read = [&s](Instrument& instrument, std::vector<double>& reading) {
        return ReadReflective(s, instrument, reading);
    };
    TakeInstrumentReading(*this, read, [&s](std::vector<double>& reading) { CutReflectiveUV(s, reading); },
                          Routed(Route::Difference, true));
}

void WinMeasSpecRefl::GetSpecimenRemoteMYIRO()
{
    const std::shared_ptr<Instrument> instrument = Session().currentInstrument;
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
        Completion c = Routed(Route::Difference, true);
        c.Grid = GridOf(ReadingKind::RemoteMYIRO);
        std::vector<double> reading;
        if (!ReadingDelivered(ReadReflective(OwnConditions(), *instrument, reading), reading, c.Grid.NumData)) {
            Refuse();
            return;
        }
        CutReflectiveUV(OwnConditions(), reading);
        TakeReading(*this, series, reading, c);
    });
}

void WinMeasSpecEmis::GetSpecimen()
{
    TakeInstrumentReading(
        *this, ReadEmissive,
        [this](std::vector<double>& reading) {
            const MeasuringConditions c = OwnConditions();
            if (CutsUV(c.InstrumentIlluminant, c.InstrumentFilter, false))
                CutUV(reading);
        },
        Routed(Route::Lighting, false));
}

void WinMeasSpecEmisMon::GetSpecimen()
{
    Completion c = Routed(Route::None, false);
    c.MeasuringWhileGoing = true;
    c.MeasuringWhenDone = true;
    TakeInstrumentReading(
        *this, [](Instrument& i, std::vector<double>& reading) { return i.GetSpecimenEmissiveMonitor(reading); },
        [](std::vector<double>& reading) {
            for (double& value : reading)
                value /= 1000.0;
        },
        c);
}

void WinMeasSpecTrans::GetSpecimen()
{
    const std::shared_ptr<Instrument> instrument = Session().currentInstrument;
    std::string message;
    if (instrument && !RelativeReferenceReady(Session(), message)) {
        // Ask for the light box once, and drop the measurement that cannot be used.
        instrument->PrepareToMeasure();
        platform().MsgBox(message);
        Halt(*this);
        return;
    }
    Completion c = Routed(Route::Difference, false);
    c.Relative = true;
    TakeInstrumentReading(*this, ReadEmissive, nullptr, c);
}
