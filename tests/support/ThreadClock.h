#pragma once
// The calling thread's processor time, for tests that compare the work two
// inputs cost: another process's load on the machine does not add to it.
#include <ctime>

// In milliseconds, from an arbitrary start.
inline double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
