// Specimens laid in a document's storage behave as any other, and the storage
// goes with the last of them, wherever that one ends up.
#include "specimen/SpecimenStorage.h"

#include "common/Sanitizers.h"
#include "common/ThreadPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__) && !defined(VANTOREL_ASAN)
#include <sys/mman.h>
#include <unistd.h>
#define STORAGE_MAPPED 1
#endif

TEST(SpecimenStorage, SpecimensOutliveTheHandleAndTheStorageGoesWithTheLast)
{
    const int before = SpecimenStorage::Alive();
    std::vector<std::shared_ptr<Specimen>> kept;
    {
        const auto storage = SpecimenStorage::Make(3);  // fewer than are made: later blocks follow
        EXPECT_EQ(SpecimenStorage::Alive(), before + 1);
        std::vector<std::shared_ptr<Specimen>> made;
        for (int i = 0; i < 2000; ++i) {
            auto s = storage->MakeSpecimen();
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(s.get()) % alignof(Specimen), 0u);
            s->Id1 = "A name longer than a short string holds " + std::to_string(i);
            s->NumData = 36;
            s->DataOriginal[35] = i;
            s->Data1nm[400] = i;
            made.push_back(std::move(s));
        }
        EXPECT_GT(storage->Reserved(), 2000 * sizeof(Specimen));
        // Fresh specimens read as a default one does.
        const Specimen fresh;
        const auto s = storage->MakeSpecimen();
        EXPECT_EQ(s->Type, fresh.Type);
        EXPECT_EQ(s->Data1nm, fresh.Data1nm);
        EXPECT_EQ(s->Data1nm.Read()[0], 0.0);
        EXPECT_EQ(s->Data1nm.Read()[400], 0.0);
        EXPECT_EQ(s->DataOriginal.held(), 0u);
        kept = {made.front(), made[1234], made.back()};
    }
    EXPECT_EQ(SpecimenStorage::Alive(), before + 1);
    EXPECT_EQ(kept[1]->Id1, "A name longer than a short string holds 1234");
    EXPECT_EQ(kept[1]->DataOriginal[35], 1234.0);
    // A copy is a specimen of its own, outside the storage.
    const auto copy = std::make_shared<Specimen>(*kept[2]);
    kept.pop_back();
    kept.erase(kept.begin());
    EXPECT_EQ(SpecimenStorage::Alive(), before + 1);
    kept.clear();
    EXPECT_EQ(SpecimenStorage::Alive(), before);
    EXPECT_EQ(copy->DataOriginal[35], 1999.0);
    EXPECT_EQ(copy->Data1nm.Read()[400], 1999.0);

    // Without any specimen the handle alone frees it.
    SpecimenStorage::Make(10).reset();
    EXPECT_EQ(SpecimenStorage::Alive(), before);
}

// Storage made for no count in particular (a document whose count cannot be
// believed) takes from the system in step with the specimens made, never far
// ahead of them.
TEST(SpecimenStorage, WithoutAnExpectedCountTheStorageGrowsWithTheSpecimensMade)
{
    const auto storage = SpecimenStorage::Make(0);
    std::vector<std::shared_ptr<Specimen>> made;
    const std::size_t each = sizeof(Specimen) + 64;  // with its shared-pointer block
    for (const std::size_t count : {1u, 1000u, 20000u}) {
        while (made.size() < count)
            made.push_back(storage->MakeSpecimen());
        EXPECT_GE(storage->Reserved(), count * sizeof(Specimen)) << count;
        EXPECT_LE(storage->Reserved(), 2 * count * each + (std::size_t{2} << 20)) << count;
    }
}

#if defined(STORAGE_MAPPED)
namespace {
// Bytes of [from, from + bytes) in memory.
std::size_t Resident(const void* from, std::size_t bytes)
{
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((bytes + page - 1) / page);
    EXPECT_EQ(::mincore(const_cast<void*>(from), bytes, in.data()), 0);
    std::size_t n = 0;
    for (unsigned char c : in)
        n += c & 1;
    return n * page;
}

// Whether `holds` comes true within `limit`, looked at every few milliseconds.
template <class Condition>
bool ComesTrueWithin(std::chrono::milliseconds limit, Condition holds)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
} // namespace

