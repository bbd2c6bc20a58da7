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
    // document had left in theirs. A fixed threshold (glibc's own start
    // value) stops the rise; bounding the threads to fewer heaps did as well
    // but slowed the threaded read.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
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
