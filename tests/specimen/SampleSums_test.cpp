// Surface colours summed over their own samples with folded weights, against
// the same sums over the resampled 1 nm grid: equal within rounding where the
// resampling is linear in the samples, the grid's own values wherever it is not.
#include "colour/ColorModule.h"
#include "specimen/CollectionConditions.h"
#include "specimen/Specimen.h"
#include "support/BothBuilds.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

CollectionConditions D65()
{
    CollectionConditions c;
    c.illuminantindex = 4;
    const double* row = ColorModule::gcillum.row(4);
    c.CurrentIlluminant.assign(row, row + Specimen::kGridSize);
    double invGamma = 0;
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, c.matXYZtoRGB, invGamma);
    c.minvgamma = invGamma;
    c.compand = 1;
    PrepareWeights(c);
    return c;
}

Specimen Surface(int64_t type, int64_t start, int64_t inc, int64_t count, const std::function<double(double)>& f)
{
    Specimen s;
    s.Type = type;
    s.DataStart = start;
    s.DataInc = inc;
    s.NumData = count;
    s.DataEnd = start + (count - 1) * inc;
    for (int64_t i = 0; i < count; ++i)
        s.DataOriginal[static_cast<std::size_t>(i)] = f(static_cast<double>(start + i * inc));
    return s;
}

// The specimen computed with the sums over its samples and over the grid.
struct Both {
    Specimen folded, grid;
};

Both ComputeSums(const Specimen& s, const CollectionConditions& c)
{
    Both b{s, s};
    b.folded.ComputeColorimetry(c);
    ColorModule::SetBandFolding(false);
    b.grid.ComputeColorimetry(c);
    ColorModule::SetBandFolding(true);
    return b;
}

std::vector<double> Sums(const Specimen& s)
{
    return {s.Derived().SumSpectrum, s.Xt, s.Yt, s.Zt, s.Derived().Lstar, s.Derived().CIEWI, s.Derived().SNI, s.Derived().AdensR, s.Derived().AdensG, s.Derived().AdensB, s.Derived().EdensR,
            s.Derived().IdensG, s.Derived().MdensB, s.Derived().TdensR, s.Derived().Vdens, s.Derived().ISO1dens, s.Derived().ISO2dens};
}

struct Grid {
    int64_t start, inc, count;
};

// Every step the resampling takes, on and off the 380 nm start, to 780 nm and short of it.
constexpr Grid kGrids[] = {{380, 10, 36}, {380, 10, 41}, {400, 10, 31}, {385, 5, 79}, {380, 5, 81},
                           {382, 4, 99},  {390, 3, 111}, {381, 2, 200}, {380, 2, 201}};

} // namespace

TEST(SampleSums, AgreeWithTheGridWithinRounding)
{
    FillTables();
    for (const Grid& g : kGrids) {
        const CollectionConditions c = D65();
        for (int64_t type : {3, 4}) {
            SCOPED_TRACE(testing::Message() << g.start << " nm at " << g.inc << " nm, type " << type);
            const Specimen s = Surface(type, g.start, g.inc, g.count,
                                       [](double nm) { return 0.5 + 0.4 * std::sin(nm / 37.0); });
            ASSERT_TRUE(ColorModule::FoldedWeights(*c.Weights, {g.inc, g.start, g.start + (g.count - 1) * g.inc,
                                                                g.count}));
            const Both b = ComputeSums(s, c);
            EXPECT_TRUE(b.folded.Data1nmLinear);
            const auto want = Sums(b.grid), got = Sums(b.folded);
            for (std::size_t i = 0; i < want.size(); ++i)
                EXPECT_NEAR(got[i], want[i], 1e-12 * std::fabs(want[i])) << "value " << i;
            EXPECT_EQ(b.folded.Data1nm, b.grid.Data1nm);
            EXPECT_EQ(b.folded.SpecColor, b.grid.SpecColor);
        }
    }
}

// Samples beyond 380..780 nm: the visible ones are summed.
TEST(SampleSums, OnlyTheVisibleSamplesAreSummed)
{
    FillTables();
    const CollectionConditions c = D65();
    for (const Grid& g : {Grid{350, 5, 91}, Grid{360, 10, 45}}) {
        SCOPED_TRACE(g.start);
        const Both b = ComputeSums(Surface(3, g.start, g.inc, g.count, [](double nm) { return 0.6 - nm / 2000; }), c);
        EXPECT_TRUE(b.folded.Data1nmLinear);
        const auto want = Sums(b.grid), got = Sums(b.folded);
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-12 * std::fabs(want[i])) << "value " << i;
    }
}

