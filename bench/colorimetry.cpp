// ComputeColorimetry cost per specimen: the path of every document open, paste and
// collection recalculation.
#include "colour/ColorModule.h"
#include "specimen/Specimen.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct Conditions {
    std::vector<double> d65;
    Array2D<double> matrix{3, 3};
    double invGamma = 0;

    Conditions()
    {
        ColorModule::FillStandardTables();
        const double* row = ColorModule::gcillum.row(4);
        d65.assign(row, row + 401);
        ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, matrix, invGamma);
    }

    void Compute(Specimen& s) const
    {
        s.ComputeColorimetry(0, d65, false, nullptr, false, nullptr, 64.0, 0.69, 1.0, 1.0,
                             matrix, invGamma, 1);
    }
};

const Conditions& Shared()
{
    static const Conditions c;
    return c;
}

// i1Pro-style reflective reading, 380..730 nm at 10 nm, resampled on every call as
// when a document is opened.
void BM_Reflective10nm(benchmark::State& state)
{
    const Conditions& c = Shared();
    Specimen s;
    s.Type = 3;
    s.DataStart = 380;
    s.DataEnd = 730;
    s.DataInc = 10;
    s.NumData = 36;
    for (int i = 0; i < 36; ++i)
        s.DataOriginal[i] = 0.2 + 0.6 * std::exp(-0.5 * std::pow((380.0 + 10 * i - 550.0) / 40.0, 2));
    for (auto _ : state) {
        s.Data1nmAvailable = false;
        c.Compute(s);
        benchmark::DoNotOptimize(s.Lstar);
    }
}
BENCHMARK(BM_Reflective10nm)->Unit(benchmark::kMicrosecond);

// Emissive light source (fluorescent F11) with CCT, CIE 13.3 rendering and TM-30.
void BM_EmissiveLightCriTm30(benchmark::State& state)
{
    const Conditions& c = Shared();
    Specimen s;
    s.Type = 0;
    s.DataStart = 380;
    s.DataEnd = 780;
    s.DataInc = 1;
    s.NumData = 401;
    const double* f11 = ColorModule::gcillum.row(17);
    for (int i = 0; i <= 400; ++i)
        s.DataOriginal[i] = f11[i];
    for (auto _ : state) {
        s.Data1nmAvailable = false;
        c.Compute(s);
        benchmark::DoNotOptimize(s.TMRf);
    }
}
BENCHMARK(BM_EmissiveLightCriTm30)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
