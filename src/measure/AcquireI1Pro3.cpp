// The i1Pro3 acquisitions of the four specimen windows and the reflective
// window's M3 reading: one reading per press of the instrument's button or of
// Measure (the light window takes every sample the instrument holds), N
// readings to a specimen. A refused library call ends the reading with
// nothing counted.
#include "common/Platform.h"
#include "measure/AcquisitionCycle.h"
#include "measure/I1Acquisition.h"
#include "measure/I1Reading.h"
#include "measure/Series.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "specimen/Specimen.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

using namespace AcquisitionCycle;
using I1Acquisition::Keep;
using I1Acquisition::WindowCompletion;

namespace {

// The reflective window tells the library's text; the others only beep.
void Refused(int64_t code, bool withMessage)
{
    Refuse();
    if (withMessage)
        platform().MsgBox(I1ErrorMessage(I1Pro3Functions(), code));
}

// One reading at sample index 0 as the window takes it; false when refused.
bool ReadI1Pro3(const MeasureWindow& w, I1Pro3Reading reading, bool withMessage, std::vector<double>& x)
{
    const MeasuringConditions c = w.OwnConditions();
    std::vector<std::vector<double>> spectra;
    int64_t code = 0;
    if (!TakeI1Reading(I1Pro3Functions(), w.Session().i1Pro3Device, I1Pro3Plan(reading, c.InstrumentIlluminant),
                       spectra, code)) {
        Refused(code, withMessage);
        return false;
    }
    x = ConditionI1Pro3Reading(reading, spectra.front(), c.InstrumentFilter, c.InstrumentIlluminant);
    return true;
}

void Reflective(WinMeasSpecRefl& w, I1Pro3Reading reading)
{
    Run(w, [&] {
        std::vector<double> x;
        if (!ReadI1Pro3(w, reading, true, x))
            return;
        TakeReading(w, w.series, x, WindowCompletion(SpectrumType::Reflective));
    });
}

} // namespace

void WinMeasSpecRefl::GetSpecimeni1Pro3() { Reflective(*this, I1Pro3Reading::Reflective); }

// Never reached for an "i1Pro3(SA)": the windows choose it only for the "i1Pro3(LA)".
void WinMeasSpecRefl::GetSpecimeni1Pro3_M3() { Reflective(*this, I1Pro3Reading::ReflectiveM3); }

void WinMeasSpecTrans::GetSpecimeni1Pro3(std::shared_ptr<Specimen>& specimen)
{
    I1Acquisition::TakeRecordReading(
        *this, [&](std::vector<double>& x) { return ReadI1Pro3(*this, I1Pro3Reading::Transmissive, false, x); },
        specimen);
}

void WinMeasSpecEmisMon::GetSpecimeni1Pro3(std::shared_ptr<Specimen>& specimen)
{
    I1Acquisition::TakeRecordReading(
        *this, [&](std::vector<double>& x) { return ReadI1Pro3(*this, I1Pro3Reading::Monitor, false, x); },
        specimen);
}

void WinMeasSpecEmis::GetSpecimeni1Pro3(std::shared_ptr<Specimen>& specimen)
{
    Run(*this, [&] {
        const MeasuringConditions c = OwnConditions();
        I1Acquisition::TakeLightReading(
            *this, I1Pro3Functions(), Session().i1Pro3Device, I1Pro3Plan(I1Pro3Reading::Light, c.InstrumentIlluminant),
            [&](const std::vector<double>& raw) {
                return ConditionI1Pro3Reading(I1Pro3Reading::Light, raw, c.InstrumentFilter, c.InstrumentIlluminant);
            },
            Refuse, specimen);
    });
}
