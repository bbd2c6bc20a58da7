#pragma once
// Runs a computation with the processor's builds of its loops and again with
// the plain builds (common/Dispatch.h), to compare what each gives.
#include "common/Dispatch.h"

#include <utility>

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
