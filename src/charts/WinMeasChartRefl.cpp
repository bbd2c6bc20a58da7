/*
 * Takes reflective chart readings along two paths that meet in one dispatch. A timer tick asks the
 * rules which readiness query suits the instrument and conditions, and goes on only when that
 * query is satisfied; the Measure button starts or triggers the reading itself. Both then pass a
 * routine, a numeric argument and a newly made record to Acquire. When the session has a current
 * instrument, the button merely starts the measurement and the watch, and a later tick collects
 * the result.
 */
#include "charts/WinMeasChartRefl.h"

#include "measure/AcquisitionTable.h"

#include "settings/AppWindowPositions.h"
#include "charts/ChartPolling.h"
#include "common/Platform.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/Instrument.h"
#include "instruments/MYIRO.h"
#include "instruments/MYIROModule.h"
#include "instruments/eXactModule.h"
#include "measure/MeasureRules.h"
#include "specimen/Specimen.h"
#include "ui/SingleWindow.h"

#include <QPointer>

using MeasureRules::AcquisitionRoutine;
using MeasureRules::TickQuery;

namespace {

SingleWindow<WinMeasChartRefl> gWinMeasChartReflInstance;

// The values are matched to the form's fields by position alone, so their order must follow the
// declaration of Form.
const WinMeasChart::Form kForm{
    "Measure Reflective Chart Patches Individually",
    ChartFile::ChartType::Reflective,
    845, 560,
    480, 535,       // canvas, chart group height
    520, 462, 20,   // instruction top, width, height
    120,            // measurement group height
    230,            // audio box left
    14, 40,         // note caption left, note height
    30, 100,        // information captions left, width
    405, 320, 110,  // routing group top, width, height
    423, 448, 451,  // current collection, difference, route tops
    525,            // buttons top
    true,           // backing
    false,          // Measure enabled by loading
};

} // namespace

// The constructor is protected, so the window is created in a lambda written inside this member,
// which has access to it.
WinMeasChartRefl* WinMeasChartRefl::Instance() { return gWinMeasChartReflInstance.Instance([] { return new WinMeasChartRefl; }); }

WinMeasChartRefl* WinMeasChartRefl::Existing() { return gWinMeasChartReflInstance.Existing(); }

WinMeasChartRefl::WinMeasChartRefl()
    : WinMeasChart(kForm), avgdataM0(36), avgdataM1(36), avgdataM2(36), avgdataM3(36)
{
    setObjectName(QStringLiteral("WinMeasChartRefl"));
}

void WinMeasChartRefl::RememberPosition(int64_t left, int64_t top)
{
    // Without a position store the new position is simply dropped.
    if (WindowPositions* a = appWindowPositions()) {
        a->WMeasChartReflLeft = left;
        a->WMeasChartReflTop = top;
    }
}

void WinMeasChartRefl::Timer1_Action()
{
    const auto record = NewTickRecord();
    RunAcquisition([&] { Poll(*record); });
    EnableFrontSaveAs();
}

