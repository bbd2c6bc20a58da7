// Reading every element of several made grids with the wavelength loop
// outside, as a statistic or a plot across specimens does: each grid read
// whole once a pass, whatever their number.
#include "specimen/Specimen.h"
#include "tests/support/TenNmReflectance.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::vector<std::shared_ptr<Specimen>> MadeGrids(int64_t count)
{
    std::vector<std::shared_ptr<Specimen>> out;
    for (int64_t i = 0; i < count; ++i) {
        auto s = TenNmReflectance([i](double k) { return 0.45 + 0.4 * std::sin(0.21 * k + static_cast<double>(i)); });
        s->Init1nmData();
        out.push_back(s);
    }
    return out;
}

void BM_ElementReadsOfMadeGrids(benchmark::State& state)
{
    const auto specimens = MadeGrids(state.range(0));
    for (auto _ : state) {
        std::vector<std::unique_ptr<Spectrum1nm::Values>> grids;
        for (const auto& s : specimens)
            grids.push_back(std::make_unique<Spectrum1nm::Values>(s->Data1nm));
        double sum = 0;
        for (std::size_t k = 0; k < Specimen::kGridSize; ++k)
            for (const auto& g : grids)
                sum += (*g)[k];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(Specimen::kGridSize));
}

} // namespace

BENCHMARK(BM_ElementReadsOfMadeGrids)->Arg(1)->Arg(4)->Arg(5)->Arg(8)->Arg(16)->Arg(64);

BENCHMARK_MAIN();
