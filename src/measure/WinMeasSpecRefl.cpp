#include "measure/AcquisitionTable.h"
#include "measure/WinMeasSpecRefl.h"

#include "settings/AppWindowPositions.h"
#include "instruments/InstrumentAction.h"
#include "common/Platform.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/Instrument.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialLink.h"
#include "instruments/Spectrolino.h"
#include "instruments/VendorLibrary.h"
#include "measure/WindowControl.h"
#include "specimen/Specimen.h"
#include "ui/SingleWindow.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

using namespace MeasureRules;

namespace {

SingleWindow<WinMeasSpecRefl> gWinMeasSpecReflInstance;

} // namespace

WinMeasSpecRefl* WinMeasSpecRefl::Instance()
{
    return gWinMeasSpecReflInstance.Instance([] { return new WinMeasSpecRefl; }, [](WinMeasSpecRefl& w) { w.Event_Open(); });
}

WinMeasSpecRefl* WinMeasSpecRefl::Existing() { return gWinMeasSpecReflInstance.Existing(); }

WinMeasSpecRefl::WinMeasSpecRefl()
{
    gWinMeasSpecReflInstance = this;
    setObjectName(QStringLiteral("WinMeasSpecRefl"));
    setWindowTitle(QStringLiteral("Measure Reflective Specimens"));
    SetContentSize(340, 635, false);
    CreateSpecimenForm({105, 275, 389, 106, 502, 95, 605, true});
}

// --- Opening, closing, moving ---

void WinMeasSpecRefl::Event_Open()
{
    OpenNamingAndCount();
    const OpenControls controls = ReflectiveOpen(Session().InstrumentName, Session().InstrumentConnected);
    BtnStartStop->setEnabled(controls.startEnabled);
    BtnMeasure->setEnabled(controls.measureEnabled);
    SetCountControlsEnabled(controls.countEnabled);
    nsamples = 1;
    cursample = 1;
    ClearSpecimen();
}

void WinMeasSpecRefl::Event_Close()
{
    StopPolling();
    BtnStartStop->setText(QStringLiteral("Start"));
    BtnMeasure->setEnabled(false);
    if (session_ && MeasureInstrumentName(session_->InstrumentName) == "Photo Research")
        RunInstrumentAction([] { PRxxx::PRxxx_Close(); });
}

void WinMeasSpecRefl::Event_Moved()
{
    if (WindowPositions* a = appWindowPositions()) {
        a->WMeasSpecReflLeft = x();
        a->WMeasSpecReflTop = y();
    }
}

// --- Start and Stop ---

void WinMeasSpecRefl::BtnStartStop_Action()
{
    InstrumentSession* a = &Session();
    if (BtnStartStop->text().compare(QLatin1String("Start"), Qt::CaseInsensitive) == 0) {
        if (!TakeInstrument())
            return;
        std::fill(avgdata.begin(), avgdata.begin() + 401, 0.0);
        if (a->currentInstrument) {
            RunInstrumentAction([&] { a->currentInstrument->PrepareToMeasure(); });
            BtnMeasure->setEnabled(true);
        } else {
            const StartStopStep step = ReflectiveStart(a->InstrumentName);
            // A preparation that failed has been said: measuring does not
            // begin, so no tick meets the same failure again.
            const bool ready = DrainHeld(step.flush) && RunInstrumentAction([&] {
                const MeasuringConditions c = OwnConditions();
                if (step.xthTrigger)
                    if (const int64_t code = XthTriggerCode(c.InstrumentGeometry, c.InstrumentAperture))
                        ColorEyeXTH::ColorEyeXTH_Trigger(code);
            });
            if (!ready)
                return;
            ApplyButtonChange(step.measure);
        }
        StartPolling();
        BtnStartStop->setText(QStringLiteral("Stop"));
        return;
    }
    StopPolling();
    BtnStartStop->setText(QStringLiteral("Start"));
    const StartStopStep step = ReflectiveStop(a->InstrumentName);
    if (step.xthReset)
        RunInstrumentAction([] { ColorEyeXTH::ColorEyeXTH_Reset(); });
    ApplyButtonChange(step.measure);
    ClearSpecimen();
    SetCountControlsEnabled(true);
}

