// ComputeColorimetry cost per specimen: the path of every document open, paste and
// collection recalculation.
#include "ChartCollection.h"
#include "colour/ColorModule.h"
#include "specimen/Specimen.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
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
        benchmark::DoNotOptimize(s.Derived().Lstar);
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
        benchmark::DoNotOptimize(s.Derived().TMRf);
    }
}
BENCHMARK(BM_EmissiveLightCriTm30)->Unit(benchmark::kMicrosecond);

// XYZ and L*a*b* of the 100,000 patches of the generated chart (380..730 nm
// at 10 nm) under D65, from their samples: Arg 0 resampled to the 1 nm grid and
// summed there, Arg 1 summed over the samples with the folded weights (the
// weights found for each patch, as its colorimetry finds them).
void BM_XYZLabOfChart(benchmark::State& state)
{
    const Conditions& c = Shared();
    static const auto chart = ChartCollection::MakeSpecimens({100000, 0});
    ColorModule::IlluminantWeights weights;
    ColorModule::MakeIlluminantWeights(0, c.d65, weights);
    const bool folded = state.range(0) == 1;
    std::array<double, 401> grid;
    double sum = 0;
    for (auto _ : state) {
        for (const auto& s : chart) {
            std::array<double, 3001> room;
            const std::span<const double> samples =
                s->DataOriginal.values().first(static_cast<std::size_t>(s->NumData)).Widened(room);
            double X, Y, Z;
            if (folded) {
                const auto bands = ColorModule::FoldedWeights(weights, {s->DataInc, s->DataStart, s->DataEnd, s->NumData});
                ColorModule::ReflectiveValues v;
                ColorModule::ReflectiveTristimulus(weights, *bands, samples, false, v);
                X = v.X;
                Y = v.Y;
                Z = v.Z;
            } else {
                ColorModule::Interpolate10To1nm(samples, s->DataStart, s->DataEnd, s->DataInc, s->NumData, grid);
                ColorModule::SpectrumToXYZRefl(weights.refl, grid, X, Y, Z);
            }
            double L, a, b;
            ColorModule::XYZtoLab(X, Y, Z, weights.Xn, weights.Yn, weights.Zn, L, a, b);
            sum += L + a + b;
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_XYZLabOfChart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Dominant wavelength and excitation purity of the 10,000 patches of the
// generated chart, each chromaticity found as its colorimetry finds it: Arg 0
// the CIE 1931 observer under D65, Arg 1 the CIE 1964 observer under D50.
void BM_DominantWavelengthOfChart(benchmark::State& state)
{
    Shared();  // the standard tables
    const int64_t observer = state.range(0);
    const double* row = ColorModule::gcillum.row(observer == 0 ? 4 : 1);
    const std::vector<double> illuminant(row, row + 401);
    ColorModule::IlluminantWeights weights;
    ColorModule::MakeIlluminantWeights(observer, illuminant, weights);
    static const auto chart = ChartCollection::MakeSpecimens({10000, 0});
    std::vector<std::array<double, 2>> xy;
    for (const auto& s : chart) {
        std::array<double, 3001> room;
        const std::span<const double> samples =
            s->DataOriginal.values().first(static_cast<std::size_t>(s->NumData)).Widened(room);
        const auto bands = ColorModule::FoldedWeights(weights, {s->DataInc, s->DataStart, s->DataEnd, s->NumData});
        ColorModule::ReflectiveValues v;
        ColorModule::ReflectiveTristimulus(weights, *bands, samples, false, v);
        double x, y;
        ColorModule::XYZtoxy(v.X, v.Y, v.Z, x, y);
        xy.push_back({x, y});
    }
    double sum = 0;
    for (auto _ : state) {
        for (const auto& [x, y] : xy) {
            double wavelength, purity;
            ColorModule::xytoDomNmPurity(x, y, weights.Xn, weights.Yn, weights.Zn, observer, wavelength, purity);
            sum += wavelength + purity;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xy.size()));
}
BENCHMARK(BM_DominantWavelengthOfChart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
