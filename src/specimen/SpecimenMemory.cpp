#include "specimen/SpecimenMemory.h"

#include "specimen/Specimen.h"

#include <atomic>
#include <cstdio>
#include <limits>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace SpecimenMemory {

namespace {

std::atomic<uint64_t> testAvailable{0};

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

// A computed specimen: the record with its shared-pointer block, its grid
// spectrum, and its list row with a few cells, each with the allocator's
// bookkeeping. A raw sample is held twice (the spectrum and its visible part)
// and a text byte at most twice over (short texts live inside the record).
constexpr uint64_t kPerSpecimen = sizeof(Specimen) + 32 + (Specimen::kGridSize * sizeof(double) + 16) + 512;
constexpr uint64_t kPerSample = 2 * sizeof(double);
constexpr uint64_t kPerTextByte = 2;

uint64_t Add(uint64_t a, uint64_t b) { return a > kMax - b ? kMax : a + b; }
uint64_t Mul(uint64_t a, uint64_t b) { return b != 0 && a > kMax / b ? kMax : a * b; }

#if defined(__linux__)
// "MemAvailable:" and "SwapFree:" of /proc/meminfo, in bytes.
bool ReadMeminfo(uint64_t& available)
{
    FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f)
        return false;
    char line[256];
    uint64_t memAvailable = 0, swapFree = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long kib = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
            memAvailable = Mul(kib, 1024);
            found = true;
        } else if (std::sscanf(line, "SwapFree: %llu kB", &kib) == 1) {
            swapFree = Mul(kib, 1024);
        }
    }
    std::fclose(f);
    available = Add(memAvailable, swapFree);
    return found;
}
#endif

} // namespace

uint64_t NeededBytes(uint64_t count, uint64_t samples, uint64_t textBytes)
{
    return Add(Add(Mul(count, kPerSpecimen), Mul(samples, kPerSample)), Mul(textBytes, kPerTextByte));
}

uint64_t AvailableBytes()
{
    if (const uint64_t forced = testAvailable.load())
        return forced;
#if defined(__linux__)
    uint64_t available = 0;
    if (ReadMeminfo(available))
        return available;
#endif
#if defined(_SC_AVPHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long page = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && page > 0)
        return Mul(static_cast<uint64_t>(pages), static_cast<uint64_t>(page));
#endif
    return kMax;
}

bool Fits(uint64_t count, uint64_t samples, uint64_t textBytes)
{
    return NeededBytes(count, samples, textBytes) <= AvailableBytes();
}

void SetAvailableBytesForTesting(uint64_t bytes) { testAvailable.store(bytes); }

} // namespace SpecimenMemory
