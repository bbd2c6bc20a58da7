#pragma once
// Runs a computation with the processor's builds of its loops and again with
// the plain builds (common/Dispatch.h), to compare what each gives.
#include "common/Dispatch.h"

#include <utility>
#include <vector>

template <class F>
auto WideAndPlain(F&& f)
{
    const bool was = Dispatch::SetPlainCode(false);
    auto wide = f();
    Dispatch::SetPlainCode(true);
    auto plain = f();
    Dispatch::SetPlainCode(was);
    return std::pair{std::move(wide), std::move(plain)};
}

// The same with each width of build the processor has, widest first (AVX-512,
// then AVX standing in for it, where the processor has them), then the plain
// builds: a kernel built several ways is compared in each.
template <class F>
auto EveryBuild(F&& f)
{
    std::vector<decltype(f())> results;
    const bool was = Dispatch::SetPlainCode(false);
    for (const auto widest : {Dispatch::Extension::Avx512, Dispatch::Extension::Avx}) {
        const auto before = Dispatch::SetWidest(widest);
        if (Dispatch::Has(widest))
            results.push_back(f());
        Dispatch::SetWidest(before);
    }
    Dispatch::SetPlainCode(true);
    results.push_back(f());
    Dispatch::SetPlainCode(was);
    return results;
}
