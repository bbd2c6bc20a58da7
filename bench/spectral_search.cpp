// The spectral search: 10 references against three open collections of
// 10,000 printed-chart patches each, at the window's start tolerance 0.05.
//   Core   SpectralSearch alone.
//   Plain  the same matches by the plain loop: reference by reference, the
//          full RMSE of every candidate (the baseline the core is held to).
//   Window the Search button of the search window over three collection
//          windows: gathering their rows, the search, the first reference's
//          results list and plots.
//   Candidates/N  SpectralSearch of the 10 references over one document of
//          N patches, with the processor time of every thread and the most
//          resident memory the search adds.
#include "AppBench.h"
#include "ProcessMeasures.h"
#include "app/App.h"
#include "collection/WinCollection.h"
#include "colour/ColorModule.h"
#include "colour/Integration.h"
#include "testing/RecordingPlatform.h"
#include "search/SpectralSearch.h"
#include "search/WinSearch.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"
#include "ChartCollection.h"

#include <QApplication>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPatches = 10000;
constexpr int kReferences = 10;
constexpr double kTolerance = 0.05;

struct Fixture {
    std::vector<SearchSource> sources;
    std::vector<SearchCollectionRow> rows;
    std::vector<std::shared_ptr<Specimen>> references;
};

const Fixture& Data()
{
    static const Fixture f = [] {
        ColorModule::FillStandardTables();
        Fixture out;
        for (int c = 0; c < 3; ++c) {
            ChartCollection::Options options;
            options.Reflective = kPatches;
            options.Emissive = 0;
            options.Seed = 20240506 + static_cast<uint64_t>(c);
            SearchSource source{"Chart " + std::to_string(c + 1), ChartCollection::MakeSpecimens(options)};
            for (auto& s : source.Specimens)
                s->Init1nmData();
            out.rows.push_back({source.Title, true});
            out.sources.push_back(std::move(source));
        }
        // References spread over the first chart, renamed so they can match their own patch.
        for (int i = 0; i < kReferences; ++i) {
            auto ref = std::make_shared<Specimen>();
            SpecModule::CopySpecimen(*out.sources[0].Specimens[static_cast<std::size_t>(i * 997)], *ref);
            ref->Id1 = "Reference " + std::to_string(i);
            out.references.push_back(ref);
        }
        return out;
    }();
    return f;
}

void Core(benchmark::State& state)
{
    const Fixture& f = Data();
    std::vector<SearchResultGroup> matches;
    for (auto _ : state) {
        SpectralSearch(f.references, f.rows, f.sources, kTolerance, matches);
        benchmark::DoNotOptimize(matches.data());
    }
    std::size_t found = 0;
    for (const auto& g : matches)
        found += g.Count();
    state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(Core)->Unit(benchmark::kMillisecond);

void Plain(benchmark::State& state)
{
    const Fixture& f = Data();
    std::vector<SearchResultGroup> matches(f.references.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < f.references.size(); ++i) {
            matches[i].Clear();
            for (const SearchSource& source : f.sources)
                for (const auto& c : source.Specimens) {
                    const double r = ColorModule::RMSE(*f.references[i], *c);
                    if (r < kTolerance && f.references[i]->Id1 != c->Id1)
                        matches[i].SpecimenAdd(c, source.Title, r);
                }
            matches[i].Sort();
        }
        benchmark::DoNotOptimize(matches.data());
    }
}
BENCHMARK(Plain)->Unit(benchmark::kMillisecond);

// N patches of another chart, their grids made as a window's are.
const std::vector<SearchSource>& Document(int64_t n)
{
    static std::map<int64_t, std::vector<SearchSource>> made;
    std::vector<SearchSource>& v = made[n];
    if (v.empty()) {
        ChartCollection::Options options;
        options.Reflective = n;
        options.Emissive = 0;
        options.Seed = 20240601;
        v.push_back({"Document", ChartCollection::MakeSpecimens(options)});
        for (auto& s : v[0].Specimens)
            s->Init1nmData();
    }
    return v;
}

void Candidates(benchmark::State& state)
{
    const Fixture& f = Data();
    const std::vector<SearchSource>& sources = Document(state.range(0));
    const std::vector<SearchCollectionRow> rows{{"Document", true}};
    std::vector<SearchResultGroup> matches;
    double cpu = 0, peak = 0;
    PeakResident resident;
    for (auto _ : state) {
        state.PauseTiming();
        resident.Start();
        state.ResumeTiming();
        const double cpuBefore = ProcessCpuSeconds();
        SpectralSearch(f.references, rows, sources, kTolerance, matches);
        cpu += ProcessCpuSeconds() - cpuBefore;
        state.PauseTiming();
        peak = std::max(peak, resident.AboveStart());
        matches.clear();
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = cpu * 1e3 / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = peak;
}
BENCHMARK(Candidates)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void Window(benchmark::State& state)
{
    const Fixture& f = Data();
    static std::vector<WinCollection*> windows;
    if (windows.empty())
        for (const SearchSource& source : f.sources) {
            auto* w = app()->NewCollectionWindow(QString::fromStdString(source.Title));
            for (const auto& s : source.Specimens)
                w->AddSpecimen(s);
            w->show();
            windows.push_back(w);
        }
    WinSearch* search = WinSearch::Instance();
    if (search->spec.empty())
        for (const auto& r : f.references) {
            auto copy = std::make_shared<Specimen>();
            SpecModule::CopySpecimen(*r, *copy);
            search->AddSpecimen(copy);
        }
    for (auto _ : state)
        search->BtnSearch_Action();
    state.counters["rows"] = static_cast<double>(search->LstResults->rowCount());
}
BENCHMARK(Window)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RecordingPlatform rec;  // no dialogs, preferences in a scratch folder
    return RunAppBenchmarks(argc, argv, rec, {}, ForgetCollectionChanges);
}
