#include "colour/ColorModule.h"
#include "common/Sanitizers.h"
#include "specimen/SampleArray.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenStorage.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numeric>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

using Raw = SampleArray<3001>;

TEST(SampleArray, ReadsAsZeroAndHoldsOnlyUpToTheLastElementWritten)
{
    Raw a;
    EXPECT_EQ(a.size(), 3001u);
    EXPECT_EQ(a.held(), 0u);
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](double v) { return v == 0.0; }));
    EXPECT_EQ(std::distance(a.begin(), a.end()), 3001);

    a.Hold(36);
    for (std::size_t k = 0; k < 36; ++k)
        a[k] = 1.0 + static_cast<double>(k);
    EXPECT_EQ(a.held(), 36u);  // a writer that says how many it fills gets exactly that
    EXPECT_EQ(std::as_const(a)[35], 36.0);
    EXPECT_EQ(std::as_const(a)[36], 0.0);
    EXPECT_EQ(a.held(), 36u);  // reading past what is held takes nothing
    EXPECT_EQ(std::accumulate(a.begin(), a.end(), 0.0), 36.0 * 37.0 / 2.0);

    a.at(3000) = -2.0;
    EXPECT_EQ(a.held(), 3001u);
    EXPECT_EQ(a[3000], -2.0);
    EXPECT_EQ(a[100], 0.0);  // elements between keep reading zero
}

TEST(SampleArray, IndicesBeyondTheBoundAreRefused)
{
    Raw a;
    EXPECT_THROW(a.at(3001), std::out_of_range);
    EXPECT_THROW(std::as_const(a).at(3001), std::out_of_range);
    EXPECT_THROW(a[3001] = 1.0, std::out_of_range);
    const std::vector<double> two{1.0, 2.0};
    EXPECT_THROW(a.Assign(two, 3000), std::out_of_range);
    EXPECT_EQ(a.held(), 0u);
}

// One element at a time, as importers write, grows without copying every time
// and still stays in proportion to what was written.
TEST(SampleArray, GrowsInProportionToWhatIsWritten)
{
    Raw a;
    for (std::size_t k = 0; k < 100; ++k)
        a[k] = static_cast<double>(k);
    EXPECT_GE(a.held(), 100u);
    EXPECT_LE(a.held(), 160u);
    for (std::size_t k = 0; k < 100; ++k)
        ASSERT_EQ(a[k], static_cast<double>(k));
}

TEST(SampleArray, CopiesAreIndependentAndMovesKeepValues)
{
    Raw a;
    a[0] = 1.0;
    a[1] = -0.0;
    a[2999] = 3.0;
    Raw b(a);
    b[0] = 5.0;
    EXPECT_EQ(a[0], 1.0);
    EXPECT_TRUE(std::signbit(b[1]));
    EXPECT_EQ(b[2999], 3.0);

    Raw c;
    c[7] = 9.0;
    c = a;
    EXPECT_EQ(c[7], 0.0);
    EXPECT_EQ(c[2999], 3.0);
    c = Raw();
    EXPECT_EQ(c.held(), 0u);

    Raw d(std::move(b));
    EXPECT_EQ(d[0], 5.0);
    Raw e;
    e = std::move(d);
    EXPECT_EQ(e[2999], 3.0);

    e.fill(0.0);
    EXPECT_EQ(e.held(), 0u);
    e.fill(2.0);
    EXPECT_EQ(std::as_const(e)[3000], 2.0);
}

// Elements laid in storage of the caller's are read as any others, never
// freed by the array (the storage would be freed twice), and copied (not
// taken) when the array is moved from, so that nothing outside points into it.
TEST(SampleArray, ElementsInStorageOfTheirOwnStayThere)
{
    const auto storage = SpecimenStorage::Make(0);
    const auto take = [&](std::size_t bytes, std::size_t align) { return storage->Keep(bytes, align); };
    const double values[] = {0.5, -0.0, 2.5};
    {
        Raw a;
        a[10] = 7.0;  // what it held before goes
        a.AssignIn(take, values);
        const void* laid = a.values().data();
        const Raw& read = a;  // reading never moves the elements
        EXPECT_EQ(read.held(), 3u);
        EXPECT_EQ(read[0], 0.5);
        EXPECT_TRUE(std::signbit(read[1]));
        EXPECT_EQ(read[10], 0.0);

        Raw moved(std::move(a));
        EXPECT_NE(moved.values().data(), laid);
        EXPECT_EQ(std::as_const(moved)[2], 2.5);
        EXPECT_EQ(a.values().data(), laid);
        Raw assigned;
        assigned = std::move(a);
        EXPECT_NE(assigned.values().data(), laid);
        EXPECT_EQ(assigned.held(), 3u);
        const Raw copy(a);
        EXPECT_NE(copy.values().data(), laid);

        // Writing beyond what is held grows into the heap.
        a[20] = 1.0;
        EXPECT_NE(a.values().data(), laid);
        EXPECT_EQ(std::as_const(a)[2], 2.5);
        EXPECT_EQ(a.held(), 21u);
        Raw b;
        b.AssignIn(take, values);
        b.fill(0.0);
        EXPECT_EQ(b.held(), 0u);
    }
}

