// Tristimulus values of a reflective specimen under an illuminant, the integration
// every reflective specimen goes through on open and on each recalculation.
#include "colour/ColorModule.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

static void BM_SpectrumToXYZReflective(benchmark::State& state)
{
    ColorModule::SetColorDefaults1();
    ColorModule::SetColorDefaults3();
    const std::span<const double> d65(ColorModule::gcillum.row(4), 401);
    std::vector<double> sample(401);
    for (int i = 0; i < 401; ++i)
        sample[i] = 0.45 + 0.4 * std::sin(i * 0.021);
    int64_t observer = state.range(0);
    double X, Y, Z;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sample.data());
        ColorModule::SpectrumToXYZ(sample, 3, observer, d65, X, Y, Z);
        benchmark::DoNotOptimize(X);
        benchmark::DoNotOptimize(Y);
        benchmark::DoNotOptimize(Z);
    }
}
BENCHMARK(BM_SpectrumToXYZReflective)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
