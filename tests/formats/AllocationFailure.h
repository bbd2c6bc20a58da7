#pragma once
// Allocations that fail with std::bad_alloc, as on a machine whose memory
// runs short, for the length of a scope. The program's operator new is
// replaced in AllocationFailure.cpp; outside such a scope it only allocates.
#include <cstddef>
#include <cstdint>

namespace AllocationFailure {

// Every allocation of at least `bytes` fails.
struct AtLeast {
    explicit AtLeast(std::size_t bytes);
    ~AtLeast();
    AtLeast(const AtLeast&) = delete;
    AtLeast& operator=(const AtLeast&) = delete;
};

// The allocation `n` allocations from now (1: the next) fails, once; those
// after it succeed again, as when the failed one was the large one.
struct Once {
    explicit Once(int64_t n);
    ~Once();
    bool Happened() const;
    Once(const Once&) = delete;
    Once& operator=(const Once&) = delete;
};

// Allocations since the program started, to size a sweep of Once.
int64_t Count();

// The most bytes that allocations held at once over the length of a scope,
// beyond those held when it began: what an operation needs at its peak.
struct PeakBytes {
    PeakBytes();
    uint64_t Bytes() const;
    PeakBytes(const PeakBytes&) = delete;
    PeakBytes& operator=(const PeakBytes&) = delete;

private:
    int64_t start_;
};

} // namespace AllocationFailure
