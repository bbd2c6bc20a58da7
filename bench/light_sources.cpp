// A light source's colorimetry as an open computes it: the 5,000 lights of the
// 100,000-specimen document (make_collection --reflective 95000 --emissive 5000),
// each computed once on a thread of its own, so that nothing a thread remembers
// from an earlier light or iteration is there. The time is the processor time
// of the computing threads alone, not of their start.
#include "ChartCollection.h"
#include "colour/ColorModule.h"
#include "specimen/CollectionConditions.h"
#include "specimen/Specimen.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

double ThreadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The lights with their grid spectra, as a read leaves them before their colorimetry.
const std::vector<std::shared_ptr<Specimen>>& Lights()
{
    static const std::vector<std::shared_ptr<Specimen>> lights = [] {
        ColorModule::FillStandardTables();
        std::vector<std::shared_ptr<Specimen>> v;
        for (auto& s : ChartCollection::MakeSpecimens({95000, 5000})) {
            if (s->Type != 3) {
                s->Init1nmData();
                v.push_back(s);
            }
        }
        return v;
    }();
    return lights;
}

// Under D50 and the 2-degree observer, as the document opens.
const CollectionConditions& Opened()
{
    static const CollectionConditions c = [] {
        CollectionConditions c;
        c.illuminantindex = 2;
        const double* row = ColorModule::gcillum.row(2);
        c.CurrentIlluminant.assign(row, row + Specimen::kGridSize);
        double invGamma = 0;
        ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, c.matXYZtoRGB, invGamma);
        c.minvgamma = invGamma;
        c.compand = 1;
        PrepareWeights(c);
        return c;
    }();
    return c;
}

// The processor time `work` takes on a thread of its own.
template <class Work>
double ThreadTime(Work work)
{
    double seconds = 0;
    std::thread([&] {
        const double start = ThreadSeconds();
        work();
        seconds = ThreadSeconds() - start;
    }).join();
    return seconds;
}

void CountPerLight(benchmark::State& state, std::size_t lights)
{
    state.counters["per light"] = benchmark::Counter(
        static_cast<double>(lights), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Arg: how many of the lights, each on a fresh thread (its caches cold).
void BM_LightColorimetryCold(benchmark::State& state)
{
    const auto& lights = Lights();
    const CollectionConditions& c = Opened();
    const auto count = static_cast<std::size_t>(state.range(0));
    double sum = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (std::size_t i = 0; i < count; ++i) {
            seconds += ThreadTime([&] { lights[i]->ComputeColorimetry(c); });
            sum += lights[i]->Derived().duv;
        }
        state.SetIterationTime(seconds);
    }
    benchmark::DoNotOptimize(sum);
    CountPerLight(state, count);
}
BENCHMARK(BM_LightColorimetryCold)->Arg(5000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same lights one after another on one thread, as a pool thread of an open
// computes its share.
void BM_LightColorimetryInTurn(benchmark::State& state)
{
    const auto& lights = Lights();
    const CollectionConditions& c = Opened();
    double sum = 0;
    for (auto _ : state) {
        state.SetIterationTime(ThreadTime([&] {
            for (const auto& s : lights) {
                s->ComputeColorimetry(c);
                sum += s->Derived().duv;
            }
        }));
    }
    benchmark::DoNotOptimize(sum);
    CountPerLight(state, lights.size());
}
BENCHMARK(BM_LightColorimetryInTurn)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same on copies of the lights as read, made before each round: every
// light's results are new, as in an open, not written over the last round's.
void BM_LightColorimetryNewInTurn(benchmark::State& state)
{
    static const std::vector<Specimen> asRead = [] {
        ColorModule::FillStandardTables();
        std::vector<Specimen> v;
        for (const auto& s : ChartCollection::MakeSpecimens({95000, 5000}))
            if (s->Type != 3) {
                s->Init1nmData();
                v.push_back(*s);
            }
        return v;
    }();
    const CollectionConditions& c = Opened();
    double sum = 0;
    for (auto _ : state) {
        std::vector<Specimen> lights(asRead);
        state.SetIterationTime(ThreadTime([&] {
            for (Specimen& s : lights) {
                s.ComputeColorimetry(c);
                sum += s.Derived().duv;
            }
        }));
    }
    benchmark::DoNotOptimize(sum);
    CountPerLight(state, asRead.size());
}
BENCHMARK(BM_LightColorimetryNewInTurn)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
