// The reflective chart window's readings through the instrument object (the
// MYIRO-1), taken when the instrument reports a completed measurement.
#include "charts/ChartAcquisition.h"
#include "charts/WinMeasChartRefl.h"
#include "common/Platform.h"
#include "instruments/Instrument.h"
#include "measure/AcquisitionCycle.h"
#include "measure/AcquisitionGrids.h"

#include <stdexcept>

#include <QtGlobal> // members of the windows: built with the Qt layer

using ChartMembers::Member;

namespace {

Instrument& Current(const InstrumentSession* a)
{
    if (!a || !a->currentInstrument)
        throw std::runtime_error("No instrument is connected.");
    return *a->currentInstrument;
}

} // namespace

void WinMeasChartRefl::GetSpecimen()
{
    ChartAcquisition::Paused(*this, [&] {
        Instrument& instrument = Current(session_.get());
        const MeasuringConditions c = OwnConditions();
        std::vector<double> reading(36, 0.0);
        const int64_t code = instrument.GetSpecimenReflective(
            AcquisitionGrids::ReflectiveCondition(c.InstrumentIlluminant, c.InstrumentFilter), reading);
        // A count the reading does not hold (an instrument out of its
        // reflective mode) is refused like a failed read.
        if (!AcquisitionCycle::ReadingDelivered(code, reading, instrument.SamplesCount)) {
            platform().Beep();
            return;
        }
        const SpectralGrid grid{instrument.SamplesNmStart, instrument.SamplesNmEnd, instrument.SamplesNmIncrement,
                                instrument.SamplesCount};
        ChartAcquisition::TakeReading(*this, ChartMembers::RowOf(Member::Generic), reading, grid);
    });
}

void WinMeasChartRefl::GetSpecimen_M0M1M2()
{
    ChartAcquisition::Paused(*this, [&] {
        Instrument& instrument = Current(session_.get());
        const ChartMembers::Row& row = ChartMembers::RowOf(Member::Generic_M0M1M2);
        std::vector<std::vector<double>> spectra(3);
        const int64_t code = GetSpecimenReflectiveM0M1M2(instrument, spectra[0], spectra[1], spectra[2]);
        const auto points = static_cast<std::size_t>(row.Conditions->Grid.NumData);
        const bool delivered = code == 0 && std::all_of(spectra.begin(), spectra.end(), [&](const auto& s) {
            return s.size() >= points;
        });
        if (!delivered) {
            platform().Beep();
            return;
        }
        TakeConditions(row, spectra);
    });
}
