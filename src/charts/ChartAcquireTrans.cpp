// The transmissive chart window's i1Pro and i1Pro3 readings: one reading per
// press of the instrument's button or of Measure, taken as transmittance
// against the light-box reference.
#include "charts/ChartAcquisition.h"
#include "charts/WinMeasChartTrans.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "measure/AcquisitionCycle.h"
#include "measure/I1Acquisition.h"
#include "measure/I1Reading.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

namespace {

using ChartMembers::Member;

// One triggered reading at sample index 0, refused (a beep, nothing counted)
// when any call of it fails.
void ChartI1Reading(WinMeasChartTrans& w, Member member, const I1Functions& lib, void* device, const I1ReadingPlan& plan)
{
    ChartAcquisition::Paused(w, [&] {
        if (!I1Acquisition::LightBoxReady(w.Session()))
            return;
        std::vector<std::vector<double>> spectra;
        int64_t code = EnterI1Mode(lib, w.Session(), w.SpectrumTypeCode());
        if (code != 0 || !TakeI1Reading(lib, device, plan, spectra, code)) {
            AcquisitionCycle::Refuse();
            return;
        }
        const ChartMembers::Row& row = ChartMembers::RowOf(member);
        ChartAcquisition::TakeReading(w, row, spectra.front(), row.Grid);
    });
}

} // namespace

// The window's mode is entered first: the plan is the trigger and one fetch.
void WinMeasChartTrans::GetSpecimeni1(Specimen&)
{
    ChartI1Reading(*this, Member::TransI1, I1ProFunctions(), Session().i1Device, I1ReadingPlan{{}, {std::string()}, false});
}

void WinMeasChartTrans::GetSpecimeni1Pro3(Specimen&)
{
    ChartI1Reading(*this, Member::TransI1Pro3, I1Pro3Functions(), Session().i1Pro3Device,
              I1ReadingPlan{{}, {std::string()}, false});
}

void WinMeasChartTrans::Flushi1() { DrainI1(I1ProFunctions(), Session().i1Device, I1ProModule::I1ButtonPressed); }

void WinMeasChartTrans::Flushi1Pro3()
{
    DrainI1(I1Pro3Functions(), Session().i1Pro3Device, I1Pro3Module::I1Pro3ButtonPressed);
}
