// The reflective chart window's FD-7 and eXact readings: the FD-7 at each
// press of its button, polled at every tick; the eXact whenever it reports a
// measurement, in one spectral set or in M0, M2 and M3 at once.
#include "charts/ChartAcquisition.h"
#include "charts/WinMeasChartRefl.h"
#include "instruments/FD7Module.h"
#include "instruments/eXactModule.h"
#include "measure/AcquisitionCycle.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

using ChartMembers::Member;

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
    ChartAcquisition::Paused(*this, [this] {
        const ChartMembers::Row& row = ChartMembers::RowOf(Member::FD7);
        std::vector<double> reading(static_cast<std::size_t>(row.Grid.NumData), 0.0);
        bool pressed = false;
        // A failed measurement is no reading of zeros: the same reading is taken again.
        if (FD7Module::Read(kReflectiveButton, row.Grid.NumData, reading, pressed) != 0) {
            AcquisitionCycle::Refuse();
            return;
        }
        if (pressed)
            ChartAcquisition::TakeReading(*this, row, reading, row.Grid);
    });
}

void WinMeasChartRefl::GetSpecimen_eXact(int64_t set)
{
    ChartAcquisition::Paused(*this, [this, set] {
        if (!SetsHeld(set))
            return;
        const ChartMembers::Row& row = ChartMembers::RowOf(Member::EXact);
        std::vector<double> reading(static_cast<std::size_t>(row.Grid.NumData), 0.0);
        eXactModule::eXact_GetSpectrum(set, reading);
        ChartAcquisition::TakeReading(*this, row, reading, row.Grid);
    });
}

void WinMeasChartRefl::GetSpecimen_eXact_M0M2M3()
{
    ChartAcquisition::Paused(*this, [this] {
        const ChartMembers::Row& row = ChartMembers::RowOf(Member::EXact_M0M2M3);
        const auto conditions = static_cast<int64_t>(ChartMembers::SpecimensPerPatch(row));
        if (!SetsHeld(conditions - 1))
            return;
        std::vector<std::vector<double>> spectra;
        for (int64_t set = 0; set < conditions; ++set) {
            spectra.emplace_back(static_cast<std::size_t>(row.Grid.NumData), 0.0);
            eXactModule::eXact_GetSpectrum(set, spectra.back());
        }
        ChartAcquisition::TakeConditionReading(*this, row, spectra);
    });
}
