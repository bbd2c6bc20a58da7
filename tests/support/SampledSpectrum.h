#pragma once
// A specimen with `count` samples from `start` nm at `inc` nm, each with its
// minimum, maximum and standard deviation, as a writer's tests make them.
#include "specimen/Specimen.h"

#include <cstdint>
#include <memory>
#include <string>

inline std::shared_ptr<Specimen> Spectrum(int64_t type, int64_t start, int64_t inc, int64_t count,
                                          const std::string& instrument = "")
{
    auto s = std::make_shared<Specimen>();
    s->Id1 = "S" + std::to_string(type);
    s->Type = type;
    s->Instrument = instrument;
    s->NMeasurements = 3;
    s->DataStart = start;
    s->DataInc = inc;
    s->NumData = count;
    s->DataEnd = start + inc * (count - 1);
    for (int64_t k = 0; k < count; ++k) {
        s->DataOriginal[k] = 0.1 + 0.01 * static_cast<double>(k);
        s->DataMin[k] = s->DataOriginal[k] - 0.002;
        s->DataMax[k] = s->DataOriginal[k] + 0.003;
        s->DataStdDev[k] = 0.001 * static_cast<double>(k + 1);
    }
    return s;
}
