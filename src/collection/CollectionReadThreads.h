#pragma once
// What a document read may spread its records over: how many threads, the
// pool they come from and the memory it may count on, and counters of its
// work for those who watch it (the tests reach every way the read spreads
// its records, and a small machine, this way).
#include <atomic>
#include <cstddef>
#include <cstdint>

class ThreadPool;

struct CollectionReadThreads {
    // The threads a read with conditions may use, the reader's among them, at
    // most 8: 0 for as many as the process may use cores and the records pay
    // for (RecordPieces::Threads).
    std::size_t Threads = 0;
    // The pool the others come from; null for the process's.
    ThreadPool* Pool = nullptr;
    // When given: counts every specimen whose colorimetry is worked out, once
    // it is kept; and the read's pool tasks while they run.
    std::atomic<std::size_t>* Computed = nullptr;
    std::atomic<int>* Running = nullptr;
    // The memory the read may count on in bytes: 0 for what the machine can
    // still give (SpecimenMemory::MachineBytes).
    uint64_t MemoryBytes = 0;
};
