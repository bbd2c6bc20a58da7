#pragma once
// Asks memory for bytes a loop reads a little later, where the hardware
// cannot guess the address: objects that lie apart in the heap.
#include <atomic>
#include <cstddef>

// Every cache line of the `bytes` (at least one) from `at`.
inline void PrefetchBytes(const void* at, std::size_t bytes)
{
    constexpr std::size_t kLine = 64;
    const auto* p = static_cast<const char*>(at);
    for (std::size_t b = 0; b < bytes; b += kLine) {
        __builtin_prefetch(p + b);
        // Emits nothing; without it GCC 12 keeps only the loop's first prefetch.
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    // The last line, where the bytes do not begin at a line's start.
    __builtin_prefetch(p + bytes - 1);
}
