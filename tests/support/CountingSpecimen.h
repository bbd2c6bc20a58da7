#pragma once
// Specimens for tests of recalculation: a flat spectrum, and a specimen that
// counts how often its colorimetry is computed.
#include "specimen/CollectionConditions.h"
#include "specimen/Specimen.h"

#include <memory>
#include <string>

class CountingSpecimen : public Specimen {
public:
    using Specimen::ComputeColorimetry;
    void ComputeColorimetry(const CollectionConditions& c) override
    {
        ++Computed;
        Specimen::ComputeColorimetry(c);
    }
    int Computed = 0;
};

// A flat spectrum from 380 nm to `end` in 10 nm steps.
template <class T = Specimen>
std::shared_ptr<T> FlatSpecimen(const std::string& id, int64_t type, double value, int64_t end = 780)
{
    auto s = std::make_shared<T>();
    s->Id1 = id;
    s->Type = type;
    s->NMeasurements = 1;
    s->DataStart = 380;
    s->DataEnd = end;
    s->DataInc = 10;
    s->NumData = (end - 380) / 10 + 1;
    for (std::size_t j = 0; j < static_cast<std::size_t>(s->NumData); ++j)
        s->DataOriginal[j] = value;
    return s;
}
