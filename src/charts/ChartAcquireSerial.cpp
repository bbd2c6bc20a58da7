// The chart windows' readings of the serial instruments: the Photo Research
// reading at each press of Measure, relative to the calibration reference;
// the ColorEye XTH's data set of a trigger or measure reply; and the
// Spectrolino's reading whenever it holds one (after a press of its button,
// or of Measure).
#include "charts/ChartAcquisition.h"
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/PRxxx.h"
#include "instruments/Spectrolino.h"
#include "measure/SerialAcquisition.h"
#include "measure/Series.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

#include <stdexcept>

using ChartMembers::Member;

namespace {

// The reading the Spectrolino holds for the window, if any; false leaves the
// patch as it was.
bool HeldSpectrolinoReading(WinMeasChart& w, std::vector<double>& x)
{
    if (Spectrolino::Spectrolino_IsMeasurementAvailable() != 1 || w.StopIfOutOfMode())
        return false;
    x.assign(static_cast<std::size_t>(kI1ProGrid.NumData), 0.0);
    return Spectrolino::Spectrolino_GetSpectrum(x) >= 0;
}

// One press of Measure; the timer keeps whatever it was doing.
void PatchPRxxxReading(WinMeasChart& w, Member member, int64_t type)
{
    const InstrumentSession& a = w.Session();
    std::string message;
    PRxxx::Reading r;
    if (!PRxxxReferenceReady(type, a, message) || !TakePRxxxReading(type, true, !w.BeginsPatch(), a, r, message)) {
        platform().MsgBox(message);
        return;
    }
    ChartAcquisition::TakeReading(w, ChartMembers::RowOf(member), PRxxxRelativeReading(r.Values, r.Increment, type, a),
                                  SpectralGrid{380, r.LastNm, r.Increment, r.Points});
}

} // namespace

void WinMeasChartRefl::GetSpecimenPRxxx(Specimen&)
{
    PatchPRxxxReading(*this, Member::PRxxx, SpectrumType::Reflective);
}

void WinMeasChartTrans::GetSpecimenPRxxx(Specimen&)
{
    PatchPRxxxReading(*this, Member::TransPRxxx, SpectrumType::Transmissive);
}

void WinMeasChartRefl::GetSpecimenXTH(int64_t data, Specimen&)
{
    ChartAcquisition::Paused(*this, [this, data] {
        const ChartMembers::Row& row = ChartMembers::RowOf(Member::XTH);
        const std::vector<double>& set = data == 0 ? ColorEyeXTH::xthdatasci : ColorEyeXTH::xthdatasce;
        const std::vector<double> reading(set.begin(), set.begin() + static_cast<std::ptrdiff_t>(row.Grid.NumData));
        ChartAcquisition::TakeReading(*this, row, reading, row.Grid);
        // The next trigger reply is gathered from its start.
        ColorEyeXTH::xthbuf.clear();
    });
}

void WinMeasChartRefl::GetSpecimenSpectrolino(Specimen&)
{
    ChartAcquisition::Paused(*this, [this] {
        std::vector<double> x;
        if (!HeldSpectrolinoReading(*this, x))
            return;
        const ChartMembers::Row& row = ChartMembers::RowOf(Member::Spectrolino);
        ChartAcquisition::TakeReading(*this, row, x, row.Grid);
    });
}

void WinMeasChartTrans::GetSpecimenSpectrolino(Specimen&)
{
    ChartAcquisition::Paused(*this, [this] {
        std::vector<double> x;
        if (!HeldSpectrolinoReading(*this, x))
            return;
        // Polled at every tick: without a light box the run stops, so the
        // message comes once.
        std::string message;
        if (!RelativeReferenceReady(Session(), message))
            throw std::runtime_error(message);
        const ChartMembers::Row& row = ChartMembers::RowOf(Member::TransSpectrolino);
        ChartAcquisition::TakeReading(*this, row, x, row.Grid);
    });
}
