/*
 * Turns a timer tick or a press of Measure into one acquisition for the transmissive chart window.
 * Either path makes a fresh record, then inside RunAcquisition looks up the session's instrument
 * name in ChartPolling to choose a routine, which Acquire hands to AcquisitionTable with this
 * window as target. The tick may also wait for a device button before reading. Both finish by
 * calling EnableFrontSaveAs.
 */
#include "charts/WinMeasChartTrans.h"

#include "measure/AcquisitionTable.h"

#include "settings/AppWindowPositions.h"
#include "charts/ChartPolling.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "specimen/Specimen.h"
#include "ui/SingleWindow.h"

#include <QPointer>

using MeasureRules::AcquisitionRoutine;
using MeasureRules::TickQuery;

namespace {

SingleWindow<WinMeasChartTrans> gWinMeasChartTransInstance;

// Filled by position, so the values must stay in the member order of WinMeasChart::Form; two
// swapped integers would still compile.
const WinMeasChart::Form kTransForm{
    "Measure Transmissive Chart",
    ChartFile::ChartType::Transmissive,
    785, 520,
    420, 495,       // canvas, chart group height
    464, 420, 30,   // instruction top, width, height
    110,            // measurement group height
    20,             // audio box left
    15, 30,         // note caption left, note height
    16, 114,        // information captions left, width
    380, 314, 97,   // routing group top, width, height
    398, 425, 425,  // current collection, difference, route tops
    485,            // buttons top
    false,          // backing
    true,           // Measure enabled by loading
};

} // namespace

WinMeasChartTrans* WinMeasChartTrans::Instance()
{
    return gWinMeasChartTransInstance.Instance([] { return new WinMeasChartTrans; });
}

WinMeasChartTrans* WinMeasChartTrans::Existing() { return gWinMeasChartTransInstance.Existing(); }

WinMeasChartTrans::WinMeasChartTrans() : WinMeasChart(kTransForm)
{
    setObjectName(QStringLiteral("WinMeasChartTrans"));
}

void WinMeasChartTrans::RememberPosition(int64_t left, int64_t top)
{
    // Without a window positions object the new position is simply dropped.
    if (WindowPositions* a = appWindowPositions()) {
        a->WMeasChartTransLeft = left;
        a->WMeasChartTransTop = top;
    }
}

void WinMeasChartTrans::Timer1_Action()
{
    const auto record = NewTickRecord();
    RunAcquisition([&] {
        // A return here leaves just the lambda, so a tick without a session or a button press
        // still reaches EnableFrontSaveAs.
        const InstrumentSession* a = session_.get();
        if (!a)
            return;
        const MeasureRules::TickPlan plan = ChartPolling::TransmissiveTick(a->InstrumentName);
        switch (plan.query) {
        case TickQuery::I1Button:
            if (!I1ProModule::I1ButtonPressed(a->i1Device))
                return;
            break;
        case TickQuery::I1Pro3Button:
            if (!I1Pro3Module::I1Pro3ButtonPressed(a->i1Pro3Device))
                return;
            break;
        case TickQuery::Always:
            break;
        default:
            return;
        }
        Acquire(plan.acquisition, *record);
    });
    EnableFrontSaveAs();
}

void WinMeasChartTrans::BtnMeasure_Action()
{
    // Comes first, so that a refused instrument leaves no record made and no acquisition started.
    if (!TakeInstrument())
        return;
    const auto record = NewTickRecord();
    RunAcquisition([&] {
        const InstrumentSession* a = session_.get();
        if (!a)
            return;
        AcquisitionRoutine acquisition = ChartPolling::TransmissiveMeasure(a->InstrumentName);
        // The trigger has to come before Acquire, because its return value replaces the routine
        // that is run.
        if (acquisition == AcquisitionRoutine::SpectrolinoAfterTrigger)
            acquisition = ChartPolling::TriggerSpectrolino();
        Acquire(acquisition, *record);
    });
    EnableFrontSaveAs();
}

void WinMeasChartTrans::Acquire(AcquisitionRoutine acquisition, Specimen& specimen)
{
    AcquisitionTable::Run(*this, acquisition, 0, specimen);
}
