// The difference calculation of the Difference window: 10,000 test specimens
// paired with one reference, their differences, verdicts and statistics.
#include "colour/ColorModule.h"
#include "difference/DifferenceCalculation.h"
#include "difference/DifferenceExport.h"
#include "specimen/CollectionConditions.h"
#include "specimen/Specimen.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// `specimens` owns every Specimen, and `refs` and `tests` only point into it. The pointers survive
// the vector's growth because each Specimen has its own heap allocation.
struct Pairs {
    std::vector<std::unique_ptr<Specimen>> specimens;
    std::vector<const Specimen*> refs, tests;

    // Makes n + 1 specimens: k = 0 becomes the single reference and 1 to n the tests.
    explicit Pairs(int n)
    {
        // Must come first, since the illuminant row read next is taken from these tables.
        ColorModule::FillStandardTables();
        const double* row = ColorModule::gcillum.row(4);
        const std::vector<double> d65(row, row + 401);
        Array2D<double> matrix(3, 3);
        double invGamma = 0;
        ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, matrix, invGamma);
        for (int k = 0; k <= n; ++k) {
            auto s = std::make_unique<Specimen>();
            s->Type = 3;
            s->DataStart = 380;
            s->DataEnd = 730;
            s->DataInc = 10;
            s->NumData = 36;
            // Peaks run from 450 to 649 nm and repeat every 200 specimens, so k = 200 peaks at 450
            // again and has the same curve as the reference.
            const double peak = 450.0 + (k % 200);
            for (int i = 0; i < 36; ++i)
                s->DataOriginal[i] = 0.1 + 0.7 * std::exp(-0.5 * std::pow((380.0 + 10 * i - peak) / 50.0, 2));
            s->ComputeColorimetry(0, d65, false, nullptr, false, nullptr, 200.0, 0.69, 1.0, 1.0, matrix,
                                  invGamma, 1);
            (k == 0 ? refs : tests).push_back(s.get());
            // Moved only after its raw pointer was taken, as `s` is null from here on.
            specimens.push_back(std::move(s));
        }
    }
};

void BM_DifferencesOfTenThousandTests(benchmark::State& state)
{
    // Static, so the specimens are built once, outside the timed loop, however often the library
    // calls this function.
    static const Pairs pairs(10000);
    DifferenceState d;
    d.PassFail = "dE2000";
    d.ThreshdE2000 = 2.0;
    for (auto _ : state) {
        CalculateDeltas(d, pairs.refs, pairs.tests);
        const PassFailStatistics s = CalculatePassFail(d);
        benchmark::DoNotOptimize(s.Mean);
    }
}
BENCHMARK(BM_DifferencesOfTenThousandTests)->Unit(benchmark::kMillisecond);

// The Difference window's illuminant change: the reference and the 10,000
// tests computed again under D50 and D65 in turn, Arg 0 summing every chain
// again, Arg 1 keeping what reads the spectra alone, as the window does.
void BM_IlluminantChangeOfTenThousandTests(benchmark::State& state)
{
    // Built before the matrix and the illuminant rows below are asked for, because its constructor
    // fills the standard tables. The timed loop recomputes these specimens in place, so the
    // function keeps a set of its own.
    static const Pairs pairs(10000);
    Array2D<double> matrix(3, 3);
    double invGamma = 0;
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, matrix, invGamma);
    std::vector<CollectionConditions> conditions;
    for (int row : {2, 4}) {
        const double* illuminant = ColorModule::gcillum.row(static_cast<std::size_t>(row));
        CollectionConditions c = Specimen::ConditionsOf(0, std::vector<double>(illuminant, illuminant + 401), false,
                                                        nullptr, false, nullptr, 200.0, 0.69, 1.0, 1.0, matrix,
                                                        invGamma, 1);
        c.SpectraAsComputed = state.range(0) == 1;
        // Done once per set of conditions, so this call stays out of the measured time.
        PrepareWeights(c);
        conditions.push_back(std::move(c));
    }
    std::size_t turn = 0;
    for (auto _ : state) {
        // Passes alternate 0, 1, 0, 1, so each one after the first meets specimens last computed
        // under the other illuminant.
        const CollectionConditions& c = conditions[turn++ % 2];
        // Walks the owning vector, which takes in the reference too: 10,001 computations a pass.
        for (const auto& s : pairs.specimens)
            s->ComputeColorimetry(c);
        benchmark::DoNotOptimize(pairs.specimens.back()->Derived().Lstar);
    }
}
BENCHMARK(BM_IlluminantChangeOfTenThousandTests)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The export text of the same 10,000 rows with every quantity ticked.
void BM_ExportOfTenThousandTests(benchmark::State& state)
{
    static const Pairs pairs(10000);
    DifferenceState d;
    d.PassFail = "dE2000";
    // The differences are calculated once up front, leaving only the building of the text to be
    // timed.
    CalculateDeltas(d, pairs.refs, pairs.tests);
    std::vector<DiffExportRow> rows;
    for (std::size_t i = 0; i < pairs.tests.size(); ++i)
        rows.push_back({"Patch " + std::to_string(i), i, 3, false});
    DiffExportOptions every;
    // `Option` is a pointer to member, so this sets whatever the list of checks names, and a check
    // added there is exported here too.
    for (const DiffExportCheck& c : DiffExportChecks())
        every.*c.Option = true;
    for (auto _ : state) {
        const DiffExportText text = ExportDifferences(d, rows, every);
        benchmark::DoNotOptimize(text.Text.data());
    }
}
BENCHMARK(BM_ExportOfTenThousandTests)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
