#include "common/ThreadPool.h"
#include "specimen/GridPieces.h"
#include "specimen/Specimen.h"
#include "support/SharedPoolHeld.h"
#include "support/TenNmReflectance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reflectances 380..780 nm at 10 nm, each its own, made into grids when read.
std::vector<std::shared_ptr<Specimen>> Patches(int count)
{
    std::vector<std::shared_ptr<Specimen>> v;
    for (int i = 0; i < count; ++i) {
        auto s = TenNmReflectance([i](double k) { return 0.5 + 0.2 * std::sin(0.29 * k + 0.7 * i); });
        s->Init1nmData();
        v.push_back(std::move(s));
    }
    return v;
}


} // namespace

TEST(GridPieces, EachGridComesInOrderWithThePoolFreeOrHeldBusy)
{
    // Past two pieces and a part of a third; a null grid reads as zeros.
    const auto patches = Patches(static_cast<int>(2 * GridPieces::kPiece + 45));
    std::vector<std::vector<double>> expected;
    for (const auto& s : patches) {
        const Spectrum1nm::Values x = s->Data1nm.Read();
        expected.emplace_back(x.begin(), x.end());
    }
    const auto gridOf = [&](std::size_t k) { return k == 300 ? nullptr : &patches[k]->Data1nm; };
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "pool held busy" : "pool free");
        std::unique_ptr<SharedPoolHeld> held;
        if (busy)
            held = std::make_unique<SharedPoolHeld>();
        std::size_t next = 0;
        GridPieces::ForEach(patches.size(), gridOf, [&](std::size_t k, GridPieces::Values v) {
            ASSERT_EQ(k, next++);
            for (std::size_t i = 0; i < v.size(); ++i)
                ASSERT_EQ(v[i], k == 300 ? 0.0 : expected[k][i]) << "grid " << k << ", index " << i;
        });
        EXPECT_EQ(next, patches.size());
    }
}

TEST(GridPieces, AReaderLeftByAnExceptionEndsWhatItMadeAhead)
{
    // The caller leaves in the middle of a piece while the next is made
    // ahead: that making ends before its room goes.
    const auto patches = Patches(static_cast<int>(3 * GridPieces::kPiece));
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "pool held busy" : "pool free");
        std::unique_ptr<SharedPoolHeld> held;
        if (busy)
            held = std::make_unique<SharedPoolHeld>();
        EXPECT_THROW(GridPieces::ForEach(
                         patches.size(), [&](std::size_t k) { return &patches[k]->Data1nm; },
                         [](std::size_t k, GridPieces::Values) {
                             if (k == GridPieces::kPiece + 10)
                                 throw std::runtime_error("stopped");
                         }),
                     std::runtime_error);
    }
}

