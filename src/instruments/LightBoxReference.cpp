/*
 * Reduces four readings of one grid to a mean and standard deviation per wavelength and stores
 * them in the session's RelSpecimen. The arguments are checked before the session is touched, so a
 * refused call leaves the previous reference as it was. RelSpecDefined is raised last, once
 * values, average and threshold are in place.
 */
#include "instruments/LightBoxReference.h"

#include "common/Platform.h"
#include "instruments/InstrumentSession.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"

#include <cmath>
#include <stdexcept>

void StoreLightBoxReference(InstrumentSession& session, int64_t start, int64_t end, int64_t increment, int64_t count,
                            const std::vector<std::vector<double>>& readings)
{
    if (readings.size() != 4 || count <= 0 || count > static_cast<int64_t>(Specimen::kRawSize))
        throw std::invalid_argument("a light-box reference takes four readings of a valid grid");
    for (const auto& r : readings)
        if (static_cast<int64_t>(r.size()) < count)
            throw std::invalid_argument("a light-box reading is shorter than its grid");
    // An existing specimen is overwritten in place, so other holders of the pointer see the new
    // values.
    if (!session.RelSpecimen)
        session.RelSpecimen = std::make_shared<Specimen>();
    Specimen& ref = *session.RelSpecimen;
    ref.Type = SpectrumType::Transmissive;
    ref.DataStart = start;
    ref.DataEnd = end;
    ref.DataInc = increment;
    ref.NumData = count;
    double total = 0.0;
    for (int64_t i = 0; i < count; ++i) {
        double mean = 0, min = 0, max = 0, sd = 0;
        SpecModule::CalculateStatistics4(readings[0][i], readings[1][i], readings[2][i], readings[3][i],
                                         mean, min, max, sd);
        ref.DataOriginal[i] = mean;
        ref.DataStdDev[i] = sd;
        total += mean;
        platform().WaitTicks(0);
    }
    session.RelSpecimenAverage = total / static_cast<double>(count);
    // With the default fraction 0.08, a mean level of 50 gives a threshold of 4.
    session.RelSpecimenThreshold = session.LightThreshold * session.RelSpecimenAverage;
    session.RelSpecDefined = true;
}
