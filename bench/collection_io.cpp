// Saving and opening a 10,000-specimen collection as a version-50 document:
// the bytes alone, the save through the temporary file, and the read with and
// without the colorimetry that opening a window computes for every specimen.
#include "ChartCollection.h"
#include "ProcessMeasures.h"
#include "collection/CollectionDocument.h"
#include "collection/DifferenceRows.h"
#include "colour/ColorModule.h"
#include "common/BinaryIO.h"
#include "specimen/SpecimenMemory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kSpecimens = 10000;

void FillTables()
{
    static const bool filled = [] {
        ColorModule::FillStandardTables();
        return true;
    }();
    (void)filled;
}

// Instrument-like reflective specimens: 36 samples, 380..730 nm at 10 nm.
const std::vector<std::shared_ptr<Specimen>>& Collection()
{
    static const std::vector<std::shared_ptr<Specimen>> specimens = [] {
        std::vector<std::shared_ptr<Specimen>> v;
        v.reserve(kSpecimens);
        for (int i = 0; i < kSpecimens; ++i) {
            auto s = std::make_shared<Specimen>();
            s->Id1 = "Patch " + std::to_string(i);
            s->Id2 = "Chart A";
            s->Material = "Coated paper";
            s->Instrument = "i1Pro 3";
            s->InstrSerNum = "1234567";
            s->AcquireDate = "2024-05-06 07:08:09";
            s->Geometry = "45/0";
            s->Filter = "M1";
            s->Type = 3;
            s->NMeasurements = 1;
            s->DataStart = 380;
            s->DataEnd = 730;
            s->DataInc = 10;
            s->NumData = 36;
            for (int k = 0; k < 36; ++k)
                s->DataOriginal[k] = 0.45 + 0.4 * std::sin(0.21 * k + 0.001 * i);
            v.push_back(std::move(s));
        }
        return v;
    }();
    return specimens;
}

const std::vector<uint8_t>& DocumentBytesV50()
{
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b;
        std::string error;
        WriteCollectionDocument(50, Collection(), {"Benchmark"}, b, error);
        return b;
    }();
    return bytes;
}

void BM_WriteV50(benchmark::State& state)
{
    const auto& specimens = Collection();
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        std::string error;
        benchmark::DoNotOptimize(WriteCollectionDocument(50, specimens, {"Benchmark"}, bytes, error));
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_SaveV50File(benchmark::State& state)
{
    const auto& specimens = Collection();
    const std::string path = (std::filesystem::temp_directory_path() / "vantorel_bench.vantorel").string();
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(SaveCollectionDocument(path, 50, specimens, {"Benchmark"}, error));
    }
    std::filesystem::remove(path);
}

// The floor of any reader: 10,000 new specimens with their zeroed sample arrays.
void BM_NewSpecimens(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::shared_ptr<Specimen>> v;
        v.reserve(kSpecimens);
        for (int i = 0; i < kSpecimens; ++i)
            v.push_back(std::make_shared<Specimen>());
        benchmark::DoNotOptimize(v.data());
        state.PauseTiming();  // a window keeps its specimens; freeing them is not opening
        v.clear();
        state.ResumeTiming();
    }
}

void BM_ReadV50(benchmark::State& state)
{
    const auto& bytes = DocumentBytesV50();
    for (auto _ : state) {
        CollectionDocument doc;
        std::string error;
        benchmark::DoNotOptimize(ReadCollectionDocument(bytes, doc, error));
        benchmark::DoNotOptimize(doc.Specimens.data());
        state.PauseTiming();
        doc = {};
        state.ResumeTiming();
    }
}

