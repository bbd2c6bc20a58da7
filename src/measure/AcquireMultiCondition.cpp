// The reflective window's multi-condition readings: one trigger of an i1Pro
// or i1Pro3 under "M0+M1+M2", or one ready eXact reading under "M0+M2+M3",
// yields a spectrum per condition; after N readings one specimen per
// condition is filed, in condition order, and routed together.
#include "common/Platform.h"
#include "formats/TextExport.h"
#include "instruments/Instrument.h"
#include "instruments/eXactModule.h"
#include "measure/AcquisitionCycle.h"
#include "measure/ConditionSeries.h"
#include "measure/I1Reading.h"
#include "measure/WinMeasSpecRefl.h"
#include "specimen/Specimen.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

using namespace AcquisitionCycle;

namespace {

// Folds one reading of every condition into the window's pass and, at the
// last reading, files the condition specimens.
void TakeConditionReading(WinMeasSpecRefl& w, ConditionReader reader,
                          const std::vector<std::vector<double>>& spectra)
{
    const ConditionMethod& method = ConditionMethodOf(reader);
    // A pass another acquisition began holds no sums of these conditions:
    // this reading starts a new one.
    if (w.cursample <= 1 || !w.conditionPass.HeldBy(method)) {
        w.cursample = 1;
        w.SetCountControlsEnabled(false);
        w.conditionPass.Start(method);
    }
    w.conditionPass.Add(spectra);
    Completion c;
    c.Grid = method.Grid;
    c.RouteTo = Route::Difference;
    if (!Count(w, c))
        return;
    const std::string date = SqlDateTimeNow();
    FileAndReset(w, w.conditionPass.Finish([&](const Series& series) { return Complete(w, series, c, date); }),
                 c);
}

void I1Reading(WinMeasSpecRefl& w, ConditionReader reader, const I1Functions& lib, void* device)
{
    Run(w, [&] {
        std::vector<std::vector<double>> spectra;
        int64_t code = EnterI1Mode(lib, w.Session(), w.SpectrumTypeCode());
        if (code != 0 || !TakeI1Reading(lib, device, ConditionPlan(ConditionMethodOf(reader)), spectra, code)) {
            Refuse();
            if (reader == ConditionReader::I1Pro3)
                platform().MsgBox(I1ErrorMessage(lib, code));
            return;
        }
        TakeConditionReading(w, reader, spectra);
    });
}

} // namespace

void WinMeasSpecRefl::GetSpecimeni1_M0M1M2()
{
    I1Reading(*this, ConditionReader::I1Pro, I1ProFunctions(), Session().i1Device);
}

void WinMeasSpecRefl::GetSpecimeni1Pro3_M0M1M2()
{
    I1Reading(*this, ConditionReader::I1Pro3, I1Pro3Functions(), Session().i1Pro3Device);
}

void WinMeasSpecRefl::GetSpecimen_eXact_M0M2M3()
{
    Run(*this, [&] {
        const ConditionMethod& method = ConditionMethodOf(ConditionReader::eXact);
        std::vector<std::vector<double>> spectra;
        std::string message;
        // A reading with fewer sets than the conditions is refused whole, and
        // measuring stops: the instrument would report it ready at every tick.
        const std::string filter = OwnConditions().InstrumentFilter;
        if (!eXactModule::ReadReading(method.InstrumentIlluminant, filter, spectra, message)) {
            platform().MsgBox(message);
            Halt(*this);
            return;
        }
        TakeConditionReading(*this, ConditionReader::eXact, spectra);
    });
}

// Through the instrument object (the MYIRO-1): its three conditions are the
// i1Pro's, M0, M1 and M2 on 380 to 730 nm, M2 without 380 and 390 nm. A
// failure of any of the three reads is no reading.
void WinMeasSpecRefl::GetSpecimen_M0M1M2()
{
    const std::shared_ptr<Instrument> instrument = Session().currentInstrument;
    if (!instrument)
        return;
    Run(*this, [&] {
        std::vector<std::vector<double>> spectra(3);
        const int64_t code = GetSpecimenReflectiveM0M1M2(*instrument, spectra[0], spectra[1], spectra[2]);
        const int64_t points = ConditionMethodOf(ConditionReader::I1Pro).Grid.NumData;
        for (const auto& spectrum : spectra)
            if (!ReadingDelivered(code, spectrum, points)) {
                Refuse();
                return;
            }
        TakeConditionReading(*this, ConditionReader::I1Pro, spectra);
    });
}
