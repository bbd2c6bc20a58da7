// What the machine is said to have available follows the limits the process
// runs under.
#include "specimen/SpecimenMemory.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

uint64_t AddressSpaceInUse()
{
    unsigned long long pages = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

TEST(SpecimenMemory, AnAddressSpaceLimitBoundsWhatIsAvailable)
{
    // In a child, so the limit does not reach the other tests.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const uint64_t headroom = uint64_t{64} << 20;
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        const uint64_t cap = AddressSpaceInUse() + headroom;
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < cap)
            ::_exit(0);  // cannot be tested under a tighter hard limit
        limit.rlim_cur = cap;
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(2);
        const uint64_t available = SpecimenMemory::AvailableBytes();
        ::_exit(available <= headroom ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the limit was not honoured; 2: it could not be set";
}

TEST(SpecimenMemory, ABudgetSharesOutWhatWasAvailableAtItsFirstAsk)
{
    SpecimenMemory::SetAvailableBytesForTesting(1000);
    SpecimenMemory::Budget budget;
    EXPECT_TRUE(budget.TakeBytes(600));
    SpecimenMemory::SetAvailableBytesForTesting(100000);  // read once, at the first ask
    EXPECT_TRUE(budget.TakeBytes(400));
    EXPECT_FALSE(budget.TakeBytes(1));
    SpecimenMemory::SetAvailableBytesForTesting(0);
}

} // namespace

// A specimen is counted as what it holds: the record and the little around
// it (its shared block and list row); a grid spectrum made from its samples
// takes nothing of its own beyond them.
TEST(SpecimenMemory, ASpecimenIsCountedAsTheRecordAndTheLittleAroundIt)
{
    const uint64_t one = SpecimenMemory::NeededBytes(1, 0, 0);
    EXPECT_GE(one, sizeof(Specimen));
    // The derived values are a heap block of their own beside the record.
    EXPECT_LT(one, sizeof(Specimen) + sizeof(SpecimenValues) + 1024 + 64);
    EXPECT_EQ(SpecimenMemory::NeededBytes(1000, 0, 0), 1000 * one);
}
