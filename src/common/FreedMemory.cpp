#include "common/FreedMemory.h"

#include <cstdio>

#include <unistd.h>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void ReturnFreedMemory()
{
#if __has_include(<malloc.h>)
    malloc_trim(0);
#endif
}

void ReturnFreedHeapEndsAtOnce()
{
#if defined(__GLIBC__)
    // glibc raises the size a heap's free end must reach before it goes back
    // after every large block freed (up to 64 MB), and malloc_trim shrinks
    // only the main thread's heap: the reader's threads kept what each closed
    // document had left in theirs. Fixed thresholds stop the rise. Setting
    // one also stops the rise of the size from which a block is mapped apart,
    // so that is set to glibc's ceiling: left at 128 KiB, a list of rows or a
    // search's grids made again and again went to the system and back each
    // time. Fewer heaps for the threads kept the memory down too but slowed
    // the threaded read.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
#endif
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
