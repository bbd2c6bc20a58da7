// The reflective chart window's FD-7 and eXact readings: the FD-7 at each
// press of its button, polled at every tick; the eXact whenever it reports a
// measurement, in one spectral set or in M0, M2 and M3 at once.
#include "app/App.h"
#include "charts/ChartAcquisition.h"
#include "charts/WinMeasChartRefl.h"
#include "common/Platform.h"
#include "instruments/FD7Module.h"
#include "instruments/eXactModule.h"
#include "measure/AcquisitionCycle.h"
#include "measure/AcquisitionGrids.h"
#include "formats/TextExport.h"
#include "measure/ConditionSeries.h"
#include "specimen/Specimen.h"

#include <QLabel>

using AcquisitionGrids::Acquisition;
using ChartAcquisition::Completion;

namespace {

// The press word of the reflective button.
constexpr int64_t kReflectiveButton = 1;

// True when the instrument's last reading holds spectral sets 0 .. last;
// otherwise a beep and nothing is read, as no set beyond the count exists.
bool SetsHeld(int64_t last)
{
    const int64_t count = eXactModule::eXact_GetSpectralSetCount();
    if (last >= 0 && last < count)
        return true;
    AcquisitionCycle::Refuse();
    return false;
}

} // namespace

void WinMeasChartRefl::GetSpecimenFD7(Specimen&)
{
    ChartAcquisition::TimerPause pause(*this);
    Completion c;
    c.Grid = AcquisitionGrids::GridOf(Acquisition::FD7Reflective);
    std::vector<double> reading(static_cast<std::size_t>(c.Grid.NumData), 0.0);
    bool pressed = false;
    // A failed measurement is no reading of zeros: the same reading is taken again.
    if (FD7Module::Read(kReflectiveButton, c.Grid.NumData, reading, pressed) != 0) {
        AcquisitionCycle::Refuse();
        return;
    }
    if (pressed)
        ChartAcquisition::TakeReading(*this, reading, c);
}

void WinMeasChartRefl::GetSpecimen_eXact(int64_t set)
{
    ChartAcquisition::TimerPause pause(*this);
    if (!SetsHeld(set))
        return;
    Completion c;
    c.Grid = AcquisitionGrids::GridOf(Acquisition::eXact);
    c.WithSerialNumber = true;
    c.Route = true;
    std::vector<double> reading(static_cast<std::size_t>(c.Grid.NumData), 0.0);
    eXactModule::eXact_GetSpectrum(set, reading);
    ChartAcquisition::TakeReading(*this, reading, c);
}

void WinMeasChartRefl::GetSpecimen_eXact_M0M2M3()
{
    ChartAcquisition::TimerPause pause(*this);
    const ConditionMethod& method = ConditionMethodOf(ConditionReader::eXact);
    const auto conditions = static_cast<int64_t>(method.Conditions.size());
    if (!SetsHeld(conditions - 1))
        return;
    std::vector<std::vector<double>> spectra;
    for (int64_t set = 0; set < conditions; ++set) {
        spectra.emplace_back(static_cast<std::size_t>(method.Grid.NumData), 0.0);
        eXactModule::eXact_GetSpectrum(set, spectra.back());
    }
    if (BeginsPatch() || !conditionPass.HeldBy(method))
        conditionPass.Start(method);
    StartReading();
    conditionPass.Add(spectra);
    const bool complete = CountReading();
    if (!complete) {
        ReadingDone();
        return;
    }
    const App& a = *app();
    const std::string date = SqlDateTimeNow();
    const MeasureFields fields = ChartAcquisition::Fields(*this);
    Completion c;
    c.Grid = method.Grid;
    c.WithSerialNumber = true;
    const auto specimens = conditionPass.Finish([&](const Series& series) {
        auto s = std::make_shared<Specimen>();
        series.Store(*s);
        FillSpecimen(*s, fields, a, c.WithSerialNumber, c.Grid, date);
        return s;
    });
    TxtAcquireDate->setText(QString::fromStdString(date));
    ChartAcquisition::FileAndAdvance(*this, specimens, true);
}