void WinMeasChartRefl::Poll(Specimen& specimen)
{
    const InstrumentSession* a = session_.get();
    if (!a)
        return;
    const MeasuringConditions c = OwnConditions();
    const MeasureRules::TickPlan plan =
        MeasureRules::ReflectiveTick(a->InstrumentName, c.InstrumentIlluminant, c.InstrumentFilter);
    // The plan's set is the default argument; only the XTH case replaces it.
    int64_t argument = plan.set;
    switch (plan.query) {
    case TickQuery::None:
        return;
    case TickQuery::Always:
        break;
    case TickQuery::XthReply: {
        // A geometry without exactly one usable reading gives -1, which forces code to 0. From
        // there on, code 0 means that nothing is armed and nothing is taken.
        const int64_t data = XthData(c.InstrumentGeometry);
        const int64_t code = data < 0 ? 0 : MeasureRules::XthTriggerCode(c.InstrumentGeometry, c.InstrumentAperture);
        if (!ColorEyeXTH::xthtriggered) {
            // The reading was collected on an earlier tick: arm for the next.
            if (Measuring() && code != 0)
                ColorEyeXTH::ColorEyeXTH_Trigger(code);
            return;
        }
        // The driver gathers the reply; it is taken on the tick that sees its end.
        if (!ColorEyeXTH::ColorEyeXTH_CollectTrigger() || code == 0)
            return;
        // A short reply clears the buffer before the throw, so its fragments are not left there
        // for a later reading.
        if (ColorEyeXTH::ColorEyeXTH_GetTriggerData(code) < ColorEyeXTH::ValuesExpected(code)) {
            ColorEyeXTH::xthbuf.clear();
            throw SerialReplyError("The ColorEye XTH sent a reading that cannot be read.");
        }
        argument = data;
        break;
    }
    case TickQuery::EXactDataReady:
        if (!eXactModule::eXact_IsDataReady())
            return;
        eXactModule::eXact_GetSpectralSetCount();
        break;
    case TickQuery::I1Button:
        if (!I1ProModule::I1ButtonPressed(a->i1Device))
            return;
        break;
    case TickQuery::I1Pro3Button:
        if (!I1Pro3Module::I1Pro3ButtonPressed(a->i1Pro3Device))
            return;
        break;
    case TickQuery::MyiroCompleted:
        if (!MyiroReadingReady())
            return;
        break;
    }
    // Reached only through a break, so every query that found no reading has already returned.
    Acquire(plan.acquisition, argument, specimen);
}

int64_t WinMeasChartRefl::XthData(const std::string& geometry)
{
    const std::vector<int64_t> readings = MeasureRules::XthReadings(geometry);
    // One listed reading is returned as it is, so a list holding just 1 gives 1; an empty list or
    // one with two entries gives -1, since a patch takes a single reading here.
    return readings.size() == 1 ? readings[0] : -1;
}

bool WinMeasChartRefl::MyiroReadingReady()
{
    const int64_t result = myiroWatch_.Poll();
    // The order matters: while the watch is pending, the mode is not checked at all. Once a result
    // is in, being out of mode discards it without a message, even if it is an error.
    if (result == MYIROWatch::kPending || StopIfOutOfMode())
        return false;
    if (result != 0) {
        platform().MsgBox(MYIRO::ResultText(result));
        return false;
    }
    return true;
}

void WinMeasChartRefl::BtnMeasure_Action()
{
    if (!TakeInstrument())
        return;
    const auto record = NewTickRecord();
    RunAcquisition([&] {
        const InstrumentSession* a = session_.get();
        if (!a)
            return;
        // The MYIRO-1 measures now and is collected by a tick once it reports.
        if (a->currentInstrument) {
            // The watch starts only after Measure has returned, so an exception from Measure
            // leaves no new wait behind. The record made above goes unused on this path, because
            // the collecting tick makes its own.
            a->currentInstrument->Measure();
            myiroWatch_.Started();
            return;
        }
        const MeasuringConditions c = OwnConditions();
        AcquisitionRoutine acquisition = MeasureRules::ReflectiveMeasure(a->InstrumentName, c.InstrumentIlluminant);
        int64_t argument = 0;
        if (acquisition == AcquisitionRoutine::XTH) {
            argument = XthData(c.InstrumentGeometry);
            const int64_t code = MeasureRules::XthTriggerCode(c.InstrumentGeometry, c.InstrumentAperture);
            // Both values are checked before the trigger, so an unsuitable geometry or aperture
            // ends the press without addressing the instrument.
            if (argument < 0 || code == 0)
                return;
            ColorEyeXTH::ColorEyeXTH_Measure(code);
            if (!ColorEyeXTH::xthdataavailable)
                return;
        } else if (acquisition == AcquisitionRoutine::SpectrolinoAfterTrigger) {
            // The trigger's return value replaces the planned routine, so what Acquire runs is
            // decided by the trigger step.
            acquisition = ChartPolling::TriggerSpectrolino();
        }
        Acquire(acquisition, argument, *record);
    });
    EnableFrontSaveAs();
}

void WinMeasChartRefl::Acquire(AcquisitionRoutine acquisition, int64_t argument, Specimen& specimen)
{
    AcquisitionTable::Run(*this, acquisition, argument, specimen);
}
