/*
 * Replaces the global operator new and delete so that allocations made through them are counted,
 * measured and, on demand, made to fail. The replaced forms of new end in Allocate, which asks
 * ShouldFail before it touches malloc, and the replaced forms of delete end in Release. The scope
 * objects only set or read the shared atomics, so a failure they ask for can strike any thread,
 * not just the one that opened the scope.
 */
#include "formats/AllocationFailure.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

std::atomic<std::size_t> gAtLeast{0};    // 0: no size fails
std::atomic<int64_t> gCountdown{0};      // the allocations before the one that fails; 0: none
std::atomic<bool> gHappened{false};
std::atomic<int64_t> gCount{0};
// The bytes the allocations hold now, and the most they held since a PeakBytes began.
std::atomic<int64_t> gHeld{0};
std::atomic<int64_t> gMostHeld{0};

void Held(void* p)
{
    // The usable size can exceed the size asked for; Release subtracts the same figure, so the two
    // cancel out.
    const auto bytes = static_cast<int64_t>(::malloc_usable_size(p));
    const int64_t now = gHeld.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t most = gMostHeld.load(std::memory_order_relaxed);
    while (now > most && !gMostHeld.compare_exchange_weak(most, now, std::memory_order_relaxed)) {
    }
}

void Release(void* p)
{
    // The size has to be read before free, after which the block may no longer be examined.
    if (p)
        gHeld.fetch_sub(static_cast<int64_t>(::malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

bool ShouldFail(std::size_t size)
{
    gCount.fetch_add(1, std::memory_order_relaxed);
    const std::size_t limit = gAtLeast.load(std::memory_order_relaxed);
    if (limit != 0 && size >= limit)
        return true;
    // With a countdown of 3, two allocations pass and leave 1; the third finds 1, takes it to 0
    // and fails.
    if (gCountdown.load(std::memory_order_relaxed) > 0 && gCountdown.fetch_sub(1) == 1) {
        gHappened = true;
        return true;
    }
    return false;
}

void* Allocate(std::size_t size)
{
    if (ShouldFail(size))
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like a failure, so one byte is requested
    // instead.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        Held(p);
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

namespace AllocationFailure {

AtLeast::AtLeast(std::size_t bytes) { gAtLeast = bytes; }
AtLeast::~AtLeast() { gAtLeast = 0; }

Once::Once(int64_t n)
{
    gHappened = false;
    gCountdown = n;
}
Once::~Once() { gCountdown = 0; }
bool Once::Happened() const { return gHappened; }

int64_t Count() { return gCount.load(); }

PeakBytes::PeakBytes() : start_(gHeld.load())
{
    // The mark restarts at what is held now: 500 bytes at the start and a high of 800 give 300.
    gMostHeld = start_;
}

uint64_t PeakBytes::Bytes() const { return static_cast<uint64_t>(std::max<int64_t>(gMostHeld.load() - start_, 0)); }

} // namespace AllocationFailure

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // An exception leaving a noexcept function would end the program, so the failure becomes a
    // null pointer here.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
