#include "charts/WinMeasChartRefl.h"

#include "app/App.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/Instrument.h"
#include "instruments/MYIROModule.h"
#include "instruments/Spectrolino.h"
#include "instruments/eXactModule.h"
#include "specimen/Specimen.h"

#include <QPointer>

using ChartPolling::Acquisition;
using ChartPolling::Signal;

namespace {

QPointer<WinMeasChartRefl> gInstance;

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

WinMeasChartRefl* WinMeasChartRefl::Instance()
{
    if (!gInstance)
        gInstance = new WinMeasChartRefl;
    return gInstance.data();
}

WinMeasChartRefl* WinMeasChartRefl::Existing() { return gInstance.data(); }

WinMeasChartRefl::WinMeasChartRefl()
    : WinMeasChart(kForm), avgdataM0(36), avgdataM1(36), avgdataM2(36), avgdataM3(36)
{
    setObjectName(QStringLiteral("WinMeasChartRefl"));
}

void WinMeasChartRefl::RememberPosition(int64_t left, int64_t top)
{
    if (App* a = app()) {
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
    const App* a = app();
    if (!a)
        return;
    switch (ChartPolling::ReflTickSignal(a->InstrumentName)) {
    case Signal::None:
        return;
    case Signal::Every:
        break;
    case Signal::XthReply: {
        const int64_t code = ChartPolling::XthReadCode(a->InstrumentGeometry, a->InstrumentAperture);
        if (!ColorEyeXTH::xthtriggered) {
            // The reading was collected on an earlier tick: arm for the next.
            if (Measuring() && code != 0)
                ColorEyeXTH::ColorEyeXTH_Trigger(code);
            return;
        }
        // The driver gathers the reply; it is taken on the tick that sees its end.
        if (!ColorEyeXTH::ColorEyeXTH_CollectTrigger() || code == 0)
            return;
        if (!ColorEyeXTH::ColorEyeXTH_GetTriggerData(code)) {
            ColorEyeXTH::xthbuf.clear();
            throw SerialReplyError("The ColorEye XTH sent a reading that cannot be read.");
        }
        break;
    }
    case Signal::eXactDataReady:
        if (!eXactModule::eXact_IsDataReady())
            return;
        eXactModule::eXact_GetSpectralSetCount();
        break;
    case Signal::I1Button:
        if (!I1ProModule::I1ButtonPressed(a->i1Device))
            return;
        break;
    case Signal::I1Pro3Button:
        if (!I1Pro3Module::I1Pro3ButtonPressed(a->i1Pro3Device))
            return;
        break;
    case Signal::MyiroCompleted:
        if (!MYIROModule::isMeasureCompleted)
            return;
        break;
    }
    Acquire(ChartPolling::ReflTickCall(a->InstrumentName, a->InstrumentGeometry, a->InstrumentIlluminant,
                                       a->InstrumentFilter),
            specimen);
}

void WinMeasChartRefl::BtnMeasure_Action()
{
    const auto record = NewTickRecord();
    RunAcquisition([&] {
        const App* a = app();
        if (!a)
            return;
        // The MYIRO-1 measures now and is collected by a tick once it reports.
        if (a->currentInstrument) {
            a->currentInstrument->Measure();
            return;
        }
        const ChartPolling::Call call =
            ChartPolling::ReflMeasureCall(a->InstrumentName, a->InstrumentGeometry, a->InstrumentIlluminant);
        if (call.Member == Acquisition::GetSpecimenXTH) {
            ColorEyeXTH::ColorEyeXTH_Measure(ChartPolling::XthReadCode(a->InstrumentGeometry, a->InstrumentAperture));
            if (!ColorEyeXTH::xthdataavailable)
                return;
        } else if (call.Member == Acquisition::GetSpecimenSpectrolino) {
            if (Spectrolino::Spectrolino_TriggerMeasurement() != 1)
                return;
        }
        Acquire(call, *record);
    });
    EnableFrontSaveAs();
}

void WinMeasChartRefl::Acquire(const ChartPolling::Call& call, Specimen& specimen)
{
    switch (call.Member) {
    case Acquisition::None: break;
    case Acquisition::GetSpecimeni1: GetSpecimeni1(); break;
    case Acquisition::GetSpecimeni1_M0M1M2: GetSpecimeni1_M0M1M2(); break;
    case Acquisition::GetSpecimeni1Pro3: GetSpecimeni1Pro3(); break;
    case Acquisition::GetSpecimeni1Pro3_M0M1M2: GetSpecimeni1Pro3_M0M1M2(); break;
    case Acquisition::GetSpecimeni1Pro3_M3: GetSpecimeni1Pro3_M3(); break;
    case Acquisition::GetSpecimenPRxxx: GetSpecimenPRxxx(specimen); break;
    case Acquisition::GetSpecimenSpectrolino: GetSpecimenSpectrolino(specimen); break;
    case Acquisition::GetSpecimenFD7: GetSpecimenFD7(specimen); break;
    case Acquisition::GetSpecimenXTH: GetSpecimenXTH(call.Argument, specimen); break;
    case Acquisition::GetSpecimen_eXact: GetSpecimen_eXact(call.Argument); break;
    case Acquisition::GetSpecimen_eXact_M0M2M3: GetSpecimen_eXact_M0M2M3(); break;
    case Acquisition::GetSpecimen: GetSpecimen(); break;
    case Acquisition::GetSpecimen_M0M1M2: GetSpecimen_M0M1M2(); break;
    }
}