TEST(SampleArray, SpecimenCopiesAreIndependent)
{
    Specimen s;
    s.NumData = 3;
    s.DataOriginal[0] = 0.25;
    s.DataStdDev[2999] = 0.5;
    Specimen t(s);
    t.DataOriginal[0] = 0.75;
    EXPECT_EQ(s.DataOriginal[0], 0.25);
    EXPECT_EQ(t.DataStdDev[2999], 0.5);
    EXPECT_EQ(t.DataMax.held(), 0u);

    Specimen u;
    u.DataMin[7] = 1.0;
    u = s;
    EXPECT_EQ(u.DataMin[7], 0.0);
    EXPECT_EQ(u.DataOriginal[0], 0.25);
}

// A printed patch as instruments measure it: 380..730 nm at 10 nm.
std::shared_ptr<Specimen> Patch(int i)
{
    auto s = std::make_shared<Specimen>();
    s->Id1 = "P" + std::to_string(i);
    s->Type = 3;
    s->DataStart = 380;
    s->DataEnd = 730;
    s->DataInc = 10;
    s->NumData = 36;
    s->DataOriginal.Hold(36);
    for (std::size_t k = 0; k < 36; ++k)
        s->DataOriginal[k] = 0.5 + 0.4 * std::sin(0.3 * static_cast<double>(k) + 0.01 * i);
    return s;
}

void Compute(Specimen& s)
{
    Array2D<double> m(3, 3);
    double invGamma = 0;
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, m, invGamma);
    const std::vector<double> d65(ColorModule::gcillum.row(4), ColorModule::gcillum.row(4) + 401);
    s.ComputeColorimetry(0, d65, false, nullptr, false, nullptr, 64, 0.69, 1, 1, m, invGamma, 1);
}

// The arrays a reflective specimen never reads stay empty through its whole
// colorimetry: the statistics, the relative and reference spectra, and the
// colour-rendering and TM-30 results of light sources.
TEST(SampleArray, AReflectiveSpecimenHoldsOnlyItsSamples)
{
    FillTables();
    const auto s = Patch(1);
    Compute(*s);
    EXPECT_GT(s->Derived().Lstar, 0.0);
    EXPECT_EQ(s->DataOriginal.held(), 36u);
    EXPECT_EQ(s->DataVOriginal.held(), 36u);
    for (const auto* a : {&s->DataMax, &s->DataMin, &s->DataStdDev})
        EXPECT_EQ(a->held(), 0u);
    for (const auto* a : {&s->Derived().Data1nmRel, &s->Derived().Data1nmRef})
        EXPECT_EQ(a->held(), 0u);
    for (const auto* a : {&s->Derived().TMSPDRef, &s->Derived().TMSPDTst})
        EXPECT_EQ(a->HeapBytes(), 0u);
    EXPECT_EQ(s->Derived().CRIR.held(), 0u);
    EXPECT_EQ(s->Derived().TMRfces.held() + s->Derived().TMdEJab.held() + s->Derived().TMlcf.held() + s->Derived().TMxref.held(), 0u);
}

