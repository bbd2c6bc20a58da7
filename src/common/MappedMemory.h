#pragma once
// Memory mapped apart from the heap and given back whole when let go, where
// the heap would keep its pages among the blocks freed around it. The
// sanitizer's leak check looks for pointers in the heap, not in mappings of
// our own, so under it, and where the system maps none, the heap serves.
#include "common/Sanitizers.h"

#include <cstddef>
#include <new>

#if __has_include(<sys/mman.h>) && !defined(VANTOREL_ASAN)
#include <sys/mman.h>
#define VANTOREL_MAPPED_MEMORY 1
#endif

// `bytes` of memory of its own (zeroed where mapped); throws std::bad_alloc.
inline void* MapMemory(std::size_t bytes)
{
#if defined(VANTOREL_MAPPED_MEMORY)
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return p;
#else
    return ::operator new(bytes);
#endif
}

// Gives back what MapMemory gave; mapped, any whole pages of it may go alone.
inline void UnmapMemory(void* p, std::size_t bytes)
{
#if defined(VANTOREL_MAPPED_MEMORY)
    ::munmap(p, bytes);
#else
    (void)bytes;
    ::operator delete(p);
#endif
}
