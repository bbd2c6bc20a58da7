#include "measure/WindowControl.h"

#include "collection/CollectionWindows.h"
#include "common/Platform.h"
#include "collection/WinCollection.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/MYIROModule.h"
#include "instruments/PRxxx.h"
#include "instruments/eXactModule.h"
#include "measure/WinMonitorSpec.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace WindowControl {

using MeasureRules::TickQuery;

namespace {

bool MeasuringAMonitor(const MeasureWindow& w)
{
    return w.Session().SpectrumType == WindowPolicy::kMonitorSpectrumType;
}

} // namespace

void Open(MeasureWindow& w, MeasureWindowKind kind)
{
    const InstrumentSession& s = w.Session();
    const MeasureRules::OpenControls controls = WindowPolicy::Opening(s.InstrumentConnected, s.InstrumentName);
    w.BtnStartStop->setEnabled(controls.startEnabled);
    w.BtnMeasure->setEnabled(controls.measureEnabled);
    w.nsamples = 1;
    w.cursample = 1;
    if (WindowPolicy::PolicyOf(kind).clearOnOpen)
        w.ClearSpecimen();
}

void StartStop(MeasureWindow& w, MeasureWindowKind kind)
{
    const InstrumentSession* a = &w.Session();
    if (w.BtnStartStop->text().compare(QLatin1String("Start"), Qt::CaseInsensitive) == 0) {
        if (!w.TakeInstrument())
            return;
        std::fill(w.avgdata.begin(), w.avgdata.begin() + 401, 0.0);
        // What the instrument took before Start must not become specimens. A
        // drain that failed has been said: measuring does not begin, so no
        // tick meets the same failure again.
        if (!w.DrainHeld(WindowPolicy::StartDrain(kind, a->InstrumentName)))
            return;
        w.StartPolling();
        w.BtnStartStop->setText(QStringLiteral("Stop"));
        w.BtnMeasure->setEnabled(WindowPolicy::MeasureEnabledAfterStart(kind, a->InstrumentName));
        return;
    }
    w.StopPolling();
    w.BtnStartStop->setText(QStringLiteral("Start"));
    if (WindowPolicy::PolicyOf(kind).hideSwatchOnStop && MeasuringAMonitor(w) && !w.StoppedForAnotherWindow())
        WinMonitorSpec::HideIfBuilt();
    w.BtnMeasure->setEnabled(false);
    w.ClearSpecimen();
    w.SetCountControlsEnabled(true);
}

void Close(MeasureWindow& w, MeasureWindowKind kind)
{
    const WindowPolicy::Policy& policy = WindowPolicy::PolicyOf(kind);
    // The timer goes with the window; no tick may reach a window on its way out.
    w.StopPolling();
    if (policy.stopOnClose) {
        w.BtnStartStop->setText(QStringLiteral("Start"));
        w.BtnMeasure->setEnabled(false);
    }
    if (MeasureRules::MeasureInstrumentName(w.Session().InstrumentName) == "Photo Research")
        RunInstrumentAction([] { PRxxx::PRxxx_Close(); });
    if (policy.swatchFollowsWindow && MeasuringAMonitor(w))
        WinMonitorSpec::HideIfBuilt();
}

void PlaceInfoColumns(QWidget* box, int labelLeft, int labelWidth, int fieldLeft, int fieldWidth)
{
    for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto* label = qobject_cast<QLabel*>(child);
        const bool caption = label && (label->alignment() & Qt::AlignRight);
        const QRect r = child->geometry();
        if (caption)
            child->setGeometry(labelLeft - box->x(), r.y(), labelWidth, r.height());
        else
            child->setGeometry(fieldLeft - box->x(), r.y(), fieldWidth, r.height());
    }
}

void EnableSaveAsOnCurrentCollection()
{
    if (WinCollection* collection = FrontCollection())
        collection->EnableSaveAs = true;
}

bool ReadingWaiting(MeasureWindow& w, TickQuery query)
{
    const InstrumentSession* a = &w.Session();
    switch (query) {
    case TickQuery::Always: return true;
    case TickQuery::I1Button: return I1ProModule::I1ButtonPressed(a->i1Device);
    case TickQuery::I1Pro3Button: return I1Pro3Module::I1Pro3ButtonPressed(a->i1Pro3Device);
    case TickQuery::MyiroCompleted:
        // A failed one too: after a type change the instrument fails what
        // its new mode was not calibrated for.
        if (!MYIROModule::isMeasureCompleted && !MYIROModule::isMeasureFailed)
            return false;
        if (w.StopIfOutOfMode())
            return false;
        // A press failed in the window's own mode is said once; the window
        // stays started for the next press.
        if (MYIROModule::isMeasureFailed.exchange(false))
            platform().MsgBox(MYIROModule::MeasureEventMessage(MYIROModule::MeasureEvent::Failed));
        return MYIROModule::isMeasureCompleted;
    case TickQuery::EXactDataReady:
        if (!eXactModule::eXact_IsDataReady())
            return false;
        eXactModule::eXact_GetSpectralSetCount();
        return true;
    default: return false;
    }
}

} // namespace WindowControl