// Every record read and its colorimetry under a standard illuminant and the
// 2-degree observer, as opening a window computes it.
void ReadWithColorimetry(benchmark::State& state, const std::vector<uint8_t>& bytes, std::size_t illuminantRow,
                         std::chrono::milliseconds idleBefore = {})
{
    FillTables();
    CollectionConditions conditions;
    const double* illuminant = ColorModule::gcillum.row(illuminantRow);
    conditions.CurrentIlluminant.assign(illuminant, illuminant + Specimen::kGridSize);
    conditions.matXYZtoRGB.fill(0.01);
    conditions.minvgamma = 1 / 2.2;
    CollectionReadOptions options;
    options.Conditions = &conditions;
    double cpu = 0;
    for (auto _ : state) {
        if (idleBefore.count() > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(idleBefore);
            state.ResumeTiming();
        }
        const double cpuBefore = ProcessCpuSeconds();
        CollectionDocument doc;
        std::string error;
        benchmark::DoNotOptimize(ReadCollectionDocument(bytes, doc, error, options));
        benchmark::DoNotOptimize(doc.Specimens.data());
        cpu += ProcessCpuSeconds() - cpuBefore;
        state.PauseTiming();
        doc = {};
        state.ResumeTiming();
    }
    // The processor time of every thread the read ran on, per read.
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
}

void BM_ReadV50WithColorimetry(benchmark::State& state) { ReadWithColorimetry(state, DocumentBytesV50(), 4); }

// The generated chart's patches (no light sources) as a document of `version`.
const std::vector<uint8_t>& ChartBytes(int64_t patches, int version = 50)
{
    static std::map<std::pair<int64_t, int>, std::vector<uint8_t>> documents;
    auto& bytes = documents[{patches, version}];
    if (bytes.empty()) {
        ChartCollection::Options options;
        options.Reflective = patches;
        options.Emissive = 0;
        std::string error;
        WriteCollectionDocument(version, ChartCollection::MakeSpecimens(options),
                                {ChartCollection::Description(options)}, bytes, error);
    }
    return bytes;
}

// The version-50 chart whose count is damaged to two billion, so its records
// are read in turn, each asked of the memory.
const std::vector<uint8_t>& ChartWithDamagedCount(int64_t patches)
{
    static std::map<int64_t, std::vector<uint8_t>> documents;
    auto& bytes = documents[patches];
    if (bytes.empty()) {
        bytes = ChartBytes(patches);
        bytes[2] = 0x7F;
        bytes[3] = bytes[4] = bytes[5] = 0xFF;
    }
    return bytes;
}

// What opening the chart computes before any window is involved, under D50.
void BM_ReadChartWithColorimetry(benchmark::State& state) { ReadWithColorimetry(state, ChartBytes(state.range(0)), 2); }

// The same records in the older versions a save can write, and with a damaged count.
void BM_ReadChartV32WithColorimetry(benchmark::State& state)
{
    ReadWithColorimetry(state, ChartBytes(state.range(0), 32), 2);
}
void BM_ReadChartV2WithColorimetry(benchmark::State& state)
{
    ReadWithColorimetry(state, ChartBytes(state.range(0), 2), 2);
}
void BM_ReadChartDamagedCountWithColorimetry(benchmark::State& state)
{
    ReadWithColorimetry(state, ChartWithDamagedCount(state.range(0)), 2);
}

// The document's file read into its bytes, as an open begins: the chart's
// version-50 file of 10,000 or 100,000 records (3.7 or 37 MB) in new pages.
void BM_ReadChartFile(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = ChartBytes(state.range(0));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vantorel_bench_read_" + std::to_string(::getpid()) + ".vantorel")).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (!f || std::fclose(f) != 0 || !written) {
        state.SkipWithError("cannot write the chart's file");
        return;
    }
    for (auto _ : state) {
        FileBytes read = FileBytes::Read(path, bytes.size());
        benchmark::DoNotOptimize(read.data());
    }
    std::filesystem::remove(path);
}

// The same after a second and a half with nothing to do, as a user's open
// comes: the memory the read before gave back may meanwhile have gone back to
// a virtual machine's host, which the read in a tight loop never sees.
void BM_ReadChartAfterIdling(benchmark::State& state)
{
    using namespace std::chrono_literals;
    ReadWithColorimetry(state, ChartBytes(state.range(0)), 2, 1500ms);
}

