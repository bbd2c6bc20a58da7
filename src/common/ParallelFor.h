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
    std::vector<ThreadPool::Task> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t)
        helpers.push_back(ThreadPool::Shared().Start([&](std::stop_token) { work(); }));
    work();
    // A helper no pool thread took yet finds nothing left to do.
    for (ThreadPool::Task& t : helpers)
        t.Join();
    if (failure)
        std::rethrow_exception(failure);
}
