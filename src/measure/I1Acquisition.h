#pragma once
// What the i1Pro and i1Pro3 acquisitions of the specimen windows share: how
// each window completes its specimens, and the light window's reading of
// every sample the instrument holds.
#include "measure/AcquisitionCycle.h"
#include "measure/I1Reading.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class MeasureWindow;
struct InstrumentSession;
class Specimen;

namespace I1Acquisition {

// The completion of the window of a spectrum type: 3 reflective (instrument
// serial number, Difference route), 4 transmissive (relative to the light
// box, Difference route), 0 light ("Measuring 1 of N" after a specimen,
// Lighting then Difference routes), 1 monitor ("Measuring k of N", no route).
AcquisitionCycle::Completion WindowCompletion(int64_t spectrumType);

// True when the light-box reference of transmissive readings has been
// measured; otherwise says so, and no reading may be taken.
bool LightBoxReady(const InstrumentSession& session);

// The caller's record becomes the one filed, so its variable refers to it.
void Keep(std::shared_ptr<Specimen>& caller, const std::shared_ptr<Specimen>& filed);

// One reading of the monitor or transmissive window into the caller's
// record, filed as the window's spectrum type: `read` gives the conditioned
// spectrum, or false when the instrument refused. The transmissive window
// first needs its light box.
void TakeRecordReading(MeasureWindow& window, const std::function<bool(std::vector<double>&)>& read,
                       std::shared_ptr<Specimen>& specimen);

// The light window's reading, inside its acquisition call: the trigger by
// `plan`, then every stored sample as TakeStoredSamples takes them; a
// refused trigger runs `refused`.
void TakeLightReading(MeasureWindow& window, const I1Functions& lib, void* device, const I1ReadingPlan& plan,
                      const std::function<std::vector<double>(const std::vector<double>&)>& condition,
                      const std::function<void()>& refused, std::shared_ptr<Specimen>& specimen);

// The light window's call after its trigger: every sample the instrument
// holds is one reading, conditioned by `condition`. A sample that cannot be
// fetched runs `refused`, adds nothing, and the rest are still taken; each
// series completed gets a record of its own.
void TakeStoredSamples(MeasureWindow& window, const I1Functions& lib, void* device,
                       const std::function<std::vector<double>(const std::vector<double>&)>& condition,
                       const std::function<void()>& refused, std::shared_ptr<Specimen>& specimen);

} // namespace I1Acquisition
