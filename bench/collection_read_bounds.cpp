// What a read costs when its pool cannot help, and what a refusal costs:
// the read of a 10,000-patch chart with colorimetry in turn, on a pool whose
// every thread is busy elsewhere and on a pool of no threads (whole, and with
// its count damaged), which should cost about the same; and the refusal of
// crafted documents (counts of two billion, a million records on a machine
// of 1 GiB), which should take no time at all. bench/bounds.py holds them to
// their bounds.
#include "ChartCollection.h"
#include "collection/CollectionDocument.h"
#include "collection/CollectionReadThreads.h"
#include "colour/ColorModule.h"
#include "common/ThreadPool.h"
#include "tests/collection/DocumentBytes.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const CollectionConditions& UnderD50()
{
    static const CollectionConditions conditions = [] {
        ColorModule::FillStandardTables();
        CollectionConditions c;
        const double* d50 = ColorModule::gcillum.row(2);
        c.CurrentIlluminant.assign(d50, d50 + Specimen::kGridSize);
        c.matXYZtoRGB.fill(0.01);
        c.minvgamma = 1 / 2.2;
        return c;
    }();
    return conditions;
}

std::vector<uint8_t> Chart(bool damagedCount)
{
    ChartCollection::Options options;
    options.Reflective = 10000;
    options.Emissive = 0;
    std::vector<uint8_t> bytes;
    std::string error;
    WriteCollectionDocument(50, ChartCollection::MakeSpecimens(options), {ChartCollection::Description(options)},
                            bytes, error);
    if (damagedCount)
        bytes[2] = 0x7F;  // the count's high byte, after the version's two
    return bytes;
}

// Every thread of a pool held by others' tasks for as long as it lives.
class HeldPool {
public:
    explicit HeldPool(std::size_t threads) : pool(threads)
    {
        for (std::size_t t = 0; t < threads; ++t)
            held_.push_back(pool.Start([this](std::stop_token) {
                std::unique_lock<std::mutex> hold(lock_);
                ++busy_;
                changed_.notify_all();
                changed_.wait(hold, [&] { return release_; });
            }));
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [&] { return busy_ == threads; });
    }
    ~HeldPool()
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            release_ = true;
        }
        changed_.notify_all();
        held_.clear();
    }

    ThreadPool pool;

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::size_t busy_ = 0;
    bool release_ = false;
    std::vector<ThreadPool::Task> held_;
};

enum class Pool { InTurn, Busy, NoThreads };

// The read's processor time is the reading thread's (benchmark's cpu_time):
// on a pool that cannot help, that thread does all the work.
void BM_ReadChart(benchmark::State& state, Pool kind, bool damagedCount)
{
    const std::vector<uint8_t> bytes = Chart(damagedCount);
    HeldPool busy(kind == Pool::Busy ? 3 : 0);
    ThreadPool none(0);
    const CollectionReadThreads threads{.Threads = kind == Pool::InTurn ? 1u : 4u,
                                        .Pool = kind == Pool::Busy ? &busy.pool : &none};
    CollectionReadOptions options;
    options.Conditions = &UnderD50();
    options.Threads = &threads;
    for (auto _ : state) {
        CollectionDocument doc;
        std::string error;
        benchmark::DoNotOptimize(ReadCollectionDocument(bytes, doc, error, options));
        if (doc.Specimens.size() != 10000)
            state.SkipWithError("the chart did not read whole");
        state.PauseTiming();
        doc = {};
        state.ResumeTiming();
    }
}

// A ten-byte file asking for two billion specimens (versions 50 and 1), and
// one record under such a count: each read and refused.
void BM_ImpossibleCountsRefused(benchmark::State& state)
{
    DocumentBytes one;
    one.header(50, 0x7FFFFFFF, "").oneSampleRecordsV50(1);
    const std::vector<std::vector<uint8_t>> documents = {DocumentBytes().i16(50).i32(0x7FFFFFFF).str("abc").b,
                                                         DocumentBytes().i16(1).i32(0x7FFFFFFF).raw({1, 2, 3, 4}).b,
                                                         one.b};
    for (auto _ : state)
        for (const auto& bytes : documents) {
            CollectionDocument doc;
            std::string error;
            if (ReadCollectionDocument(bytes, doc, error))
                state.SkipWithError("a crafted count was read as whole");
        }
}

// A million one-sample records, which would take gigabytes once read, on a
// machine of 1 GiB: refused before any specimen is made.
void BM_MillionRecordsRefusedForMemory(benchmark::State& state)
{
    DocumentBytes crafted;
    crafted.header(50, 1000000, "").oneSampleRecordsV50(1000000);
    const CollectionReadThreads machine{.MemoryBytes = uint64_t{1} << 30};
    CollectionReadOptions options;
    options.Threads = &machine;
    for (auto _ : state) {
        CollectionDocument doc;
        std::string error;
        if (ReadCollectionDocument(crafted.b, doc, error, options))
            state.SkipWithError("the crafted document was read");
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_ReadChart, InTurn, Pool::InTurn, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadChart, BusyPool, Pool::Busy, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadChart, NoThreads, Pool::NoThreads, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadChart, DamagedCountInTurn, Pool::InTurn, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadChart, DamagedCountBusyPool, Pool::Busy, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadChart, DamagedCountNoThreads, Pool::NoThreads, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImpossibleCountsRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionRecordsRefusedForMemory)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
