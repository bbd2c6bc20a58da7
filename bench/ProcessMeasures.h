#pragma once
// What a benchmark measures of its whole process beside the time.
#include "common/FreedMemory.h"

#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

// Processor time of the whole process, every thread counted.
inline double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The most resident memory a piece of work adds to the process: the kernel's
// high-water mark (VmHWM) is brought down to the resident memory before it
// begins and read when it ends, so every thread's pages count, however the
// work allocates them. Memory the C library kept from earlier frees goes
// back first, or reusing it would hide what the work touches.
class PeakResident {
public:
    // False where the kernel does not let the mark be reset (before Linux 4.0).
    bool Start()
    {
        ReturnFreedMemory();
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        reset.close();
        resetOk_ = static_cast<bool>(reset);
        start_ = StatusMegabytes("VmRSS:");
        return resetOk_;
    }

    // MB (10^6 bytes) above the resident memory at Start; negative when it
    // cannot be told.
    double AboveStart() const
    {
        return resetOk_ ? StatusMegabytes("VmHWM:") - start_ : -1;
    }

private:
    static double StatusMegabytes(const char* field)
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(field, 0) == 0)
                return std::stod(line.substr(std::strlen(field))) * 1024 / 1e6;
        return 0;
    }

    bool resetOk_ = false;
    double start_ = 0;
};
