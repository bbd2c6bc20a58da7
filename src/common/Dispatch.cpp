/*
 * Answers whether a build for an extension may run, from three things: what the processor reports,
 * a plain-code switch and a width limit. Both settings are atomics that Wide reads at each call,
 * so a setter affects later choices, not a kernel already running.
 */
#include "common/Dispatch.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Dispatch {

namespace {

bool PlainFromEnvironment()
{
    const char* plain = std::getenv("VANTOREL_PLAIN_CODE");
    // Unset, empty and exactly "0" leave the wide builds on; other text, even "00", selects plain.
    return plain && *plain && std::strcmp(plain, "0") != 0;
}

std::atomic<bool>& Plain()
{
    // Made on first use, so callers in static constructors find it initialised.
    static std::atomic<bool> plain{PlainFromEnvironment()};
    return plain;
}

std::atomic<Extension>& Widest()
{
    static std::atomic<Extension> widest{Extension::Avx512};
    return widest;
}

} // namespace

bool Has(Extension e)
{
#if defined(__x86_64__) && defined(__GNUC__)
    // Asked for before every constructor may have run: the processor is read first.
    static const bool avx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    switch (e) {
    case Extension::Avx:
        return avx;
    case Extension::Avx2:
        return avx2;
    case Extension::Avx512:
        return avx512;
    }
    return false;
#else
    (void)e;
    return false;
#endif
}

bool Wide(Extension e)
{
    // After SetWidest(Extension::Avx), Avx2 fails the second test even where the processor has it.
    return !Plain().load(std::memory_order_relaxed) && e <= Widest().load(std::memory_order_relaxed) && Has(e);
}

bool SetPlainCode(bool plain)
{
    return Plain().exchange(plain, std::memory_order_relaxed);
}

Extension SetWidest(Extension widest)
{
    return Widest().exchange(widest, std::memory_order_relaxed);
}

} // namespace Dispatch
