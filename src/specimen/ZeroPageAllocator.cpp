#include "specimen/ZeroPageAllocator.h"

#include <cstdlib>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define VANTOREL_HAVE_MMAP 1
#endif

namespace ZeroPages {

namespace {
// Below this the C library's calloc serves the block; above it a block gets
// pages of its own, which the system maps in only when first written.
constexpr std::size_t kOwnPagesFrom = 16 * 1024;
} // namespace

void* Allocate(std::size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
#ifdef VANTOREL_HAVE_MMAP
    if (bytes >= kOwnPagesFrom) {
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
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
#ifdef VANTOREL_HAVE_MMAP
    if (bytes >= kOwnPagesFrom) {
        ::munmap(p, bytes);
        return;
    }
#endif
    std::free(p);
}

} // namespace ZeroPages
