#include "common/FreedMemory.h"

#include <cstdio>
#include <mutex>

#include <unistd.h>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// Blocks below this come from the heaps, not mapped apart (glibc's ceiling).
constexpr int kMappedApart = 32 * 1024 * 1024;
// The free end a heap keeps for the next blocks while work goes on, as glibc
// itself comes to keep after large blocks (twice the size mapped apart).
constexpr int kKeptEnd = 2 * kMappedApart;
// What it keeps while a document is read or a closed one freed.
constexpr int kKeptEndGivingBack = 4 * 1024 * 1024;
#endif

std::mutex lock;
bool kept = false;
int givingBack = 0;

} // namespace

void ReturnFreedMemory()
{
#if __has_include(<malloc.h>)
    malloc_trim(0);
#endif
}

void KeepFreedHeapsForReuse()
{
    const std::lock_guard<std::mutex> hold(lock);
#if defined(__GLIBC__)
    // glibc raises both sizes after every large block freed, so the first
    // runs of any work go to the system and back, and the heaps of the
    // reader's threads come to keep up to 64 MB each after a document is
    // closed. Fixed from the start, they come down only while a document's
    // threads fill them and while a closed one is freed.
    mallopt(M_MMAP_THRESHOLD, kMappedApart);
    mallopt(M_TRIM_THRESHOLD, givingBack > 0 ? kKeptEndGivingBack : kKeptEnd);
#endif
    kept = true;
}

GivingBackFreedHeapEnds::GivingBackFreedHeapEnds(bool returnAtEnd) : returnAtEnd_(returnAtEnd)
{
    const std::lock_guard<std::mutex> hold(lock);
    if (givingBack++ == 0 && kept) {
#if defined(__GLIBC__)
        mallopt(M_TRIM_THRESHOLD, kKeptEndGivingBack);
#endif
    }
}

GivingBackFreedHeapEnds::~GivingBackFreedHeapEnds()
{
    const std::lock_guard<std::mutex> hold(lock);
    if (returnAtEnd_)
        ReturnFreedMemory();
    if (--givingBack == 0 && kept) {
#if defined(__GLIBC__)
        mallopt(M_TRIM_THRESHOLD, kKeptEnd);
#endif
    }
}

double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}
