#pragma once
// The relative reference of transmissive measuring: readings of the bare
// light box, averaged per wavelength, written into the application's
// reference specimen with its mean level and darkness threshold.
#include <cstdint>
#include <vector>

struct InstrumentSession;

// Writes the reference from the readings (each holding at least count values
// at start + i * increment nm): the mean and the sample standard deviation of
// each wavelength, the mean level, the threshold and the defined flag. The
// caller calls it only once every reading has succeeded.
void StoreLightBoxReference(InstrumentSession& session, int64_t start, int64_t end, int64_t increment, int64_t count,
                            const std::vector<std::vector<double>>& readings);