// Where the grid is not the samples' plain resampling the sums are the grid's, to the bit.
TEST(SampleSums, TheGridDecidesWhereTheResamplingIsNotLinear)
{
    FillTables();
    const CollectionConditions c = D65();
    const auto same = [](const Specimen& a, const Specimen& b) {
        const auto x = Sums(a), y = Sums(b);
        for (std::size_t i = 0; i < x.size(); ++i)
            if (std::bit_cast<uint64_t>(x[i]) != std::bit_cast<uint64_t>(y[i]))
                return false;
        return true;
    };
    // A narrow peak between zeros: the interpolation dips below 0 beside it and is raised to 0.
    const Specimen peak = Surface(3, 380, 10, 36, [](double nm) { return nm == 550 ? 0.9 : 0.0; });
    Both b = ComputeSums(peak, c);
    EXPECT_FALSE(b.folded.Data1nmLinear);
    EXPECT_TRUE(same(b.folded, b.grid));

    // A 1 nm spectrum is its own grid.
    b = ComputeSums(Surface(3, 380, 1, 401, [](double nm) { return 0.3 + nm / 2000; }), c);
    EXPECT_TRUE(same(b.folded, b.grid));

    // A grid spectrum written since it was resampled.
    Specimen written = Surface(3, 380, 10, 36, [](double nm) { return 0.4 + nm / 3000; });
    written.ComputeColorimetry(c);
    written.Data1nm[170] = 0.95;
    b = ComputeSums(written, c);
    EXPECT_TRUE(same(b.folded, b.grid));

    // Samples changed after the grid was made: the grid in force is summed, as before.
    Specimen edited = Surface(3, 380, 10, 36, [](double nm) { return 0.4 + nm / 3000; });
    edited.ComputeColorimetry(c);
    const double y = edited.Yt;
    edited.DataOriginal[7] = 0.95;
    b = ComputeSums(edited, c);
    EXPECT_NEAR(b.folded.Yt, b.grid.Yt, 1e-12 * y);
    EXPECT_NEAR(b.folded.Yt, y, 1e-12 * y);

    // A sample that is not finite.
    b = ComputeSums(Surface(3, 380, 10, 36, [](double nm) { return nm == 600 ? INFINITY : 0.5; }), c);
    EXPECT_TRUE(same(b.folded, b.grid));
}

// A grid is folded once per conditions and every computation under them
// shares it: a specimen computed on its own gets the values it gets in a
// collection, to the bit.
TEST(SampleSums, EveryComputationUnderTheSameConditionsSumsTheSameWay)
{
    FillTables();
    const CollectionConditions c = D65();
    const ColorModule::BandGrid grid{10, 380, 730, 36};
    ColorModule::IlluminantWeights alone;
    ColorModule::MakeIlluminantWeights(0, c.CurrentIlluminant, alone);
    const auto folded = ColorModule::FoldedWeights(*c.Weights, grid);
    ASSERT_TRUE(folded);
    EXPECT_EQ(ColorModule::FoldedWeights(alone, grid), folded);

    Specimen inCollection = Surface(3, 380, 10, 36, [](double nm) { return 0.3 + 0.2 * std::cos(nm / 50.0); });
    Specimen onItsOwn = inCollection;
    inCollection.ComputeColorimetry(c);
    onItsOwn.ComputeColorimetry(c.observerindex, c.CurrentIlluminant, false, nullptr, false, nullptr,
                                c.LuminanceAmbient, c.Ccoef, c.ChromInductFactor, c.DegreeOfAdapt, c.matXYZtoRGB,
                                c.minvgamma, c.compand);
    const auto x = Sums(inCollection), y = Sums(onItsOwn);
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint64_t>(x[i]), std::bit_cast<uint64_t>(y[i])) << "value " << i;
}

