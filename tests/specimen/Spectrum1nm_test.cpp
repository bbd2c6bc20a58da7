// A specimen's 1 nm grid made from its samples when it is read: the same
// values by every way of reading, kept as written, and no memory of its own
// where the specimen can make it.
#include "collection/CollectionDocument.h"
#include "colour/ColorModule.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenStorage.h"
#include "support/ReadBack.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Grid = std::array<double, Specimen::kGridSize>;

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

struct Raw {
    const char* name;
    int64_t start, end, step;
    double base;  // values base + 0.3 sin(...), some below 0 where base is low
};

std::shared_ptr<Specimen> Make(const Raw& r)
{
    auto s = std::make_shared<Specimen>();
    s->Type = SpectrumType::Reflective;
    s->DataStart = r.start;
    s->DataEnd = r.end;
    s->DataInc = r.step;
    s->NumData = (r.end - r.start) / r.step + 1;
    for (int64_t k = 0; k < s->NumData; ++k)
        s->DataOriginal[static_cast<std::size_t>(k)] = r.base + 0.3 * std::sin(0.37 * static_cast<double>(k));
    return s;
}

// The grid the resampling gives into a grid of zeros, where Init1nmData
// wrote a new specimen's grid before.
Grid Expected(const Specimen& s)
{
    Grid g{};
    const int64_t first = std::max<int64_t>(0, (380 - s.DataStart + s.DataInc - 1) / s.DataInc);
    const int64_t last = std::min<int64_t>(s.NumData - 1, (std::min<int64_t>(s.DataEnd, 780) - s.DataStart) / s.DataInc);
    std::vector<double> visible;
    for (int64_t k = first; k <= last; ++k)
        visible.push_back(std::as_const(s.DataOriginal)[static_cast<std::size_t>(k)]);
    const int64_t start = s.DataStart + first * s.DataInc, end = s.DataStart + last * s.DataInc;
    if (s.DataInc == 1) {
        std::copy(visible.begin(), visible.end(), g.begin() + (start - 380));
        return g;
    }
    bool clipped = false;
    if (!ColorModule::ResampleTo1nm(visible, start, end, s.DataInc, static_cast<int64_t>(visible.size()), g, true,
                                    clipped))
        ColorModule::LinearTo1nm(visible, start, s.DataInc, static_cast<int64_t>(visible.size()), g);
    return g;
}

const Raw kRaws[] = {
    {"380..730 at 10 nm", 380, 730, 10, 0.5},
    {"360..750 at 10 nm", 360, 750, 10, 0.5},
    {"380..780 at 5 nm, some below 0", 380, 780, 5, 0.1},
    {"400..700 at 4 nm", 400, 700, 4, 0.6},
    {"381..779 at 3 nm", 381, 779, 3, 0.6},
    {"380..780 at 2 nm", 380, 780, 2, 0.6},
    {"four samples at 10 nm", 500, 530, 10, 0.6},
    {"400..700 at 1 nm", 400, 700, 1, 0.6},
    {"380..780 at 1 nm", 380, 780, 1, 0.6},
    {"below the grid", 300, 370, 10, 0.6},
};

// Element by element (one grid and several side by side, more than the
// thread keeps), all at once, through iterators and in a copy: each read
// gives the values the resampling gives, to the bit, and reading holds no
// grid.
TEST(Spectrum1nm, EveryWayOfReadingAGridMadeFromSamplesGivesItsValues)
{
    std::vector<std::shared_ptr<Specimen>> specimens;
    std::vector<Grid> expected;
    for (const Raw& r : kRaws) {
        specimens.push_back(Make(r));
        specimens.back()->Init1nmData();
        expected.push_back(Expected(*specimens.back()));
    }
    for (std::size_t i = 0; i < specimens.size(); ++i) {
        SCOPED_TRACE(kRaws[i].name);
        const Specimen& s = *specimens[i];
        EXPECT_TRUE(s.Data1nm.IsMade());
        const Spectrum1nm::Values all = s.Data1nm.Read();
        const Specimen copy = s;
        for (std::size_t k = 0; k < Specimen::kGridSize; ++k) {
            ASSERT_TRUE(SameBits(s.Data1nm[k], expected[i][k])) << k;
            ASSERT_TRUE(SameBits(all[k], expected[i][k])) << k;
            ASSERT_TRUE(SameBits(s.Data1nm.begin()[static_cast<std::ptrdiff_t>(k)], expected[i][k])) << k;
            ASSERT_TRUE(SameBits(copy.Data1nm[k], expected[i][k])) << k;
        }
        EXPECT_TRUE(SameBits(s.MaxVal1nm, *std::max_element(expected[i].begin(), expected[i].end())));
    }
    // Every grid's element k before any grid's element k + 1.
    for (std::size_t k = 0; k < Specimen::kGridSize; ++k)
        for (std::size_t i = 0; i < specimens.size(); ++i)
            ASSERT_TRUE(SameBits(std::as_const(*specimens[i]).Data1nm[k], expected[i][k])) << i << " " << k;
    // On other threads, each with its own.
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (std::size_t i = 0; i < specimens.size(); ++i)
                    for (std::size_t k = static_cast<std::size_t>(t); k < Specimen::kGridSize; k += 7)
                        wrong[static_cast<std::size_t>(t)] += !SameBits(std::as_const(*specimens[i]).Data1nm[k], expected[i][k]);
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
    for (const auto& s : specimens)
        EXPECT_TRUE(s->Data1nm.IsMade());
}