// A document's specimen whose samples are all visible reads them for its
// colorimetry where they were laid, not from a copy; a write to either array
// afterwards leaves the other as it was, and the specimen then computes as
// one that never shared them.
TEST(SampleArray, VisibleSamplesShareTheLaidSamplesUntilEitherIsWritten)
{
    FillTables();
    const auto storage = SpecimenStorage::Make(0);
    const auto laidPatch = [&](double shift, int64_t start) {
        std::shared_ptr<Specimen> s = storage->MakeSpecimen();
        const auto made = Patch(1);
        std::vector<double> values(made->DataOriginal.values().begin(), made->DataOriginal.values().end());
        for (double& v : values)
            v += shift;
        *s = *made;
        s->DataStart = start;
        s->DataEnd = start + 350;
        storage->Lay(s->DataOriginal, values);
        storage->LayVisibleSamples(*s);
        return s;
    };

    const auto shared = laidPatch(0.0, 380);
    EXPECT_EQ(shared->DataVOriginal.values().data(), shared->DataOriginal.values().data());
    Compute(*shared);
    const auto alone = Patch(1);
    Compute(*alone);
    EXPECT_EQ(shared->Derived().Lstar, alone->Derived().Lstar);
    EXPECT_EQ(shared->MaxVal1nm, alone->MaxVal1nm);

    // Written after the read: the raw samples copy themselves, the visible
    // part keeps what the colorimetry took until it is taken again.
    const double before = shared->DataVOriginal[3];
    shared->DataOriginal[3] = 0.05;
    EXPECT_NE(shared->DataVOriginal.values().data(), shared->DataOriginal.values().data());
    EXPECT_EQ(shared->DataVOriginal[3], before);
    shared->Data1nmAvailable = false;
    Compute(*shared);
    alone->DataOriginal[3] = 0.05;
    alone->Data1nmAvailable = false;
    Compute(*alone);
    EXPECT_EQ(shared->DataVOriginal[3], 0.05);
    EXPECT_EQ(shared->Derived().Lstar, alone->Derived().Lstar);
    EXPECT_EQ(shared->Data1nm, alone->Data1nm);

    // And the other way round.
    const auto other = laidPatch(0.0, 380);
    const double raw = other->DataOriginal[4];
    other->DataVOriginal[4] = 0.9;
    EXPECT_EQ(other->DataOriginal[4], raw);

    // Samples outside the grid: the visible part is a copy of its own.
    const auto wider = laidPatch(0.0, 360);
    EXPECT_EQ(wider->DataVOriginal.held(), 34u);
    EXPECT_EQ(wider->DataVOriginal[0], wider->DataOriginal[2]);
    EXPECT_NE(wider->DataVOriginal.values().data(), wider->DataOriginal.values().subspan(2, 1).data());
}

// Samples compare as the doubles they widen to, wherever and however they lie.
TEST(SampleArray, SamplesCompareAsTheDoublesTheyWidenTo)
{
    const float singles[] = {0.25f, 0.5f, 0.75f};
    const float copy[] = {0.25f, 0.5f, 0.75f};
    const float other[] = {0.25f, 0.5f, 0.5f};
    const double doubles[] = {0.25, 0.5, 0.75};
    // A signalling NaN widens quieted, to the same bits as the quiet one.
    const float signalling = std::bit_cast<float>(0x7FA00000u);
    const float quiet = std::bit_cast<float>(0x7FE00000u);
    ASSERT_EQ(std::bit_cast<uint64_t>(static_cast<double>(signalling)), std::bit_cast<uint64_t>(static_cast<double>(quiet)));
    const float nans[] = {0.25f, signalling};
    const float quieted[] = {0.25f, quiet};
    const struct {
        const char* what;
        SampleSpan a, b;
        bool same;
    } cases[] = {
        {"the same singles", std::span<const float>(singles), std::span<const float>(singles), true},
        {"equal singles apart", std::span<const float>(singles), std::span<const float>(copy), true},
        {"singles that differ", std::span<const float>(singles), std::span<const float>(other), false},
        {"NaNs that widen alike", std::span<const float>(nans), std::span<const float>(quieted), true},
        {"singles and their doubles", std::span<const float>(singles), std::span<const double>(doubles), true},
        {"a shorter run", std::span<const float>(singles).first(2), std::span<const float>(copy), false},
        {"none", SampleSpan(), SampleSpan(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SameBits(c.a, c.b), c.same);
        EXPECT_EQ(SameBits(c.b, c.a), c.same);
    }
}

#if defined(__linux__) && !defined(VANTOREL_ASAN)
std::size_t ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// What 10,000 computed patches cost in resident memory, everything they touch
// counted (their records, texts, samples and grids made from them). Before
// the arrays held only what was written, this was about 28 KiB a patch, and
// 5.4 KiB while each held its grid of 401 values.
TEST(SampleArray, TenThousandComputedPatchesTakeUnderThreeAndAHalfKiBEach)
{
    FillTables();
    constexpr int kPatches = 10000;
    std::vector<std::shared_ptr<Specimen>> patches;
    patches.reserve(kPatches);
    const std::size_t before = ResidentBytes();
    for (int i = 0; i < kPatches; ++i) {
        patches.push_back(Patch(i));
        Compute(*patches.back());
    }
    const std::size_t after = ResidentBytes();
    ASSERT_GT(after, before);
    const double perPatch = static_cast<double>(after - before) / kPatches;
    RecordProperty("BytesPerPatch", static_cast<int>(perPatch));
    EXPECT_LT(perPatch, 3.5 * 1024.0);
}
#endif

} // namespace
