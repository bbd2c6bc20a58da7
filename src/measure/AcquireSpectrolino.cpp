// The Spectrolino acquisitions of the four specimen windows: each call takes
// the reading the instrument holds, if any (after a press of its button, or of
// Measure), N readings to a specimen of 36 values from 380 to 730 nm.
#include "common/Platform.h"
#include "instruments/Spectrolino.h"
#include "measure/AcquisitionCycle.h"
#include "measure/SerialAcquisition.h"
#include "measure/Series.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "specimen/Specimen.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

void SpectrolinoReading(MeasureWindow& w, int64_t type)
{
    AcquisitionCycle::Run(w, [&] {
        const InstrumentSession& a = w.Session();
        std::string message;
        // Without the light box measured there is nothing to divide by: take
        // nothing and stop polling, so the message comes once.
        if (type == SpectrumType::Transmissive && !RelativeReferenceReady(a, message)) {
            AcquisitionCycle::Halt(w);
            platform().MsgBox(message);
            return;
        }
        if (Spectrolino::Spectrolino_IsMeasurementAvailable() != 1 || w.StopIfOutOfMode())
            return;
        std::vector<double> raw(36, 0.0);
        if (Spectrolino::Spectrolino_GetSpectrum(raw) < 0)
            return;
        const auto x = ConditionSpectrolinoReading(raw, type, w.OwnConditions().InstrumentFilter);
        AcquisitionCycle::Completion how;
        how.Grid = kI1ProGrid; // 380 to 730 nm at 10 nm, as the i1Pro
        how.WithSerialNumber = type == SpectrumType::Reflective;
        how.Relative = type == SpectrumType::Transmissive;
        how.RouteTo = type == SpectrumType::Light ? AcquisitionCycle::Route::Lighting : AcquisitionCycle::Route::None;
        AcquisitionCycle::TakeReading(w, w.series, x, how);
    });
}

void WinMeasSpecRefl::GetSpecimenSpectrolino(std::shared_ptr<Specimen>& specimen)
{
    (void)specimen; // each completed specimen is a record of its own
    SpectrolinoReading(*this, SpectrumType::Reflective);
}

void WinMeasSpecTrans::GetSpecimenSpectrolino(std::shared_ptr<Specimen>& specimen)
{
    (void)specimen; // each completed specimen is a record of its own
    SpectrolinoReading(*this, SpectrumType::Transmissive);
}

void WinMeasSpecEmis::GetSpecimenSpectrolino(std::shared_ptr<Specimen>& specimen)
{
    (void)specimen; // each completed specimen is a record of its own
    SpectrolinoReading(*this, SpectrumType::Light);
}

void WinMeasSpecEmisMon::GetSpecimenSpectrolino(std::shared_ptr<Specimen>& specimen)
{
    (void)specimen; // each completed specimen is a record of its own
    SpectrolinoReading(*this, SpectrumType::Monitor);
}
