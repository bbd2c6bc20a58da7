#pragma once
// Runs [0, count) in contiguous chunks of `chunk` items on a few threads at
// once, the calling thread among them; each thread takes the next chunk when
// it is done with one, so uneven chunks even out. Returns when all are done;
// an exception from any chunk is thrown again here (the first one caught).
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// The cores this process may run on: its affinity mask (taskset, a
// container's CPU set), not every core of the machine.
inline std::size_t UsableCores()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// Lowers the calling thread's share of the processor (and that of the
// threads it starts), so work in the background gives way to the window's
// thread when the cores are all busy.
inline void GiveWayToWindowThread()
{
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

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
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}
