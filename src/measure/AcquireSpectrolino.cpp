// The Spectrolino acquisitions of the four specimen windows: each call takes
// the reading the instrument holds, if any (after a press of its button, or of
// Measure), N readings to a specimen of 36 values from 380 to 730 nm.
#include "app/App.h"
#include "common/Platform.h"
#include "instruments/Spectrolino.h"
#include "measure/AcquisitionCycle.h"
#include "measure/MeasureRules.h"
#include "measure/SerialAcquisition.h"
#include "measure/Series.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "specimen/Specimen.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

namespace {

using AcquisitionCycle::RunCycle;

void SpectrolinoReading(MeasureWindow& w, int64_t type, const std::shared_ptr<Specimen>& s)
{
    RunCycle(w, [&] {
        const App& a = *app();
        std::string message;
        // Without the light box measured there is nothing to divide by: take
        // nothing and stop polling, so the message comes once.
        if (type == kTransmissiveType && !RelativeReferenceReady(a, message)) {
            if (w.IsMeasuring())
                w.BtnStartStop_Action();
            platform().MsgBox(message);
            return;
        }
        if (Spectrolino::Spectrolino_IsMeasurementAvailable() != 1)
            return;
        std::vector<double> raw(36, 0.0);
        if (Spectrolino::Spectrolino_GetSpectrum(raw) < 0)
            return;
        const auto x = ConditionSpectrolinoReading(raw, type, a.InstrumentFilter);
        if (!AcquisitionCycle::TakeReading(w, x)) {
            w.AudioNext(w.AudioOn());
            w.ShowProgress(MeasureRules::MeasureProgress(w.cursample, w.nsamples));
            return;
        }
        AcquisitionCycle::Complete(w, s, w.EntryFieldsSnapshot(),
                                   {type == kTransmissiveType, type == kReflectiveType, kI1ProGrid,
                                    MeasureRules::MeasureProgress(1, w.nsamples),
                                    type == kLightType && AcquisitionCycle::LightingTicked(w)});
    });
}

} // namespace

void WinMeasSpecRefl::GetSpecimenSpectrolino(std::shared_ptr<Specimen>& specimen)
{
    SpectrolinoReading(*this, kReflectiveType, specimen);
}

void WinMeasSpecTrans::GetSpecimenSpectrolino(std::shared_ptr<Specimen>& specimen)
{
    SpectrolinoReading(*this, kTransmissiveType, specimen);
}

void WinMeasSpecEmis::GetSpecimenSpectrolino(std::shared_ptr<Specimen>& specimen)
{
    SpectrolinoReading(*this, kLightType, specimen);
}

void WinMeasSpecEmisMon::GetSpecimenSpectrolino(std::shared_ptr<Specimen>& specimen)
{
    SpectrolinoReading(*this, kMonitorType, specimen);
}
