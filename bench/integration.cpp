// Tristimulus values of a reflective specimen under an illuminant, the integration
// every reflective specimen goes through on open and on each recalculation; and
// TM-30's 99 samples under a light and its reference, summed side by side.
#include "colour/ColorModule.h"
#include "colour/Integration.h"
#include "common/Dispatch.h"

#include <benchmark/benchmark.h>

#include <array>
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

// Arg: the widest build let run (0 AVX-512, 1 AVX, 2 the plain one).
static void BM_SamplesToXYZReflTM30(benchmark::State& state)
{
    ColorModule::FillStandardTables();
    ColorModule::ReflWeights a, b;
    ColorModule::MakeReflWeights(1, std::span<const double>(ColorModule::gcillum.row(0), 401), a);
    ColorModule::MakeReflWeights(1, std::span<const double>(ColorModule::gcillum.row(4), 401), b);
    const auto widest = Dispatch::SetWidest(state.range(0) == 0 ? Dispatch::Extension::Avx512 : Dispatch::Extension::Avx);
    const bool plain = Dispatch::SetPlainCode(state.range(0) == 2);
    std::array<ColorModule::XYZPair, 99> out;
    for (auto _ : state) {
        ColorModule::SamplesToXYZRefl(a, b, ColorModule::gtcColumns, out);
        benchmark::DoNotOptimize(out.data());
    }
    Dispatch::SetPlainCode(plain);
    Dispatch::SetWidest(widest);
}
BENCHMARK(BM_SamplesToXYZReflTM30)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
