#include "specimen/ZeroPageAllocator.h"

#include "common/Sanitizers.h"

#include <cstdlib>

#if __has_include(<sys/mman.h>) && __has_include(<unistd.h>) && !defined(VANTOREL_ASAN)
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <vector>
#define VANTOREL_ZERO_PAGE_POOL 1
#endif

namespace ZeroPages {

#ifdef VANTOREL_ZERO_PAGE_POOL
namespace {

// Below this the C library's calloc serves the block. From it on, blocks are
// whole pages cut from large mappings: the system maps a page in only when it
// is first written, and a freed block gives its pages back before it is
// handed out again, so it reads as zero. (Under AddressSanitizer every
// block comes from calloc so that overruns are still caught.)
constexpr std::size_t kOwnPagesFrom = 16 * 1024;
constexpr std::size_t kSlabBytes = std::size_t{8} << 20;

std::size_t PageSize()
{
    static const std::size_t size = [] {
        const long s = ::sysconf(_SC_PAGESIZE);
        return s > 0 ? static_cast<std::size_t>(s) : std::size_t{4096};
    }();
    return size;
}

// Blocks of one rounded size: returned ones first, then the rest of the
// newest mapping. Mappings stay for the life of the program (address space
// only; the pages of freed blocks are given back).
struct Pool {
    std::vector<char*> returned;  // pages given back: they read as zero
    std::vector<char*> freed;     // pages not given back yet
    char* next = nullptr;
    char* end = nullptr;
};

// Freed blocks wait in batches so that a closing collection gives its pages
// back in a few calls for runs of neighbouring blocks, not one per block.
constexpr std::size_t kGiveBackBatch = 256;

void GiveBack(Pool& pool, std::size_t block)
{
    pool.returned.reserve(pool.returned.size() + pool.freed.size());
    std::sort(pool.freed.begin(), pool.freed.end(), std::less<>());
    for (std::size_t i = 0; i < pool.freed.size();) {
        std::size_t j = i + 1;
        while (j < pool.freed.size() && pool.freed[j] == pool.freed[j - 1] + block)
            ++j;
        const std::size_t length = (j - i) * block;
        if (::madvise(pool.freed[i], length, MADV_DONTNEED) != 0)
            std::memset(pool.freed[i], 0, length);
        for (; i < j; ++i)
            pool.returned.push_back(pool.freed[i]);
    }
    pool.freed.clear();
}

// Never destroyed, like the pools: specimens held by statics are freed after
// this file's statics would be.
std::mutex& PoolsMutex()
{
    static auto* m = new std::mutex;
    return *m;
}

std::map<std::size_t, Pool>& Pools()
{
    static auto* pools = new std::map<std::size_t, Pool>;
    return *pools;
}

std::size_t BlockBytes(std::size_t bytes)
{
    const std::size_t page = PageSize();
    return (bytes + page - 1) / page * page;
}

void* Map(std::size_t bytes)
{
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

} // namespace
#endif

void* Allocate(std::size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
#ifdef VANTOREL_ZERO_PAGE_POOL
    if (bytes >= kOwnPagesFrom) {
        const std::size_t block = BlockBytes(bytes);
        if (block > kSlabBytes / 4) {
            if (void* p = Map(block))
                return p;
            throw std::bad_alloc();
        }
        std::lock_guard lock(PoolsMutex());
        Pool& pool = Pools()[block];
        if (pool.returned.empty() && !pool.freed.empty())
            GiveBack(pool, block);
        if (!pool.returned.empty()) {
            void* p = pool.returned.back();
            pool.returned.pop_back();
            return p;
        }
        if (static_cast<std::size_t>(pool.end - pool.next) < block) {
            const std::size_t slab = kSlabBytes / block * block;
            auto* p = static_cast<char*>(Map(slab));
            if (!p)
                throw std::bad_alloc();
            pool.next = p;
            pool.end = p + slab;
        }
        void* p = pool.next;
        pool.next += block;
        return p;
    }
#endif
    void* p = std::calloc(bytes, 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void Free(void* p, std::size_t bytes) noexcept
{
    if (!p)
        return;
    if (bytes == 0)
        bytes = 1;
#ifdef VANTOREL_ZERO_PAGE_POOL
    if (bytes >= kOwnPagesFrom) {
        const std::size_t block = BlockBytes(bytes);
        if (block > kSlabBytes / 4) {
            ::munmap(p, block);
            return;
        }
        std::lock_guard lock(PoolsMutex());
        try {
            Pool& pool = Pools()[block];
            pool.freed.push_back(static_cast<char*>(p));
            if (pool.freed.size() >= kGiveBackBatch)
                GiveBack(pool, block);
        } catch (...) {
            // Without room to remember the block its address space stays unused.
        }
        return;
    }
#endif
    std::free(p);
}

} // namespace ZeroPages
