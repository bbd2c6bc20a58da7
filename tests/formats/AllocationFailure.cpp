#include "formats/AllocationFailure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> gAtLeast{0};    // 0: no size fails
std::atomic<int64_t> gCountdown{0};      // the allocations before the one that fails; 0: none
std::atomic<bool> gHappened{false};
std::atomic<int64_t> gCount{0};

bool ShouldFail(std::size_t size)
{
    gCount.fetch_add(1, std::memory_order_relaxed);
    const std::size_t limit = gAtLeast.load(std::memory_order_relaxed);
    if (limit != 0 && size >= limit)
        return true;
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
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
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

} // namespace AllocationFailure

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
