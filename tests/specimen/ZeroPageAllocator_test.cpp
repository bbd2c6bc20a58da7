#include "specimen/Specimen.h"
#include "specimen/ZeroPageAllocator.h"
#include "common/Sanitizers.h"

#include <gtest/gtest.h>

#if defined(VANTOREL_ASAN)
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

using Raw = std::vector<double, ZeroPageAllocator<double>>;

bool AllPositiveZero(const Raw& v, std::size_t from = 0)
{
    return std::all_of(v.begin() + static_cast<std::ptrdiff_t>(from), v.end(),
                       [](double x) { return x == 0.0 && !std::signbit(x); });
}

// Both the small-block and the own-pages path read as zero from the start.
TEST(ZeroPageAllocator, NewArraysReadAsZero)
{
    for (std::size_t n : {std::size_t{1}, std::size_t{401}, Specimen::kRawSize, std::size_t{100000}}) {
        Raw v(n);
        EXPECT_EQ(v.size(), n);
        EXPECT_TRUE(AllPositiveZero(v)) << n;
        v.back() = 1.5;
        EXPECT_EQ(v.back(), 1.5);
    }
}

// Blocks freed in any order and handed out again read as zero, however
// many were freed together.
TEST(ZeroPageAllocator, FreedBlocksAreZeroWhenHandedOutAgain)
{
    for (std::size_t count : {std::size_t{3}, std::size_t{700}}) {
        std::vector<Raw> arrays;
        for (std::size_t i = 0; i < count; ++i) {
            arrays.emplace_back(Specimen::kRawSize);
            std::fill(arrays.back().begin(), arrays.back().end(), 3.0);
        }
        // Every other one first, then the rest: runs of neighbours and gaps.
        for (std::size_t i = 0; i < count; i += 2)
            arrays[i] = Raw();
        arrays.clear();
        for (std::size_t i = 0; i < count; ++i) {
            arrays.emplace_back(Specimen::kRawSize);
            ASSERT_TRUE(AllPositiveZero(arrays.back())) << count << " " << i;
        }
    }
}

// Slots vacated and taken again within the same buffer are zero again, as
// they would be with std::allocator, however the vector vacated them.
TEST(ZeroPageAllocator, ReusedSlotsAreZeroAfterEveryWayOfShrinking)
{
    const std::vector<std::pair<std::string, std::function<void(Raw&)>>> shrinks = {
        {"resize", [](Raw& v) { v.resize(10); }},
        {"clear", [](Raw& v) { v.clear(); }},
        {"pop_back", [](Raw& v) { v.pop_back(); }},
        {"erase", [](Raw& v) { v.erase(v.begin() + 5, v.end()); }},
        {"copy-assign smaller", [](Raw& v) {
             const Raw smaller(3, 2.0);
             v = smaller;
         }},
    };
    for (const auto& [name, shrink] : shrinks) {
        Raw v(Specimen::kRawSize);
        std::fill(v.begin(), v.end(), 7.0);
        const double* buffer = v.data();
        shrink(v);
        const std::size_t kept = v.size();
        v.resize(Specimen::kRawSize);
        ASSERT_EQ(v.data(), buffer) << name;  // the slots really were reused
        EXPECT_TRUE(AllPositiveZero(v, kept)) << name;
        v.pop_back();
        v.emplace_back();
        EXPECT_EQ(v.back(), 0.0) << name;
    }
}

// Elements built outside the buffer (the vector's temporaries for insert and
// emplace in the middle) are always constructed.
TEST(ZeroPageAllocator, ConstructionOutsideTheBufferAlwaysWrites)
{
    ZeroPageAllocator<double> a;
    double* p = a.allocate(Specimen::kRawSize);
    double outside = 7.0;
    a.construct(&outside);
    EXPECT_EQ(outside, 0.0);
    outside = 7.0;
    a.construct(&outside, 0.0);
    EXPECT_EQ(outside, 0.0);
    a.deallocate(p, Specimen::kRawSize);

    Raw v(4, 5.0);
    v.reserve(100);
    v.emplace(v.begin() + 1);
    v.insert(v.begin(), 0.0);
    EXPECT_EQ(v, (Raw{0.0, 5.0, 0.0, 5.0, 5.0, 5.0}));
}

