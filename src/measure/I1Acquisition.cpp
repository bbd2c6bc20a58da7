/*
 * Carries i1 readings from the instrument into the measuring window's series and hands completed
 * specimens back to the caller. The monitor and transmissive windows go through TakeRecordReading,
 * which takes one spectrum per call. The light window goes through TakeLightReading, which
 * triggers once and then takes whatever samples the instrument has stored. Both ways end in
 * TakeReading with the completion chosen by WindowCompletion, and Keep updates the caller's
 * pointer.
 */
#include "measure/I1Acquisition.h"

#include "common/Platform.h"
#include "measure/MeasureWindow.h"
#include "specimen/Specimen.h"

#include <QtGlobal> // works on the windows: built with the Qt layer

using namespace AcquisitionCycle;

namespace I1Acquisition {

Completion WindowCompletion(int64_t spectrumType)
{
    Completion c;
    switch (spectrumType) {
    case SpectrumType::Reflective: c.RouteTo = Route::Difference; break;
    case SpectrumType::Transmissive:
        c.WithSerialNumber = false;
        c.Relative = true;
        c.RouteTo = Route::Difference;
        break;
    case SpectrumType::Light:
        c.WithSerialNumber = false;
        c.MeasuringWhenDone = true;
        c.RouteTo = Route::LightingThenDifference;
        break;
    // Monitor readings land here, as does any type not named above; RouteTo keeps its default.
    default:
        c.WithSerialNumber = false;
        c.MeasuringWhileGoing = true;
        c.MeasuringWhenDone = true;
        break;
    }
    return c;
}

bool LightBoxReady(const InstrumentSession& session)
{
    std::string message;
    if (RelativeReferenceReady(session, message))
        return true;
    platform().MsgBox(message);
    return false;
}

void Keep(std::shared_ptr<Specimen>& caller, const std::shared_ptr<Specimen>& filed)
{
    // Null means nothing was filed, and the caller's record stays. When one call files several
    // specimens, the caller ends up with the last.
    if (filed)
        caller = filed;
}

void TakeStoredSamples(MeasureWindow& window, const I1Functions& lib, void* device,
                       const std::function<std::vector<double>(const std::vector<double>&)>& condition,
                       const std::function<void()>& refused, std::shared_ptr<Specimen>& specimen)
{
    const Completion c = WindowCompletion(SpectrumType::Light);
    // The count is read once, and samples are then addressed by index. With three stored and the
    // second refused, samples 0 and 2 still enter the series and `refused` runs once.
    const int64_t count = StoredSampleCount(lib, device);
    for (int64_t k = 0; k < count; ++k) {
        std::vector<double> raw;
        int64_t code = 0;
        if (!FetchStoredSample(lib, device, k, raw, code)) {
            refused();
            continue;
        }
        Keep(specimen, TakeReading(window, window.series, condition(raw), c));
    }
}

void TakeRecordReading(MeasureWindow& window, const std::function<bool(std::vector<double>&)>& read,
                       std::shared_ptr<Specimen>& specimen)
{
    Run(window, [&] {
        const int64_t type = window.SpectrumTypeCode();
        // The light box is checked before `read` runs, so without its reference the instrument is
        // not asked for a reading. The return leaves only the lambda, not Run.
        if (type == SpectrumType::Transmissive && !LightBoxReady(window.Session()))
            return;
        std::vector<double> x;
        if (!read(x))
            return;
        Keep(specimen, TakeReading(window, window.series, x, WindowCompletion(type)));
    });
}

void TakeLightReading(MeasureWindow& window, const I1Functions& lib, void* device, const I1ReadingPlan& plan,
                      const std::function<std::vector<double>(const std::vector<double>&)>& condition,
                      const std::function<void()>& refused, std::shared_ptr<Specimen>& specimen)
{
    int64_t code = 0;
    // A refused trigger must end here, or samples already held in the instrument would be taken as
    // this reading.
    if (!TriggerI1Reading(lib, device, plan, code)) {
        refused();
        return;
    }
    TakeStoredSamples(window, lib, device, condition, refused, specimen);
}

} // namespace I1Acquisition
