#pragma once
// Runs [0, count) in contiguous chunks of `chunk` items on a few of the
// pool's threads at once, the calling thread among them; each thread takes
// the next chunk when it is done with one, so uneven chunks even out. Returns
// when all are done; an exception from any chunk is thrown again here (the
// first one caught).
#include "common/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

inline void ParallelFor(std::size_t count, std::size_t chunk,
                        const std::function<void(std::size_t begin, std::size_t end)>& run)
{
    chunk = std::max<std::size_t>(chunk, 1);
    const std::size_t chunks = (count + chunk - 1) / chunk;
    const std::size_t threads = std::min<std::size_t>(chunks, UsableCores());
    if (threads <= 1) {
        if (count > 0)
            run(0, count);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < chunks;) {
            try {
                run(k * chunk, std::min(count, (k + 1) * chunk));
            } catch (...) {
                const std::lock_guard<std::mutex> hold(failureLock);
                if (!failure)
                    failure = std::current_exception();
                next = chunks;  // the rest is not started
            }
        }
    };
    // Waking a pool thread costs its waker tens of microseconds on some
    // machines. With many chunks a thread, the caller wakes one helper and
    // each helper, as it begins, the next, while chunks are left: short work
    // keeps to the threads that come in time for it, and no thread pays for
    // more than one wake. With two chunks a thread or fewer, each chunk is a
    // long stretch that waits for a thread of its own, so the caller wakes
    // them all at once. Helper h's slot is filled before helper h + 1's and
    // joined before it.
    const bool coarse = chunks <= 2 * threads;
    std::vector<ThreadPool::Task> helpers(threads - 1);
    std::function<void(std::size_t)> wake = [&](std::size_t h) {
        if (h >= helpers.size() || next.load(std::memory_order_relaxed) >= chunks)
            return;
        try {
            helpers[h] = ThreadPool::Shared().Start([&, h](std::stop_token) {
                if (!coarse)
                    wake(h + 1);
                work();
            });
        } catch (...) {
            // Fewer helpers: the others take the chunks.
        }
    };
    for (std::size_t h = 0; h < (coarse ? helpers.size() : 1); ++h)
        wake(h);
    work();
    // A helper no pool thread took yet finds nothing left to do, and wakes
    // no other.
    for (ThreadPool::Task& t : helpers)
        t.Join();
    if (failure)
        std::rethrow_exception(failure);
}