// Copies, moves and swaps keep every value, including a negative zero.
TEST(ZeroPageAllocator, CopiesMovesAndSwapsKeepValues)
{
    Raw a(Specimen::kRawSize);
    a[0] = 1.0;
    a[1] = -0.0;
    a[3000] = 3.0;
    Raw b(a);
    EXPECT_EQ(b, a);
    EXPECT_TRUE(std::signbit(b[1]));
    EXPECT_TRUE(AllPositiveZero(Raw(b.begin() + 2, b.end() - 1)));

    Raw c(Specimen::kRawSize);
    c[5] = 9.0;
    c = b;
    EXPECT_EQ(c, a);

    Raw d(std::move(c));
    EXPECT_EQ(d, a);
    Raw e(10, 4.0);
    e = std::move(d);
    EXPECT_EQ(e, a);
    e.resize(20);
    e.resize(Specimen::kRawSize);
    EXPECT_TRUE(AllPositiveZero(e, 20));

    Raw f(2, 8.0);
    std::swap(f, b);
    EXPECT_EQ(f, a);
    EXPECT_EQ(b, (Raw{8.0, 8.0}));
}

TEST(ZeroPageAllocator, SpecimenCopiesAreIndependent)
{
    Specimen s;
    s.NumData = 3;
    s.DataOriginal[0] = 0.25;
    s.DataStdDev[2999] = 0.5;
    Specimen t(s);
    t.DataOriginal[0] = 0.75;
    EXPECT_EQ(s.DataOriginal[0], 0.25);
    EXPECT_EQ(t.DataStdDev[2999], 0.5);
    EXPECT_EQ(t.DataMax.size(), Specimen::kRawSize);

    Specimen u;
    u.DataMin[7] = 1.0;
    u = s;
    EXPECT_EQ(u.DataMin[7], 0.0);
    EXPECT_EQ(u.DataOriginal[0], 0.25);
}

#if defined(VANTOREL_ASAN)
// Under AddressSanitizer the sample arrays are ordinary heap blocks, so the
// byte after each one is poisoned and an overrun is reported.
TEST(ZeroPageAllocator, UnderAddressSanitizerOverrunsAreCaught)
{
    Specimen s;
    for (const Specimen::RawArray* v : {&s.DataOriginal, &s.DataMin, &s.DataMax, &s.DataStdDev})
        EXPECT_TRUE(__asan_address_is_poisoned(v->data() + v->size()));
}
#endif

#if defined(__linux__) && !defined(VANTOREL_ASAN)
// The point of the allocator (under AddressSanitizer blocks come from calloc): a specimen's unused sample pages take no memory.
TEST(ZeroPageAllocator, UnwrittenSamplePagesAreNotResident)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto residentPages = [page](const Specimen::RawArray& v) {
        const auto begin = reinterpret_cast<std::uintptr_t>(v.data()) / page * page;
        const auto end = reinterpret_cast<std::uintptr_t>(v.data() + v.size());
        std::vector<unsigned char> in((end - begin + page - 1) / page);
        if (mincore(reinterpret_cast<void*>(begin), end - begin, in.data()) != 0)
            return std::size_t{0};
        return static_cast<std::size_t>(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
    };
    Specimen s;
    for (std::size_t k = 0; k < 36; ++k)
        s.DataOriginal[k] = 0.5;
    EXPECT_LE(residentPages(s.DataOriginal), 1u);
    EXPECT_EQ(residentPages(s.DataMax), 0u);
    // Reading the source maps its unwritten pages to the system's shared zero
    // page, which costs nothing; the copy itself writes none of its zeros.
    const Specimen copy(s);
    EXPECT_LE(residentPages(copy.DataOriginal), 1u);
    EXPECT_EQ(residentPages(copy.DataStdDev), 0u);
}
#endif

} // namespace