// The pages of a large storage are faulted in beside its reader, a stretch
// ahead of the specimens made and no further, so a document that claims far
// more records than it holds costs no more memory; they stop with the handle.
TEST(SpecimenStorage, ALargeBlockIsFaultedInAStretchAheadOfTheSpecimensMadeAndNoFurther)
{
    if (UsableCores() < 2)
        GTEST_SKIP() << "on one core the reader faults its pages in itself";
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    constexpr std::size_t kClaimed = 200000;  // about 950 MB of specimens
    auto storage = SpecimenStorage::Make(kClaimed);
    std::vector<std::shared_ptr<Specimen>> made{storage->MakeSpecimen()};
    const auto* block = reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(made[0].get()) & ~(2 * kMiB - 1));
    const std::size_t span = kClaimed * sizeof(Specimen);

    // The stretch ahead, 32 MiB, is filled, and there the filling waits for
    // the reader: an unbounded one would never wait. The guard is far above
    // the milliseconds the filling takes.
    using namespace std::chrono_literals;
    const auto resident = [&] { return Resident(block, span); };
    ASSERT_TRUE(ComesTrueWithin(60s, [&] { return storage->FillingWaits(); })) << resident();
    EXPECT_GE(resident(), 32 * kMiB);
    EXPECT_LE(resident(), 40 * kMiB);

    for (int i = 0; i < 20000; ++i)
        made.push_back(storage->MakeSpecimen());
    const std::size_t taken = 20000 * sizeof(Specimen);
    ASSERT_TRUE(ComesTrueWithin(60s, [&] { return storage->FillingWaits(); })) << resident() - taken;
    EXPECT_GE(resident(), taken + 32 * kMiB);
    EXPECT_LE(resident(), taken + 48 * kMiB);
    const std::size_t further = resident();

    storage.reset();
    EXPECT_EQ(Resident(block, span), further);
    EXPECT_EQ(made[12345]->Data1nm.Read()[400], 0.0);
}
#endif

#if defined(STORAGE_MAPPED)
// A reader that faults its pages in itself takes them a little ahead of what
// it lays and no further, whether the storage was sized for many more
// specimens or grows with them: a claimed count costs no memory, and every
// piece handed out is already there.
TEST(SpecimenStorage, AReaderFaultingItsOwnPagesTakesThemJustAheadOfWhatItLays)
{
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    for (const std::size_t expected : {std::size_t{0}, std::size_t{20000}}) {
        SCOPED_TRACE(expected);
        auto storage = SpecimenStorage::Make(expected, false);
        std::vector<std::shared_ptr<Specimen>> made;
        for (int i = 0; i < 500; ++i)
            made.push_back(storage->MakeSpecimen());
        double* samples = static_cast<double*>(storage->Keep(100 * sizeof(double), alignof(double)));
        const auto blockOf = [&](const void* p) {
            return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) & ~(2 * kMiB - 1));
        };
        const void* specimens = blockOf(made.front().get());
        const auto laid = reinterpret_cast<std::uintptr_t>(made.back().get()) + sizeof(Specimen)
                          - reinterpret_cast<std::uintptr_t>(specimens);
        const std::size_t held = Resident(specimens, std::max<std::size_t>(expected * sizeof(Specimen), 2 * kMiB));
        EXPECT_GE(held, laid / 4096 * 4096);
        EXPECT_LE(held, laid + kMiB);
        const std::size_t samplesHeld = Resident(blockOf(samples), 2 * kMiB);
        EXPECT_GE(samplesHeld, 4096u);
        EXPECT_LE(samplesHeld, kMiB);
        EXPECT_EQ(made[321]->Data1nm.Read()[400], 0.0);
        EXPECT_EQ(samples[99], 0.0);
    }
}
#endif

#if defined(STORAGE_MAPPED)
// A read refused after its first record has cleared a few pages, not a whole
// stretch of them, so that refusing a crafted document stays cheap.
TEST(SpecimenStorage, TheFirstPiecesOfARunFaultInOnlyAFewPages)
{
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    auto storage = SpecimenStorage::Make(0, false);
    const std::shared_ptr<Specimen> one = storage->MakeSpecimen();
    const void* samples = storage->Keep(41 * sizeof(double), alignof(double));
    const auto blockOf = [&](const void* p) {
        return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) & ~(2 * kMiB - 1));
    };
    constexpr std::size_t kFew = std::size_t{32} << 10;
    EXPECT_LE(Resident(blockOf(one.get()), 2 * kMiB), kFew + sizeof(Specimen));
    EXPECT_LE(Resident(blockOf(samples), 2 * kMiB), kFew);
}
#endif
