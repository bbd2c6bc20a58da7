#pragma once
// Measuring control shared by the light, monitor and transmissive specimen
// windows, each by its own policy: opening, Start and Stop, closing, the
// Measure press and the polling tick.
#include "instruments/InstrumentAction.h"
#include "instruments/Instrument.h"
#include "instruments/Spectrolino.h"
#include "instruments/VendorLibrary.h"
#include "measure/AcquisitionCycle.h"
#include "measure/AcquisitionTable.h"
#include "measure/MeasureWindow.h"
#include "measure/WindowPolicy.h"
#include "specimen/Specimen.h"

#include <memory>
#include <utility>

namespace WindowControl {

using WindowPolicy::MeasureWindowKind;

// Buttons and counters for the connected instrument, once the window has
// opened its naming and count fields.
void Open(MeasureWindow& w, MeasureWindowKind kind);
// Start or Stop by the button's caption.
void StartStop(MeasureWindow& w, MeasureWindowKind kind);
void Close(MeasureWindow& w, MeasureWindowKind kind);

// Moves the captions and fields of a "Specimen Information" box to the
// window's columns (window coordinates); the rows stay where they are.
void PlaceInfoColumns(QWidget* box, int labelLeft, int labelWidth, int fieldLeft, int fieldWidth);

// Keeps the current collection's Save As available.
void EnableSaveAsOnCurrentCollection();
// Whether a tick's question to the instrument finds a reading of the
// window's to take. The XTH trigger cycle is the reflective window's own and
// finds none here.
bool ReadingWaiting(MeasureWindow& w, MeasureRules::TickQuery query);

// One polling tick: the question to the instrument, then the acquisition it
// calls for. A failure of either is shown once and ends measuring, as a
// failure leaving an acquisition does.
template <typename F>
void Poll(MeasureWindow& w, F&& tick)
{
    AcquisitionCycle::Run(w, std::forward<F>(tick));
}

// Runs the window's acquisition, each with a new working record.
template <typename W>
void RunAcquisition(W& w, MeasureRules::AcquisitionRoutine acquisition)
{
    std::shared_ptr<Specimen> working = std::make_shared<Specimen>();
    AcquisitionTable::Run(w, acquisition, 0, working);
}

template <typename W>
void Measure(W& w, MeasureWindowKind kind)
{
    InstrumentSession* a = &w.Session();
    const WindowPolicy::Policy& policy = WindowPolicy::PolicyOf(kind);
    if (!w.TakeInstrument())
        return;
    RunInstrumentAction([&] {
        // The reading of a started measurement is taken by a later tick.
        if (policy.startsDriverOnMeasure && a->currentInstrument)
            a->currentInstrument->Measure();
        else
            RunAcquisition(w, WindowPolicy::OnMeasure(kind, a->InstrumentName));
    });
    if (policy.enableSaveAs)
        EnableSaveAsOnCurrentCollection();
}

template <typename W>
void Tick(W& w, MeasureWindowKind kind)
{
    const MeasureRules::TickPlan plan = WindowPolicy::OnTick(kind, w.Session().InstrumentName);
    Poll(w, [&] {
        if (ReadingWaiting(w, plan.query))
            RunAcquisition(w, plan.acquisition);
    });
    if (WindowPolicy::PolicyOf(kind).enableSaveAs)
        EnableSaveAsOnCurrentCollection();
}

} // namespace WindowControl
