// The i1Pro and i1Pro3 acquisitions of the reflective chart window: one
// reading of the current patch per press of the instrument's button or of
// Measure. A reading counts only when every library call of it succeeded;
// a refused one beeps and the same reading is taken at the next press.
#include "charts/ChartAcquisition.h"
#include "charts/WinMeasChartRefl.h"
#include "common/Platform.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "measure/I1Reading.h"

#include <algorithm>

#include <QtGlobal> // members of the windows: built with the Qt layer

using ChartMembers::Member;

namespace {

// One reading of the plan in the window's mode (or the plan's own); false
// after the beep when a call refused it.
bool ReadChartI1(WinMeasChartRefl& w, const I1Functions& lib, void* device, const I1ReadingPlan& plan,
          std::vector<std::vector<double>>& spectra)
{
    int64_t code = plan.Mode.empty() ? EnterI1Mode(lib, w.Session(), w.SpectrumTypeCode()) : 0;
    if (code == 0 && TakeI1Reading(lib, device, plan, spectra, code))
        return true;
    platform().Beep();
    return false;
}

void Single(WinMeasChartRefl& w, Member member, const I1Functions& lib, void* device, const I1ReadingPlan& plan)
{
    ChartAcquisition::Paused(w, [&] {
        std::vector<std::vector<double>> spectra;
        if (!ReadChartI1(w, lib, device, plan, spectra))
            return;
        const ChartMembers::Row& row = ChartMembers::RowOf(member);
        ChartAcquisition::TakeReading(w, row, spectra.front(), row.Grid);
    });
}

void Conditions(WinMeasChartRefl& w, Member member, const I1Functions& lib, void* device)
{
    ChartAcquisition::Paused(w, [&] {
        const ChartMembers::Row& row = ChartMembers::RowOf(member);
        std::vector<std::vector<double>> spectra;
        if (!ReadChartI1(w, lib, device, ConditionPlan(*row.Conditions), spectra))
            return;
        w.TakeConditions(row, spectra);
    });
}

// The plain reading: the trigger and one fetch of the instrument's current result.
I1ReadingPlan PlainPlan()
{
    I1ReadingPlan plan;
    plan.ResultSets = {""};
    return plan;
}

} // namespace

void WinMeasChartRefl::TakeConditions(const ChartMembers::Row& row, const std::vector<std::vector<double>>& spectra)
{
    const bool done = !ChartAcquisition::TakeConditionReading(*this, row, spectra).empty();
    std::vector<double>* sums[] = {&avgdataM0, &avgdataM1, &avgdataM2};
    for (std::size_t c = 0; c < std::size(sums); ++c) {
        std::vector<double>& sum = *sums[c];
        std::fill(sum.begin(), sum.end(), 0.0);
        if (done || c >= row.Conditions->Conditions.size())
            continue;
        const Series& series = conditionPass.ConditionSeries(c);
        for (int64_t i = 0; i < series.Points() && i < static_cast<int64_t>(sum.size()); ++i)
            sum[static_cast<std::size_t>(i)] = series.Sum(i);
    }
}

void WinMeasChartRefl::GetSpecimeni1()
{
    Single(*this, Member::I1, I1ProFunctions(), Session().i1Device, PlainPlan());
}

void WinMeasChartRefl::GetSpecimeni1_M0M1M2()
{
    Conditions(*this, Member::I1_M0M1M2, I1ProFunctions(), Session().i1Device);
}

void WinMeasChartRefl::Flushi1() { DrainI1(I1ProFunctions(), Session().i1Device, I1ProModule::I1ButtonPressed); }

void WinMeasChartRefl::Flushi1Pro3()
{
    DrainI1(I1Pro3Functions(), Session().i1Pro3Device, I1Pro3Module::I1Pro3ButtonPressed);
}

void WinMeasChartRefl::GetSpecimeni1Pro3()
{
    Single(*this, Member::I1Pro3, I1Pro3Functions(), Session().i1Pro3Device, PlainPlan());
}

void WinMeasChartRefl::GetSpecimeni1Pro3_M0M1M2()
{
    Conditions(*this, Member::I1Pro3_M0M1M2, I1Pro3Functions(), Session().i1Pro3Device);
}

void WinMeasChartRefl::GetSpecimeni1Pro3_M3()
{
    // The mode is set before every trigger: another reading may have changed it.
    I1ReadingPlan plan = PlainPlan();
    plan.Mode = "ReflectanceM3Spot";
    Single(*this, Member::I1Pro3_M3, I1Pro3Functions(), Session().i1Pro3Device, plan);
}
