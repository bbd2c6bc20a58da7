// Resampling a 36-point 10 nm instrument spectrum (380..730 nm) onto the 1 nm grid,
// as every specimen goes through on open and on each recalculation.
#include "colour/ColorModule.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

// Times ColorModule's resampling on two fixed sine spectra and on a pool of 256 generated
// reflective curves. The pool benchmarks take the sample step in nm as their argument and move to
// another curve on each iteration, one filling the whole grid and the other only asking whether it
// clips. Inputs and result buffers are made before the timed loops, so their cost stays out of the
// figures.
static void BM_Interpolate10To1nm(benchmark::State& state)
{
    std::vector<double> spectrum(36);
    for (int i = 0; i < 36; ++i)
        spectrum[i] = 0.45 + 0.4 * std::sin(i * 0.21);
    std::vector<double> result(401);
    for (auto _ : state) {
        benchmark::DoNotOptimize(spectrum.data());
        ColorModule::Interpolate10To1nm(spectrum, 380, 730, 10, 36, result);
        benchmark::DoNotOptimize(result.data());
        // Makes the compiler treat memory as read and changed, so the writes to result are kept
        // and the next pass cannot reuse this one.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Interpolate10To1nm);

static void BM_Interpolate5To1nm(benchmark::State& state)
{
    std::vector<double> spectrum(81);
    for (int i = 0; i < 81; ++i)
        spectrum[i] = 0.45 + 0.4 * std::sin(i * 0.11);
    std::vector<double> result(401);
    for (auto _ : state) {
        benchmark::DoNotOptimize(spectrum.data());
        ColorModule::Interpolate5To1nm(spectrum, 380, 780, 5, 81, result);
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Interpolate5To1nm);

// Reflective spectra 380..780 nm, values 0.02 .. 0.95: smooth curves of
// several shapes and, one in four, a filter's steep edge.
static std::vector<std::vector<double>> ReflectiveSpectra(int step)
{
    // The fixed seed gives both clipping benchmarks the same curves. Draws are made per curve, not
    // per sample, so steps 10 and 5 sample the same shapes.
    std::mt19937_64 rng(160);
    std::uniform_real_distribution<double> u(0, 1);
    // Both ends count: step 10 gives 41 samples, step 5 gives 81. The step must divide 400 for the
    // last to fall on 780.
    const int n = 400 / step + 1;
    std::vector<std::vector<double>> all(256, std::vector<double>(static_cast<std::size_t>(n)));
    for (std::size_t k = 0; k < all.size(); ++k) {
        const double phase = 6.3 * u(rng), wave = 2 + 8 * u(rng), mix = u(rng), edge = u(rng);
        const double lo = 0.02 + 0.3 * u(rng), hi = lo + (0.95 - lo) * u(rng);
        for (int i = 0; i < n; ++i) {
            const double x = static_cast<double>(i) / (n - 1);
            // Both shapes stay within 0 to 1, which keeps samples between lo and hi. The edge
            // climbs from about 0.12 to 0.88 within 0.05 of x either side, or 40 nm in all.
            const double shape = k % 4 == 3 ? 1 / (1 + std::exp(-40 * (x - edge)))
                                            : 0.5 + 0.5 * (mix * std::sin(wave * x + phase) + (1 - mix) * std::cos(3 * x - phase));
            all[k][static_cast<std::size_t>(i)] = lo + (hi - lo) * shape;
        }
    }
    return all;
}

// Whether a spectrum's resampling clips: the whole grid made, or only asked.
static void BM_ResampleTo1nmClipped(benchmark::State& state)
{
    const int step = static_cast<int>(state.range(0));
    const auto spectra = ReflectiveSpectra(step);
    const int64_t n = 400 / step + 1;
    std::vector<double> result(401);
    std::size_t k = 0, clipped = 0;
    for (auto _ : state) {
        bool c = false;
        ColorModule::ResampleTo1nm(spectra[k], 380, 780, step, n, result, true, c);
        clipped += c;
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
        k = (k + 1) % spectra.size();
    }
    benchmark::DoNotOptimize(clipped);
}
BENCHMARK(BM_ResampleTo1nmClipped)->Arg(10)->Arg(5);

static void BM_ResampleClips(benchmark::State& state)
{
    const int step = static_cast<int>(state.range(0));
    const auto spectra = ReflectiveSpectra(step);
    const int64_t n = 400 / step + 1;
    std::size_t k = 0, clipped = 0;
    for (auto _ : state) {
        clipped += ColorModule::ResampleClips(spectra[k], 380, 780, step, n);
        benchmark::ClobberMemory();
        k = (k + 1) % spectra.size();
    }
    // Uses the count, so the calls behind it cannot be dropped as dead code.
    benchmark::DoNotOptimize(clipped);
}
BENCHMARK(BM_ResampleClips)->Arg(10)->Arg(5);

BENCHMARK_MAIN();
