// Resampling a 36-point 10 nm instrument spectrum (380..730 nm) onto the 1 nm grid,
// as every specimen goes through on open and on each recalculation.
#include "colour/ColorModule.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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

BENCHMARK_MAIN();
