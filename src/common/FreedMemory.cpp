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
