// The Photo Research acquisitions of the four specimen windows: one reading
// per press of Measure, N readings to a specimen. The reflective and
// transmissive windows store each reading relative to the calibration
// reference; the light and monitor windows keep the instrument's values.
#include "common/Platform.h"
#include "instruments/PRxxx.h"
#include "measure/AcquisitionCycle.h"
#include "measure/SerialAcquisition.h"
#include "measure/Series.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "specimen/Specimen.h"

#include <QtGlobal> // members of the windows: built with the Qt layer


namespace {


bool Relative(int64_t type) { return type == SpectrumType::Reflective || type == SpectrumType::Transmissive; }

} // namespace

void PRxxxReading(MeasureWindow& w, int64_t kind)
{
    AcquisitionCycle::Run(w, [&] {
        const InstrumentSession& a = w.Session();
        std::string message;
        PRxxx::Reading r;
        if ((Relative(kind) && !PRxxxReferenceReady(kind, a, message))
            || !TakePRxxxReading(kind, false, w.cursample > 1, a, r, message)) {
            platform().MsgBox(message);
            return;
        }

        const std::vector<double> x =
            Relative(kind) ? PRxxxRelativeReading(r.Values, r.Increment, kind, a) : r.Values;
        AcquisitionCycle::Completion how;
        how.Grid = SpectralGrid{380, r.LastNm, r.Increment, r.Points};
        how.WithSerialNumber = Relative(kind);
        how.RouteTo = kind == SpectrumType::Light ? AcquisitionCycle::Route::Lighting : AcquisitionCycle::Route::None;
        AcquisitionCycle::TakeReading(w, w.series, x, how, [kind](Specimen& done) {
            if (kind == SpectrumType::Transmissive)
                done.Surface = done.Backing = ""; // the window has neither box
        });
    });
}

void WinMeasSpecRefl::GetSpecimenPRxxx(std::shared_ptr<Specimen>& specimen)
{
    (void)specimen; // each completed specimen is a record of its own
    PRxxxReading(*this, SpectrumType::Reflective);
}

void WinMeasSpecTrans::GetSpecimenPRxxx(std::shared_ptr<Specimen>& specimen)
{
    (void)specimen;
    PRxxxReading(*this, SpectrumType::Transmissive);
}

void WinMeasSpecEmis::GetSpecimenPRxxx(std::shared_ptr<Specimen>& specimen)
{
    (void)specimen;
    PRxxxReading(*this, SpectrumType::Light);
}

void WinMeasSpecEmisMon::GetSpecimenPRxxx(std::shared_ptr<Specimen>& specimen)
{
    (void)specimen;
    PRxxxReading(*this, SpectrumType::Monitor);
}
