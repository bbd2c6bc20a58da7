#include "common/ParallelFor.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <numeric>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Held to one core (as taskset or a container's CPU set does), the work
// runs on that one thread alone, however many cores the machine has.
TEST(ParallelFor, FollowsTheCoresTheProcessMayUse)
{
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const std::size_t cores = UsableCores();
    std::vector<std::thread::id> ran(64);
    ParallelFor(ran.size(), 1, [&ran](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            ran[i] = std::this_thread::get_id();
    });
    sched_setaffinity(0, sizeof saved, &saved);

    EXPECT_EQ(cores, 1u);
    for (const auto& id : ran)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(UsableCores(), static_cast<std::size_t>(CPU_COUNT(&saved)));
}

TEST(ParallelFor, CoversEveryItemOnceInChunks)
{
    std::vector<int> seen(1001, 0);
    ParallelFor(seen.size(), 7, [&seen](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            ++seen[i];
    });
    EXPECT_EQ(std::accumulate(seen.begin(), seen.end(), 0), 1001);
    for (int n : seen)
        ASSERT_EQ(n, 1);
}

// With every pool thread held busy, the caller does every chunk once itself,
// whether its chunks would have woken the helpers at once or one by one,
// and returns without waiting for the pool.
TEST(ParallelFor, OnABusyPoolTheCallerDoesEveryChunkOnce)
{
    ThreadPool& pool = ThreadPool::Shared();
    std::atomic<std::size_t> holding{0};
    std::atomic<bool> release{false};
    std::vector<ThreadPool::Task> blockers;
    for (std::size_t i = 0; i < pool.Size(); ++i)
        blockers.push_back(pool.Start([&](std::stop_token) {
            ++holding;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!release && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }));
    while (holding < pool.Size())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    for (const std::size_t chunk : {1, 250}) {  // many chunks a thread, then at most two
        std::vector<int> seen(1000, 0);
        std::mutex lock;
        std::set<std::thread::id> threads;
        ParallelFor(seen.size(), chunk, [&](std::size_t begin, std::size_t end) {
            {
                const std::lock_guard<std::mutex> hold(lock);
                threads.insert(std::this_thread::get_id());
            }
            for (std::size_t i = begin; i < end; ++i)
                ++seen[i];
        });
        EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()}) << chunk;
        for (int n : seen)
            ASSERT_EQ(n, 1) << chunk;
    }
    release = true;
    for (ThreadPool::Task& t : blockers)
        t.Join();
}

// Work that lasts reaches a thread on every core the process may use,
// whether its chunks are few (a long one a thread) or many, and an exception
// from a chunk still comes back to the caller once all have stopped.
TEST(ParallelFor, LongWorkReachesEveryCoreAndAChunksFailureComesBack)
{
    const std::size_t cores = UsableCores();
    for (const std::size_t chunks : {cores, cores * 4}) {
        std::mutex lock;
        std::set<std::thread::id> threads;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        ParallelFor(chunks, 1, [&](std::size_t, std::size_t) {
            {
                const std::lock_guard<std::mutex> hold(lock);
                threads.insert(std::this_thread::get_id());
            }
            // Each chunk lasts until every thread has one (or long past it).
            for (;;) {
                {
                    const std::lock_guard<std::mutex> hold(lock);
                    if (threads.size() >= cores)
                        return;
                }
                if (std::chrono::steady_clock::now() > deadline)
                    return;
                std::this_thread::yield();
            }
        });
        EXPECT_EQ(threads.size(), cores) << chunks << " chunks";
    }

    // The chunk that holds item 3, whichever it is: on one core the whole
    // range is one chunk.
    std::atomic<int> running{0};
    try {
        ParallelFor(1000, 1, [&running](std::size_t begin, std::size_t end) {
            ++running;
            std::this_thread::yield();
            --running;
            if (begin <= 3 && 3 < end)
                throw std::runtime_error("item 3");
        });
        ADD_FAILURE() << "the chunk's exception did not come back";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "item 3");
        EXPECT_EQ(running, 0);
    }
}

} // namespace
