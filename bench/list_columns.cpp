// Texts of nine quantity columns for a whole collection list: the work of one
// list refresh after a heading or the colorimetry changes. Then a colour
// column chosen for, and sorted by, on a read document's list: what the
// list shows of a read whose values are computed as they are asked for.
#include "ChartCollection.h"
#include "collection/CollectionDocument.h"
#include "collection/CollectionModel.h"
#include "collection/ListColumns.h"
#include "collection/SpecimenListModel.h"
#include "colour/ColorModule.h"
#include "common/FreedMemory.h"
#include "specimen/Specimen.h"

#include <benchmark/benchmark.h>

#include <ctime>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kHeadings = {"X", "Y", "x", "L*", "h(ab)", "CIECAM02 h", "R", "CCT", "A:R/C"};

// A specimen's derived values: in a block of their own where it keeps one,
// on the specimen where it does not (an earlier build compared against).
template <class S>
auto& Values(S& s)
{
    if constexpr (requires { s.Derived(); })
        return s.Derived();
    else
        return s;
}

std::vector<std::shared_ptr<Specimen>> MakeSpecimens(int n)
{
    std::vector<std::shared_ptr<Specimen>> specimens;
    specimens.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto s = std::make_shared<Specimen>();
        s->Type = (i % 5 == 2) ? 3 : i % 5;  // every type, observers replaced by reflective
        s->NumData = 1;  // a spectrum: its values are shown
        s->Xt = 41.24564 + i * 0.001;
        s->Yt = 21.26729 + i * 0.002;
        Values(*s).xc = 0.64 - i * 1e-6;
        Values(*s).Lstar = 53.2408 + i * 0.0001;
        Values(*s).hab = (i * 7) % 360 + 0.25;
        Values(*s).HCAM02 = (i * 11) % 360 + 0.5;
        s->SpecColor = Color(static_cast<uint8_t>(i), 128, 7);
        s->RGBClipped = i % 3 == 0;
        Values(*s).CCT = i % 7 == 0 ? -1.0 : 2856.0 + i;
        Values(*s).AdensR = 0.001 * (i % 2000);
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

// A document of n chart patches as the collection window reads it.
const std::vector<uint8_t>& ChartDocument(int64_t n)
{
    static std::map<int64_t, std::vector<uint8_t>> made;
    std::vector<uint8_t>& bytes = made[n];
    if (bytes.empty()) {
        ChartCollection::Options options;
        options.Reflective = n;
        options.Emissive = 0;
        std::string error;
        WriteCollectionDocument(50, ChartCollection::MakeSpecimens(options), {ChartCollection::Description(options)},
                                bytes, error);
    }
    return bytes;
}

// A list over a freshly read document, with one column besides ID1.
struct ReadList {
    explicit ReadList(int64_t n)
    {
        static const bool filled = [] {
            ColorModule::FillStandardTables();
            return true;
        }();
        (void)filled;
        model.Conditions = ChartCollection::Conditions(0, 2);
        CollectionConditions reading = model.Conditions;
        PrepareWeights(reading);
        CollectionReadOptions options;
        options.Conditions = &reading;
        CollectionDocument doc;
        std::string error;
        ReadCollectionDocument(ChartDocument(n), doc, error, options);
        model.spec = std::move(doc.Specimens);
        for (std::size_t i = 0; i < model.spec.size(); ++i)
            model.AddRow(static_cast<int64_t>(i));
        list.SetColumnCount(4);
    }
    // Column 2 shows `heading`; the rows a window shows are painted.
    void Choose(const char* heading)
    {
        list.SetHeading(2, QString::fromUtf8(heading));
        list.FillColumns(0, list.rowCount() - 1, view);
        for (int row = 0; row < kShownRows; ++row)
            benchmark::DoNotOptimize(list.data(list.index(row, 2), Qt::DisplayRole));
    }

    static constexpr int kShownRows = 40;
    CollectionModel model;
    SpecimenListModel list{model};
    CollectionViewSettings view;
};

// Properties > List, Column 1 "L*", on a list just read: the processor time
// of the choice and what it holds ("MB" resident beyond the open).
void BM_ChooseColourColumn(benchmark::State& state)
{
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ReturnFreedMemory();
        {
            ReadList read(state.range(0));
            ReturnFreedMemory();
            const double before = ResidentMegabytes();
            state.ResumeTiming();
            read.Choose("L*");
            state.PauseTiming();
            ReturnFreedMemory();
            held = std::max(held, ResidentMegabytes() - before);
        }
        state.ResumeTiming();
    }
    state.counters["MB"] = held;
}
BENCHMARK(BM_ChooseColourColumn)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

// Then a click on its heading: the list sorted by L*. "cpu_ms" is the
// processor time of every thread, the pool's with the caller's.
void BM_SortByColourColumn(benchmark::State& state)
{
    double held = 0, cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ReturnFreedMemory();
        {
            ReadList read(state.range(0));
            ReturnFreedMemory();
            const double before = ResidentMegabytes();
            read.list.NumericColumn = [](int column) { return column == 2; };
            read.Choose("L*");
            state.ResumeTiming();
            const std::clock_t cpu0 = std::clock();
            read.list.sort(2, Qt::AscendingOrder);
            cpu += static_cast<double>(std::clock() - cpu0) * 1000.0 / CLOCKS_PER_SEC;
            state.PauseTiming();
            ReturnFreedMemory();
            held = std::max(held, ResidentMegabytes() - before);
        }
        state.ResumeTiming();
    }
    state.counters["MB"] = held;
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SortByColourColumn)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
