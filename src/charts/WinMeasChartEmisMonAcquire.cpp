// The readings of the monitor chart window: one reading of the shown patch
// per call, N to a patch, each patch's specimen named by its identifier.
#include "charts/WinMeasChartEmisMon.h"
#include "instruments/Instrument.h"
#include "measure/AcquisitionCycle.h"
#include "measure/I1Acquisition.h"
#include "measure/I1ProCycle.h"
#include "measure/I1Reading.h"
#include "measure/SerialAcquisition.h"

#include <QtGlobal> // members of the window: built with the Qt layer

using namespace AcquisitionCycle;

void WinMeasChartEmisMon::GetSpecimeni1(int64_t p)
{
    // The patch number is stored before Run starts, so it is already in place when the reading is
    // taken and completed.
    readingPatch_ = p;
    Run(*this, [&] {
        InstrumentSession& a = Session();
        std::vector<std::vector<double>> spectra;
        const I1Functions& lib = I1ProFunctions();
        // A failed mode, trigger or fetch counts nothing.
        int64_t code = EnterI1Mode(lib, a, SpectrumType::Monitor);
        // The mode's result decides first: a non-zero code short-circuits the test, so nothing is
        // triggered in a mode the instrument did not enter. Past this test both steps have
        // succeeded, and spectra.front() below relies on that.
        if (code != 0 || !TakeI1Reading(lib, a.i1Device, I1ReadingPlan{{}, {""}, false}, spectra, code)) {
            Refuse();
            return;
        }
        const MeasuringConditions c = OwnConditions();
        const auto x =
            ConditionI1Reading(spectra.front(), SpectrumType::Monitor, c.InstrumentFilter, c.InstrumentIlluminant);
        TakeReading(*this, series, x, I1Acquisition::WindowCompletion(SpectrumType::Monitor));
    });
}

void WinMeasChartEmisMon::GetSpecimeni1Pro3(int64_t p)
{
    readingPatch_ = p;
    Run(*this, [&] {
        const MeasuringConditions c = OwnConditions();
        std::vector<std::vector<double>> spectra;
        int64_t code = 0;
        // Unlike GetSpecimeni1 there is no separate mode step; the illuminant goes into the plan,
        // and again into the conditioning of the spectrum.
        if (!TakeI1Reading(I1Pro3Functions(), Session().i1Pro3Device,
                           I1Pro3Plan(I1Pro3Reading::Monitor, c.InstrumentIlluminant), spectra, code)) {
            Refuse();
            return;
        }
        const auto x =
            ConditionI1Pro3Reading(I1Pro3Reading::Monitor, spectra.front(), c.InstrumentFilter, c.InstrumentIlluminant);
        TakeReading(*this, series, x, I1Acquisition::WindowCompletion(SpectrumType::Monitor));
    });
}

void WinMeasChartEmisMon::GetSpecimenPRxxx(int64_t p)
{
    readingPatch_ = p;
    PRxxxReading(*this, SpectrumType::Monitor);
}

void WinMeasChartEmisMon::GetSpecimenSpectrolino(int64_t p)
{
    readingPatch_ = p;
    SpectrolinoReading(*this, SpectrumType::Monitor);
}

void WinMeasChartEmisMon::GetSpecimen()
{
    // This local shared_ptr keeps the instrument alive until the method returns, even if the
    // session drops its own pointer meanwhile.
    const std::shared_ptr<Instrument> instrument = Session().currentInstrument;
    if (!instrument)
        return;
    // No patch is passed in, so the reading belongs to whichever patch is current at the call.
    readingPatch_ = CurrentPatchNum;
    Run(*this, [&] {
        std::vector<double> reading;
        if (!ReadingDelivered(instrument->GetSpecimenEmissiveMonitor(reading), reading, instrument->SamplesCount)) {
            Refuse();
            return;
        }
        // Every sample is scaled in place, 250 becoming 0.25, after the delivery check and before
        // the reading is counted.
        for (double& value : reading)
            value /= 1000.0;
        Completion c = I1Acquisition::WindowCompletion(SpectrumType::Monitor);
        // Only the grid is replaced, by the instrument's own start, end, step and count; the rest
        // of the window's completion stays as built.
        c.Grid = {instrument->SamplesNmStart, instrument->SamplesNmEnd, instrument->SamplesNmIncrement,
                  instrument->SamplesCount};
        // A null result means that this reading did not complete the patch.
        myiroStored_ = TakeReading(*this, series, reading, c) != nullptr;
    });
}
