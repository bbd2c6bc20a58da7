// The i1Pro acquisitions of the four specimen windows: one reading per press
// of the instrument's button or of Measure (the light window takes every
// reading the instrument holds), N readings to a specimen. A refused library
// call ends the reading with a beep and nothing counted.
#include "instruments/I1Pro.h"
#include "instruments/I1ProModule.h"
#include "measure/AcquisitionCycle.h"
#include "measure/I1Acquisition.h"
#include "measure/I1ProCycle.h"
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

// Trigger and the spectrum at sample index 0, in the mode the window's
// calibration left, conditioned for the window's spectrum type; false after
// the beep.
bool ReadI1Pro(MeasureWindow& w, int64_t type, std::vector<double>& x)
{
    InstrumentSession& a = w.Session();
    std::vector<std::vector<double>> spectra;
    int64_t code = I1Pro::EnterModeFor(a, type);
    if (code != 0 || !TakeI1Reading(I1ProFunctions(), a.i1Device, I1ReadingPlan{"", {""}, false}, spectra, code)) {
        Refuse();
        return false;
    }
    const MeasuringConditions c = w.OwnConditions();
    x = ConditionI1Reading(spectra.front(), type, c.InstrumentFilter, c.InstrumentIlluminant);
    return true;
}

// The light window's answer to a refused call: the library's last error is
// asked for (the answer is not used), then the beep.
void LightRefused(void* device)
{
    std::string value;
    int64_t length = 0;
    I1ProModule::I1GetOption(device, "LastError", value, length);
    Refuse();
}

} // namespace

void WinMeasSpecRefl::GetSpecimeni1()
{
    Run(*this, [&] {
        std::vector<double> x;
        if (!ReadI1Pro(*this, SpectrumType::Reflective, x))
            return;
        TakeReading(*this, series, x, WindowCompletion(SpectrumType::Reflective));
    });
}

void WinMeasSpecTrans::GetSpecimeni1(std::shared_ptr<Specimen>& specimen)
{
    I1Acquisition::TakeRecordReading(
        *this, [&](std::vector<double>& x) { return ReadI1Pro(*this, SpectrumType::Transmissive, x); }, specimen);
}

void WinMeasSpecEmisMon::GetSpecimeni1(std::shared_ptr<Specimen>& specimen)
{
    I1Acquisition::TakeRecordReading(
        *this, [&](std::vector<double>& x) { return ReadI1Pro(*this, SpectrumType::Monitor, x); }, specimen);
}

void WinMeasSpecEmis::GetSpecimeni1(std::shared_ptr<Specimen>& specimen)
{
    Run(*this, [&] {
        InstrumentSession& a = Session();
        if (I1Pro::EnterModeFor(a, SpectrumType::Light) != 0) {
            LightRefused(a.i1Device);
            return;
        }
        I1Acquisition::TakeLightReading(
            *this, I1ProFunctions(), a.i1Device, I1ReadingPlan{"", {}, true},
            [&](const std::vector<double>& raw) {
                const MeasuringConditions c = OwnConditions();
                return ConditionI1Reading(raw, SpectrumType::Light, c.InstrumentFilter, c.InstrumentIlluminant);
            },
            [&] { LightRefused(a.i1Device); }, specimen);
    });
}
