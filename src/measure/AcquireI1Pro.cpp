// The i1Pro acquisitions of the four specimen windows: one reading per press
// of the instrument's button or of Measure (the light window takes every
// reading the instrument holds), N readings to a specimen.
#include "app/App.h"
#include "common/Platform.h"
#include "formats/TextExport.h"
#include "instruments/I1ProModule.h"
#include "measure/Filing.h"
#include "measure/I1ProCycle.h"
#include "measure/Series.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "specimen/Specimen.h"

#include <QCheckBox>
#include <QLabel>

namespace {

constexpr int64_t kLight = 0, kMonitor = 1, kReflective = 3, kTransmissive = 4;

// Runs one acquisition with polling paused. A failure that leaves it (a
// missing library function) stops the window as its Stop button does, so the
// failure is shown once rather than on every tick.
template <typename F>
void RunCycle(MeasureWindow& w, F&& body)
{
    MeasureWindow::PollingPause pause(w);
    try {
        body();
    } catch (...) {
        if (w.IsMeasuring())
            w.BtnStartStop_Action();
        throw;
    }
}

// Folds one conditioned reading into the specimen under way; true when it
// is the last of the N.
bool TakeReading(MeasureWindow& w, const std::vector<double>& x)
{
    if (w.cursample <= 1) {
        w.SetCountControlsEnabled(false);
        w.series.Reset(kI1ProGrid.NumData);
    }
    w.series.Add(x);
    ++w.cursample;
    return w.nsamples < w.cursample;
}

// After an accepted reading: the progress towards the next one, or the
// completed specimen stored and handed on.
void AfterReading(MeasureWindow& w, int64_t type, bool complete, const std::shared_ptr<Specimen>& s,
                  bool toLighting)
{
    if (!complete) {
        w.AudioNext(w.AudioOn());
        w.ShowProgress(I1ProgressText(type, w.cursample, w.nsamples));
        return;
    }
    const App& a = *app();
    std::string message;
    if (type == kTransmissive)
        StoreRelative(w.series, a, *s, message); // the reference was checked before the reading
    else
        w.series.Store(*s);
    FillSpecimen(*s, w.EntryFieldsSnapshot(), a, type == kReflective, kI1ProGrid, SqlDateTimeNow());
    if (w.TxtAcquireDate)
        w.TxtAcquireDate->setText(QString::fromStdString(s->AcquireDate));
    Filing::HandOff(w, s, I1ReadyText(type, w.nsamples), toLighting);
}

// One triggered reading at sample index 0, for every window but the light window.
void SingleReading(MeasureWindow& w, int64_t type, const std::shared_ptr<Specimen>& s)
{
    RunCycle(w, [&] {
        App& a = *app();
        if (type == kTransmissive) {
            std::string message;
            if (!RelativeReferenceReady(a, message)) {
                platform().MsgBox(message);
                return;
            }
        }
        if (I1ProModule::I1TriggerMeasurement(a.i1Device) != 0) {
            platform().Beep();
            return;
        }
        std::vector<double> raw(36, 0.0);
        if (I1ProModule::I1GetSpectrum(a.i1Device, raw, 0) != 0) {
            platform().Beep();
            return;
        }
        const auto x = ConditionI1Reading(raw, type, a.InstrumentFilter, a.InstrumentIlluminant);
        AfterReading(w, type, TakeReading(w, x), s, false);
    });
}

// The light window's answer to a failed call: the library's last error is
// asked for (the answer is not used), then a beep.
void LightFailure(void* device)
{
    std::string value;
    int64_t length = 0;
    I1ProModule::I1GetOption(device, "LastError", value, length);
    platform().Beep();
}

// The light window's "Lighting - Test light sources" box, found by its name.
bool LightingTicked(const QWidget& w)
{
    const auto* box = w.findChild<QCheckBox*>(QStringLiteral("ChkLighting"));
    return box && box->isChecked();
}

} // namespace

void WinMeasSpecRefl::GetSpecimeni1() { SingleReading(*this, kReflective, std::make_shared<Specimen>()); }

void WinMeasSpecTrans::GetSpecimeni1(std::shared_ptr<Specimen>& specimen)
{
    SingleReading(*this, kTransmissive, specimen);
}

void WinMeasSpecEmisMon::GetSpecimeni1(std::shared_ptr<Specimen>& specimen)
{
    SingleReading(*this, kMonitor, specimen);
}

void WinMeasSpecEmis::GetSpecimeni1(std::shared_ptr<Specimen>& specimen)
{
    RunCycle(*this, [&] {
        App& a = *app();
        if (I1ProModule::I1TriggerMeasurement(a.i1Device) != 0) {
            LightFailure(a.i1Device);
            return;
        }
        const int64_t n = I1ProModule::I1GetNumberOfAvailableSamples(a.i1Device);
        for (int64_t i = 0; i < n; ++i) {
            std::vector<double> raw(36, 0.0);
            // A failed sample adds nothing; the others are still taken.
            if (I1ProModule::I1GetSpectrum(a.i1Device, raw, i) != 0) {
                LightFailure(a.i1Device);
                continue;
            }
            const auto x = ConditionI1Reading(raw, kLight, a.InstrumentFilter, a.InstrumentIlluminant);
            const bool complete = TakeReading(*this, x);
            AfterReading(*this, kLight, complete, specimen, LightingTicked(*this));
            // A record once filed is never written again.
            if (complete)
                specimen = std::make_shared<Specimen>();
        }
    });
}
