#pragma once
// One way to run a loop built for a processor extension where the processor
// has it, else its plain build. A kernel is a callable run through Dispatch:
// everything it calls that the compiler can see is compiled into it for the
// extension chosen. What it calls must be visible and not exported (in an
// unnamed namespace, inline or a template): an exported function of a
// position-independent build is called, not taken in, and runs plain. The project builds with -ffp-contract=off, so no variant
// fuses a multiply with an add and every variant gives the same bits.
//
// VANTOREL_PLAIN_CODE=1 in the environment (read once) selects the plain
// builds whatever the processor, so that tests run them on any machine.

namespace Dispatch {

// In order of width: a later one is never chosen where an earlier one is held back.
enum class Extension { Avx, Avx2, Avx512 };

// Whether the processor has `e` (for Avx512, its foundation instructions, and
// the system keeps their registers).
bool Has(Extension e);

// Whether the processor has `e`, the plain builds were not asked for and no
// narrower limit was set.
bool Wide(Extension e);

// Selects the plain builds from now on (or no longer), over what the
// environment said, for tests that compare the builds in one run; returns
// whether they were selected.
bool SetPlainCode(bool plain);

// Runs no build wider than `widest` from now on, for tests that compare a
// wide build with the narrower one it stands in for; returns the limit before
// (Avx512, no limit, unless set).
Extension SetWidest(Extension widest);

#if defined(__x86_64__) && defined(__GNUC__)
template <class F>
[[gnu::target("avx"), gnu::flatten]] inline decltype(auto) InAvx(F& f)
{
    return f();
}

template <class F>
[[gnu::target("avx2"), gnu::flatten]] inline decltype(auto) InAvx2(F& f)
{
    return f();
}

template <class F>
[[gnu::target("avx512f"), gnu::flatten]] inline decltype(auto) InAvx512(F& f)
{
    return f();
}
#endif

template <class F>
[[gnu::flatten]] inline decltype(auto) InPlain(F& f)
{
    return f();
}

// Runs `wide` built for `e` where Wide(e), else `plain` in the plain build.
template <Extension e, class FWide, class FPlain>
decltype(auto) Run(FWide&& wide, FPlain&& plain)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (Wide(e)) {
        if constexpr (e == Extension::Avx)
            return InAvx(wide);
        else if constexpr (e == Extension::Avx2)
            return InAvx2(wide);
        else
            return InAvx512(wide);
    }
#endif
    return InPlain(plain);
}

// One kernel, built both ways.
template <Extension e, class F>
decltype(auto) Run(F&& f)
{
    return Run<e>(f, f);
}

} // namespace Dispatch