// Each weights object finds its folds once per grid, threads asking side by
// side, past the few it holds and for a grid that cannot be folded; what it
// hands out is what the shared folds give, also once its illuminant changes.
TEST(SampleSums, TheWeightsOwnFoldsAreTheSharedFoldsOfTheirIlluminant)
{
    FillTables();
    std::vector<ColorModule::BandGrid> grids;
    for (const Grid& g : kGrids)
        grids.push_back({g.inc, g.start, g.start + (g.count - 1) * g.inc, g.count});
    const ColorModule::BandGrid refused{7, 380, 779, 58};
    grids.push_back(refused);
    const auto shared = [&](const ColorModule::IlluminantWeights& w) {
        std::vector<std::vector<std::array<double, ColorModule::BandWeights::kSums>>> folds;
        for (const auto& g : grids) {
            const auto f = ColorModule::FoldedWeights(w, g);
            folds.push_back(f ? f->w : decltype(f->w)());
        }
        return folds;
    };
    // One object, made again under the second illuminant.
    const auto weights = std::make_unique<ColorModule::IlluminantWeights>();
    ColorModule::IlluminantWeights& w = *weights;
    for (std::size_t illuminant : {4, 0}) {
        SCOPED_TRACE(illuminant);
        const double* row = ColorModule::gcillum.row(illuminant);
        ColorModule::MakeIlluminantWeights(0, std::vector<double>(row, row + Specimen::kGridSize), w);
        const auto want = shared(w);
        ASSERT_TRUE(want.back().empty());
        std::vector<std::thread> threads;
        std::atomic<int> wrong{0};
        for (int t = 0; t < 6; ++t)
            threads.emplace_back([&, t] {
                for (std::size_t k = 0; k < 3 * grids.size(); ++k) {
                    const std::size_t i = (k + static_cast<std::size_t>(t)) % grids.size();
                    std::shared_ptr<const ColorModule::BandWeights> keep;
                    const ColorModule::BandWeights* got = ColorModule::FoldedWeightsOf(w, grids[i], keep);
                    wrong += got ? got->grid != grids[i] || got->w != want[i] : !want[i].empty();
                }
            });
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(wrong.load(), 0);
    }
    std::shared_ptr<const ColorModule::BandWeights> keep;
    ColorModule::SetBandFolding(false);
    EXPECT_EQ(ColorModule::FoldedWeightsOf(w, grids.front(), keep), nullptr);
    ColorModule::SetBandFolding(true);
    EXPECT_NE(ColorModule::FoldedWeightsOf(w, grids.front(), keep), nullptr);
}

// The loops built for the processor (the resampling, the folded sums, the
// peak's search) give the plain builds' bits, on a smooth spectrum and on
// one whose resampling dips below 0 and is raised.
TEST(SampleSums, TheProcessorsBuildsGiveThePlainBits)
{
    if (!Dispatch::Has(Dispatch::Extension::Avx))
        GTEST_SKIP() << "no AVX here: only the plain builds run";
    FillTables();
    const CollectionConditions c = D65();
    const std::function<double(double)> spectra[] = {
        [](double nm) { return 0.5 + 0.4 * std::sin(nm / 37.0); },
        [](double nm) { return std::fmod(nm, 50) < 3 ? 0.9 : 0.01; }};
    for (const Grid& g : kGrids) {
        for (std::size_t k = 0; k < std::size(spectra); ++k) {
            SCOPED_TRACE(testing::Message() << g.start << " nm at " << g.inc << " nm, spectrum " << k);
            const Specimen s = Surface(3, g.start, g.inc, g.count, spectra[k]);
            const auto [wide, plain] = WideAndPlain([&] { return ComputeSums(s, c); });
            for (auto [a, b] : {std::pair{&wide.folded, &plain.folded}, std::pair{&wide.grid, &plain.grid}}) {
                std::vector<double> x = Sums(*a), y = Sums(*b);
                const Spectrum1nm::Values ga = a->Data1nm.Read(), gb = b->Data1nm.Read();
                x.insert(x.end(), ga.begin(), ga.end());
                y.insert(y.end(), gb.begin(), gb.end());
                x.insert(x.end(), {a->MaxVal1nm, a->NmMax1nm});
                y.insert(y.end(), {b->MaxVal1nm, b->NmMax1nm});
                ASSERT_EQ(x.size(), y.size());
                for (std::size_t i = 0; i < x.size(); ++i)
                    ASSERT_EQ(std::bit_cast<uint64_t>(x[i]), std::bit_cast<uint64_t>(y[i])) << "value " << i;
            }
        }
    }
}