// A grid is kept as written: a write of one element keeps every other value;
// a grid the calculator writes whole is what the colorimetry reads; a step
// the resampling does not take, or one of 1 nm over a grid written before,
// leaves what lies outside the samples as it was.
TEST(Spectrum1nm, AGridIsKeptAsWritten)
{
    FillTables();
    const auto s = Make(kRaws[0]);
    s->Init1nmData();
    const Grid before = Expected(*s);
    s->Data1nm[100] = 5.0;
    s->Data1nm[101] += 1.0;
    EXPECT_FALSE(s->Data1nm.IsMade());
    for (std::size_t k = 0; k < Specimen::kGridSize; ++k) {
        if (k != 100 && k != 101) {
            ASSERT_TRUE(SameBits(s->Data1nm[k], before[k])) << k;
        }
    }
    EXPECT_EQ(s->Data1nm[100], 5.0);
    EXPECT_TRUE(SameBits(s->Data1nm[101], before[101] + 1.0));

    // Written whole, as the spectral calculator writes it.
    Specimen written;
    written.Type = SpectrumType::Reflective;
    written.DataStart = 380;
    written.DataEnd = 780;
    written.DataInc = 10;
    written.NumData = 41;
    for (std::size_t k = 0; k < 41; ++k)
        written.DataOriginal[k] = 0.25;
    std::fill(written.Data1nm.begin(), written.Data1nm.end(), 1.0);
    written.Data1nmAvailable = true;
    written.ComputeColorimetry(0, std::vector<double>(ColorModule::gcillum.row(4), ColorModule::gcillum.row(4) + 401),
                               false, nullptr, false, nullptr, 200, 0.69, 1, 1, IdentityMatrix(), 1, 0);
    EXPECT_NEAR(written.Lstar, 100.0, 1e-9);  // the grid of ones, not the samples of 0.25
    EXPECT_NEAR(written.Yt, 100.0, 1e-9);

    // 400..700 nm at 1 nm over the grid of ones: 380..399 and 701..780 stay 1.
    written.DataStart = 400;
    written.DataEnd = 700;
    written.DataInc = 1;
    written.NumData = 301;
    written.Init1nmData();
    EXPECT_EQ(written.Data1nm[0], 1.0);
    EXPECT_EQ(written.Data1nm[400], 1.0);
    EXPECT_EQ(written.Data1nm[20], 0.25);
    // A step of 7 nm: nothing changes, the peak is taken again.
    const auto made = Make(kRaws[0]);
    made->Init1nmData();
    made->DataInc = 7;
    made->DataOriginal[0] = 9.0;
    made->Init1nmData();
    EXPECT_TRUE(SameBits(made->Data1nm[0], before[0]));
    EXPECT_TRUE(SameBits(made->MaxVal1nm, *std::max_element(before.begin(), before.end())));
}

// A document's specimen shares its visible samples with its grid: the grid
// takes no memory of its own, a copy takes its samples along (and outlives
// the document), and samples that change without Init1nmData, the raw ones
// or the visible ones written where they lie, leave the grid as it was
// until Init1nmData makes it again.
TEST(Spectrum1nm, ADocumentsSpecimenHoldsNoGridAndKeepsItUntilItIsMadeAgain)
{
    FillTables();
    std::vector<std::shared_ptr<Specimen>> made;
    for (int i = 0; i < 12; ++i)
        made.push_back(Make(kRaws[static_cast<std::size_t>(i % 6)]));
    made.back()->Type = SpectrumType::Light;
    const CollectionConditions c = PlainReadConditions();
    std::vector<Specimen> copies;
    std::vector<Grid> grids;
    {
        CollectionDocument doc;
        std::string error;
        ASSERT_TRUE(ReadBack(made, c, doc, error)) << error;
        for (const auto& s : doc.Specimens) {
            EXPECT_TRUE(s->Data1nm.IsMade());
            EXPECT_EQ(s->Data1nm.HeapBytes(), 0u);
            EXPECT_EQ(s->Data1nm.MadeFrom().data(), s->DataVOriginal.values().data());
            copies.push_back(*s);
            EXPECT_EQ(copies.back().Data1nm.HeapBytes(), s->Data1nm.MadeFrom().size() * sizeof(double));
            const Spectrum1nm::Values v = s->Data1nm.Read();
            grids.push_back({});
            std::copy(v.begin(), v.end(), grids.back().begin());
        }
        Specimen& s = *doc.Specimens[6];  // 380..730 nm at 10 nm
        const double L = s.Lstar;
        s.DataOriginal[3] = 0.99;
        s.DataVOriginal[3] = 0.98;
        EXPECT_EQ(std::as_const(s.DataVOriginal)[3], 0.98);
        for (std::size_t k = 0; k < Specimen::kGridSize; ++k)
            ASSERT_TRUE(SameBits(s.Data1nm[k], grids[6][k])) << k;
        s.ComputeColorimetry(c);
        EXPECT_TRUE(SameBits(s.Lstar, L));
        s.Init1nmData();
        EXPECT_FALSE(SameBits(s.Data1nm[30], grids[6][30]));  // 410 nm, sample 3 at 410 nm
        EXPECT_EQ(s.Data1nm[30], 0.99);
    }
    EXPECT_EQ(SpecimenStorage::Alive(), 0);
    for (std::size_t i = 0; i < copies.size(); ++i)
        for (std::size_t k = 0; k < Specimen::kGridSize; ++k)
            ASSERT_TRUE(SameBits(copies[i].Data1nm[k], grids[i][k])) << i << " " << k;
    // A specimen copy (the Data Editor's, a graph set's) holds the values it was given.
    Specimen edited;
    SpecModule::CopySpecimen(copies[0], edited);
    for (std::size_t k = 0; k < Specimen::kGridSize; ++k)
        ASSERT_TRUE(SameBits(edited.Data1nm[k], grids[0][k])) << k;
}

} // namespace
