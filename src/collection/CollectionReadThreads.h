#pragma once
// The threads a document read may spread its records over: how many, the
// pool they come from, and counters of its work for those who watch it
// (the tests reach every way the read spreads its records this way).
#include <atomic>
#include <cstddef>

class ThreadPool;

struct CollectionReadThreads {
    // The threads a read with conditions may use, the reader's among them, at
    // most 8: 0 for as many as the process may use cores.
    std::size_t Threads = 0;
    // The pool the others come from; null for the process's.
    ThreadPool* Pool = nullptr;
    // When given: counts every specimen whose colorimetry is worked out, once
    // it is kept; and the read's pool tasks while they run.
    std::atomic<std::size_t>* Computed = nullptr;
    std::atomic<int>* Running = nullptr;
};
