#pragma once
// A reflectance sampled every 10 nm from 380 to 780 nm, sample k (0 .. 40)
// being value(k). Its 1 nm grid is left for the caller to make
// (Init1nmData), so that a test can leave some without one.
#include "specimen/Specimen.h"
#include "specimen/SpectrumType.h"

#include <cstddef>
#include <memory>

template <class Value>
std::shared_ptr<Specimen> TenNmReflectance(Value&& value)
{
    auto s = std::make_shared<Specimen>();
    s->Type = SpectrumType::Reflective;
    s->DataStart = 380;
    s->DataEnd = 780;
    s->DataInc = 10;
    s->NumData = 41;
    for (std::size_t k = 0; k < 41; ++k)
        s->DataOriginal[k] = value(static_cast<double>(k));
    return s;
}
