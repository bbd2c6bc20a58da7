#include "specimen/GridParts.h"

#include "common/ThreadKept.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace MadeGrids {
namespace {

// The last few grids made or kept on this thread: the colorimetry that
// follows a resampling reads the values just made.
struct Cache {
    static constexpr int kSlots = 4;
    uint64_t id[kSlots] = {};
    std::array<double, kSize> values[kSlots];
    int next = 0;
};


// Each thread counts the grids it makes on a counter of its own, so the
// readers' threads never wait on one another for it; a thread that ends
// leaves its count behind.
struct Counts {
    std::mutex lock;
    std::vector<const std::atomic<uint64_t>*> live;
    uint64_t ended = 0;
};

Counts& AllCounts()
{
    static Counts* counts = new Counts;  // outlives every thread's counter
    return *counts;
}

struct ThreadCount {
    std::atomic<uint64_t> made{0};
    ThreadCount()
    {
        Counts& all = AllCounts();
        const std::lock_guard<std::mutex> hold(all.lock);
        all.live.push_back(&made);
    }
    ~ThreadCount()
    {
        Counts& all = AllCounts();
        const std::lock_guard<std::mutex> hold(all.lock);
        all.ended += made.load(std::memory_order_relaxed);
        all.live.erase(std::find(all.live.begin(), all.live.end(), &made));
    }
};

} // namespace

uint64_t NewId()
{
    // Taken from the shared counter a batch at a time so that the readers'
    // threads do not queue on it.
    static std::atomic<uint64_t> next{1};
    constexpr uint64_t kBatch = 4096;
    thread_local uint64_t at = 0, end = 0;
    if (at == end) {
        at = next.fetch_add(kBatch, std::memory_order_relaxed);
        end = at + kBatch;
    }
    return at++;
}

const double* Find(uint64_t id)
{
    if (id == 0)
        return nullptr;
    // Made at the first grid kept: a thread that only reads grids holds none.
    const Cache* cache = ThreadKeptIfMade<Cache>();
    if (!cache)
        return nullptr;
    for (int k = 0; k < Cache::kSlots; ++k)
        if (cache->id[k] == id)
            return cache->values[k].data();
    return nullptr;
}

void Keep(uint64_t id, std::span<const double, kSize> values)
{
    Cache& cache = ThreadKept<Cache>();
    const int k = cache.next;
    cache.next = (cache.next + 1) % Cache::kSlots;
    cache.id[k] = id;
    std::copy(values.begin(), values.end(), cache.values[k].begin());
}

void CountMade()
{
    thread_local ThreadCount count;
    count.made.store(count.made.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

uint64_t MadeCount()
{
    Counts& all = AllCounts();
    const std::lock_guard<std::mutex> hold(all.lock);
    uint64_t sum = all.ended;
    for (const std::atomic<uint64_t>* made : all.live)
        sum += made->load(std::memory_order_relaxed);
    return sum;
}

} // namespace MadeGrids
