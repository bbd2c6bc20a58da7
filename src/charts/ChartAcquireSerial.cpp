// The chart windows' readings of the serial instruments: the Photo Research
// reading at each press of Measure, relative to the calibration reference;
// the ColorEye XTH's data set of a trigger or measure reply; and the
// Spectrolino's reading whenever it holds one (after a press of its button,
// or of Measure).
#include "app/App.h"
#include "charts/ChartAcquisition.h"
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/PRxxx.h"
#include "instruments/Spectrolino.h"
#include "measure/AcquisitionGrids.h"
#include "measure/SerialAcquisition.h"
#include "specimen/Specimen.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

#include <stdexcept>

using AcquisitionGrids::Acquisition;
using ChartAcquisition::Completion;

namespace {

// The reading the Spectrolino holds, if any; false leaves the patch as it was.
bool SpectrolinoReading(std::vector<double>& x)
{
    if (Spectrolino::Spectrolino_IsMeasurementAvailable() != 1)
        return false;
    x.assign(static_cast<std::size_t>(kI1ProGrid.NumData), 0.0);
    return Spectrolino::Spectrolino_GetSpectrum(x) >= 0;
}

// One press of Measure; the timer keeps whatever it was doing.
void PRxxxReading(WinMeasChart& w, int64_t type)
{
    const App& a = *app();
    if (!PRxxxReferenceReady(type, a))
        return;
    PRxxx::Reading r;
    if (!TakePRxxxReading(type, true, !w.BeginsPatch(), a, r))
        return;
    Completion c;
    c.Grid = SpectralGrid{380, r.LastNm, r.Increment, r.Points};
    c.Route = true;
    ChartAcquisition::TakeReading(w, PRxxxRelativeReading(r.Values, r.Increment, type, a), c, [&r](Specimen& s) {
        s.DataVStart = 380;
        s.DataVEnd = 780;
        s.DataVNumData = r.Points;
    });
}

} // namespace

void WinMeasChartRefl::GetSpecimenPRxxx(Specimen&) { PRxxxReading(*this, kReflectiveType); }

void WinMeasChartTrans::GetSpecimenPRxxx(Specimen&) { PRxxxReading(*this, kTransmissiveType); }

void WinMeasChartRefl::GetSpecimenXTH(int64_t data, Specimen&)
{
    ChartAcquisition::TimerPause pause(*this);
    Completion c;
    c.Grid = AcquisitionGrids::GridOf(Acquisition::XTH);
    c.WithSerialNumber = true;
    const std::vector<double>& set = data == 0 ? ColorEyeXTH::xthdatasci : ColorEyeXTH::xthdatasce;
    const std::vector<double> reading(set.begin(), set.begin() + static_cast<std::ptrdiff_t>(c.Grid.NumData));
    ChartAcquisition::TakeReading(*this, reading, c);
    // The next trigger reply is gathered from its start.
    ColorEyeXTH::xthbuf.clear();
}

void WinMeasChartRefl::GetSpecimenSpectrolino(Specimen&)
{
    ChartAcquisition::TimerPause pause(*this);
    std::vector<double> x;
    if (!SpectrolinoReading(x))
        return;
    Completion c;
    c.Grid = kI1ProGrid;
    ChartAcquisition::TakeReading(*this, ConditionSpectrolinoReading(x, kReflectiveType, app()->InstrumentFilter), c);
}

void WinMeasChartTrans::GetSpecimenSpectrolino(Specimen&)
{
    ChartAcquisition::TimerPause pause(*this);
    std::vector<double> x;
    if (!SpectrolinoReading(x))
        return;
    // Polled at every tick: without a light box the run stops, so the
    // message comes once.
    std::string message;
    if (!RelativeReferenceReady(*app(), message))
        throw std::runtime_error(message);
    Completion c;
    c.Grid = kI1ProGrid;
    c.Relative = true;
    ChartAcquisition::TakeReading(*this, x, c);
}
