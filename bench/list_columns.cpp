// Texts of nine quantity columns for a whole collection list: the work of one
// list refresh after a heading or the colorimetry changes.
#include "collection/ListColumns.h"
#include "specimen/Specimen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kHeadings = {"X", "Y", "x", "L*", "h(ab)", "CIECAM02 h", "R", "CCT", "A:R/C"};

std::vector<std::shared_ptr<Specimen>> MakeSpecimens(int n)
{
    std::vector<std::shared_ptr<Specimen>> specimens;
    specimens.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto s = std::make_shared<Specimen>();
        s->Type = (i % 5 == 2) ? 3 : i % 5;  // every type, observers replaced by reflective
        s->Xt = 41.24564 + i * 0.001;
        s->Yt = 21.26729 + i * 0.002;
        s->Derived().xc = 0.64 - i * 1e-6;
        s->Derived().Lstar = 53.2408 + i * 0.0001;
        s->Derived().hab = (i * 7) % 360 + 0.25;
        s->Derived().HCAM02 = (i * 11) % 360 + 0.5;
        s->SpecColor = Color(static_cast<uint8_t>(i), 128, 7);
        s->RGBClipped = i % 3 == 0;
        s->Derived().CCT = i % 7 == 0 ? -1.0 : 2856.0 + i;
        s->Derived().AdensR = 0.001 * (i % 2000);
        specimens.push_back(std::move(s));
    }
    return specimens;
}

void BM_ListRefreshNineColumns(benchmark::State& state)
{
    const auto specimens = MakeSpecimens(static_cast<int>(state.range(0)));
    CollectionViewSettings view;
    view.RelCalculate = true;
    std::vector<std::optional<std::string>> texts;
    for (auto _ : state) {
        const auto columns = FindListColumns(kHeadings);
        for (const auto& s : specimens) {
            FillColumnTexts(columns, *s, view, texts);
            benchmark::DoNotOptimize(texts.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(kHeadings.size()));
}
BENCHMARK(BM_ListRefreshNineColumns)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same with every row matching its headings again, as a row filled on its
// own (AddSpecimen) does.
void BM_RowByRowWithHeadingMatch(benchmark::State& state)
{
    const auto specimens = MakeSpecimens(static_cast<int>(state.range(0)));
    CollectionViewSettings view;
    view.RelCalculate = true;
    for (auto _ : state) {
        for (const auto& s : specimens) {
            auto texts = FillColumnTexts(kHeadings, *s, view);
            benchmark::DoNotOptimize(texts.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(kHeadings.size()));
}
BENCHMARK(BM_RowByRowWithHeadingMatch)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