// Resident memory of the process in bytes.
double ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The conditions the chart is read under: D50, the 2-degree observer.
CollectionConditions ChartConditions()
{
    FillTables();
    CollectionConditions conditions;
    const double* illuminant = ColorModule::gcillum.row(2);
    conditions.CurrentIlluminant.assign(illuminant, illuminant + Specimen::kGridSize);
    conditions.matXYZtoRGB.fill(0.01);
    conditions.minvgamma = 1 / 2.2;
    return conditions;
}

// What each specimen of `bytes` takes once read and computed, in the
// resident memory of the process (its record, samples, texts and, for a
// light, its metrics; no list rows), and what the memory guard counts for it.
void MeasureMemoryPerSpecimen(benchmark::State& state, const std::vector<uint8_t>& bytes)
{
    const CollectionConditions conditions = ChartConditions();
    CollectionReadOptions options;
    options.Conditions = &conditions;
    double perSpecimen = 0, guard = 0;
    for (auto _ : state) {
        // The heap the document's making freed goes back first, so that the
        // read's own heap shows.
        malloc_trim(0);
        const double before = ResidentBytes();
        CollectionDocument doc;
        std::string error;
        benchmark::DoNotOptimize(ReadCollectionDocument(bytes, doc, error, options));
        const auto count = static_cast<double>(doc.Specimens.size());
        perSpecimen = (ResidentBytes() - before) / count;
        // As the read's guard counts them: texts shared with the specimen before once.
        guard = 0;
        const Specimen* previous = nullptr;
        for (const auto& s : doc.Specimens) {
            guard += static_cast<double>(previous ? SpecimenMemory::SpecimenBytes(*s, true, *previous)
                                                : SpecimenMemory::SpecimenBytes(*s, true));
            previous = s.get();
        }
        guard /= count;
        state.PauseTiming();
        doc = {};
        state.ResumeTiming();
    }
    state.counters["resident_bytes"] = perSpecimen;
    state.counters["guard_bytes"] = guard;
}

// The chart's patches: version 50 (0), 32, 2 and version 50 with a damaged
// count (1).
void BM_MemoryPerSpecimen(benchmark::State& state)
{
    const int version = static_cast<int>(state.range(0));
    MeasureMemoryPerSpecimen(state, version == 1 ? ChartWithDamagedCount(100000) : ChartBytes(100000, version ? version : 50));
}

// A document of light sources alone, each with its colour-rendering and
// TM-30 metrics.
void BM_MemoryPerLight(benchmark::State& state)
{
    ChartCollection::Options options;
    options.Reflective = 0;
    options.Emissive = 100000;
    std::vector<uint8_t> bytes;
    std::string error;
    WriteCollectionDocument(50, ChartCollection::MakeSpecimens(options), {ChartCollection::Description(options)}, bytes,
                            error);
    MeasureMemoryPerSpecimen(state, bytes);
}

} // namespace

// Select All's means of a chart the read left to compute, as the window's
// pool task works them out: every specimen's values aside, none kept.
void BM_MeansOfAReadChart(benchmark::State& state)
{
    const CollectionConditions conditions = ChartConditions();
    CollectionReadOptions options;
    options.Conditions = &conditions;
    CollectionDocument doc;
    std::string error;
    if (!ReadCollectionDocument(ChartBytes(state.range(0)), doc, error, options)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<const Specimen*> selection;
    for (const auto& s : doc.Specimens)
        selection.push_back(s.get());
    double cpu = 0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        benchmark::DoNotOptimize(MeanQuantities(selection).Lstar);
        cpu += ProcessCpuSeconds() - cpuBefore;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_MemoryPerSpecimen)->Arg(0)->Arg(32)->Arg(2)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPerLight)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadChartWithColorimetry)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadChartV32WithColorimetry)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadChartV2WithColorimetry)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadChartDamagedCountWithColorimetry)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadChartFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadChartAfterIdling)->Arg(10000)->Arg(100000)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteV50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveV50File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewSpecimens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadV50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadV50WithColorimetry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeansOfAReadChart)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