// --- Polling ---

void WinMeasSpecRefl::Timer1_Action()
{
    const InstrumentSession& s = Session();
    const MeasuringConditions c = OwnConditions();
    const TickPlan plan = ReflectiveTick(s.InstrumentName, c.InstrumentIlluminant, c.InstrumentFilter);
    WindowControl::Poll(*this, [&] {
        if (plan.query == TickQuery::XthReply)
            XthTick();
        else if (WindowControl::ReadingWaiting(*this, plan.query))
            RunAcquisition(plan.acquisition, plan.set);
    });
    WindowControl::EnableSaveAsOnCurrentCollection();
}

void WinMeasSpecRefl::RunAcquisition(AcquisitionRoutine acquisition, int64_t set)
{
    // The XTH gathers one reading per reply of its trigger cycle.
    if (acquisition == AcquisitionRoutine::XTH)
        return RunXthReadings();
    std::shared_ptr<Specimen> working = std::make_shared<Specimen>();
    AcquisitionTable::Run(*this, acquisition, set, working);
}

// One XTH step of a tick: gather the reply the trigger started, or arm the
// instrument again while measuring.
void WinMeasSpecRefl::XthTick()
{
    const MeasuringConditions c = OwnConditions();
    const int64_t code = XthTriggerCode(c.InstrumentGeometry, c.InstrumentAperture);
    if (!ColorEyeXTH::xthtriggered) {
        if (IsMeasuring() && code != 0)
            ColorEyeXTH::ColorEyeXTH_Trigger(code);
        return;
    }
    try {
        if (!ColorEyeXTH::ColorEyeXTH_CollectTrigger())
            return; // the rest of the reply comes on later ticks
    } catch (const SerialPortLostError&) {
        // Gone for good: measuring ends with the one message.
        ColorEyeXTH::xthtriggered = false;
        throw;
    } catch (const SerialReplyError& e) {
        // A reply that stalls, overflows or cannot be read is dropped, so the next
        // tick can arm the instrument again.
        ColorEyeXTH::xthtriggered = false;
        ShowInstrumentError(e);
        return;
    }
    if (code != 0 && ColorEyeXTH::ColorEyeXTH_GetTriggerData(code) < ColorEyeXTH::ValuesExpected(code)) {
        // Reading the previous data again would store it as a new specimen.
        ColorEyeXTH::xthbuf.clear();
        platform().MsgBox("The ColorEye XTH sent a reading that cannot be read.");
        return;
    }
    TakeXthReadings();
}

// The Measure press with the XTH reads what the instrument sent after its own button.
void WinMeasSpecRefl::RunXthReadings()
{
    const MeasuringConditions c = OwnConditions();
    if (const int64_t code = XthTriggerCode(c.InstrumentGeometry, c.InstrumentAperture))
        ColorEyeXTH::ColorEyeXTH_GetTriggerData(code);
    TakeXthReadings();
}

// SCI, SCE or both by the geometry, each into a working record of its own.
void WinMeasSpecRefl::TakeXthReadings()
{
    for (int64_t mode : XthReadings(OwnConditions().InstrumentGeometry)) {
        std::shared_ptr<Specimen> working = std::make_shared<Specimen>();
        GetSpecimenXTH(mode, working);
    }
}

// --- Measure ---

void WinMeasSpecRefl::BtnMeasure_Action()
{
    InstrumentSession* a = &Session();
    if (!TakeInstrument())
        return;
    RunInstrumentAction([&] {
        if (a->currentInstrument)
            a->currentInstrument->Measure();
        else
            RunAcquisition(ReflectiveMeasure(a->InstrumentName, OwnConditions().InstrumentIlluminant), 0);
    });
    WindowControl::EnableSaveAsOnCurrentCollection();
}
