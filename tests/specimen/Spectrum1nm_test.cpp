// A specimen's 1 nm grid made from its samples when it is read: the same
// values by every way of reading, kept as written, and no memory of its own
// where the specimen can make it.
#include "collection/CollectionDocument.h"
#include "colour/ColorModule.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenStorage.h"
#include "specimen/TMSpectrum.h"
#include "support/ReadBack.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Grid1nm = std::array<double, Specimen::kGridSize>;

bool SameBits1nm(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

struct Raw1nm {
    const char* name;
    int64_t start, end, step;
    double base;  // values base + 0.3 sin(...), some below 0 where base is low
};

std::shared_ptr<Specimen> MakeSpectrum1nm(const Raw1nm& r)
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

// The grid a specimen's samples give, worked out here apart from the
// resampling: Sprague's fifth-degree polynomial through the six samples
// around each interval, two samples extrapolated beyond each end (CIE
// 167:2005), straight lines between fewer than six samples, and a step of
// 1 copied; values below 0 raised to 0 but for the last sample's.
Grid1nm Expected(const Specimen& s)
{
    Grid1nm g{};
    const int64_t step = s.DataInc;
    const int64_t first = std::max<int64_t>(0, (380 - s.DataStart + step - 1) / step);
    const int64_t last = std::min<int64_t>(s.NumData - 1, (std::min<int64_t>(s.DataEnd, 780) - s.DataStart) / step);
    std::vector<double> v;
    for (int64_t k = first; k <= last; ++k)
        v.push_back(std::as_const(s.DataOriginal)[static_cast<std::size_t>(k)]);
    const auto n = static_cast<int64_t>(v.size());
    if (n == 0)
        return g;
    const int64_t start = s.DataStart + first * step;
    const auto at = [&](int64_t nm) -> double& { return g[static_cast<std::size_t>(nm - 380)]; };
    if (step == 1) {
        for (int64_t j = 0; j < n; ++j)
            at(start + j) = v[static_cast<std::size_t>(j)];
        return g;
    }
    const auto raised = [](double x) { return x < 0 ? 0.0 : x; };
    if (n < 6) {
        for (int64_t j = 0; j + 1 < n; ++j)
            for (int64_t t = 0; t < step; ++t) {
                const double f = static_cast<double>(t) / static_cast<double>(step);
                at(start + j * step + t) = raised(v[j] + f * (v[j + 1] - v[j]));
            }
        at(start + (n - 1) * step) = v.back();
        return g;
    }
    // p[i + 2] is sample i; two extrapolated on each side.
    std::vector<double> p(static_cast<std::size_t>(n + 4));
    std::copy(v.begin(), v.end(), p.begin() + 2);
    const double* a = v.data();
    const double* e = v.data() + n - 6;
    p[0] = (884 * a[0] - 1960 * a[1] + 3033 * a[2] - 2648 * a[3] + 1080 * a[4] - 180 * a[5]) / 209;
    p[1] = (508 * a[0] - 540 * a[1] + 488 * a[2] - 367 * a[3] + 144 * a[4] - 24 * a[5]) / 209;
    p[n + 2] = (-24 * e[0] + 144 * e[1] - 367 * e[2] + 488 * e[3] - 540 * e[4] + 508 * e[5]) / 209;
    p[n + 3] = (-180 * e[0] + 1080 * e[1] - 2648 * e[2] + 3033 * e[3] - 1960 * e[4] + 884 * e[5]) / 209;
    for (int64_t j = 0; j + 1 < n; ++j) {
        const double* q = p.data() + j + 2;  // q[0] is sample j
        const double c0 = q[0];
        const double c1 = (2 * q[-2] - 16 * q[-1] + 16 * q[1] - 2 * q[2]) / 24;
        const double c2 = (-q[-2] + 16 * q[-1] - 30 * q[0] + 16 * q[1] - q[2]) / 24;
        const double c3 = (-9 * q[-2] + 39 * q[-1] - 70 * q[0] + 66 * q[1] - 33 * q[2] + 7 * q[3]) / 24;
        const double c4 = (13 * q[-2] - 64 * q[-1] + 126 * q[0] - 124 * q[1] + 61 * q[2] - 12 * q[3]) / 24;
        const double c5 = (-5 * q[-2] + 25 * q[-1] - 50 * q[0] + 50 * q[1] - 25 * q[2] + 5 * q[3]) / 24;
        for (int64_t t = 0; t < step; ++t) {
            const double f = static_cast<double>(t) / static_cast<double>(step);
            at(start + j * step + t) = raised(c0 + f * (c1 + f * (c2 + f * (c3 + f * (c4 + f * c5)))));
        }
    }
    at(start + (n - 1) * step) = v.back();
    return g;
}

Grid1nm Values(const Specimen& s)
{
    Grid1nm g;
    const Spectrum1nm::Values v = s.Data1nm.Read();
    std::copy(v.begin(), v.end(), g.begin());
    return g;
}

const Raw1nm kRaws[] = {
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

// Read whole, indexed and iterated, in a copy, one grid after another and
// all side by side (more than the thread keeps), on other threads too: the
// values of the resampling, each way the same bits, and reading holds no grid.
TEST(Spectrum1nm, EveryWayOfReadingAGridMadeFromSamplesGivesItsValues)
{
    std::vector<std::shared_ptr<Specimen>> specimens;
    std::vector<Grid1nm> expected;
    for (const Raw1nm& r : kRaws) {
        specimens.push_back(MakeSpectrum1nm(r));
        specimens.back()->Init1nmData();
        expected.push_back(Expected(*specimens.back()));
    }
    std::vector<Grid1nm> first;
    for (std::size_t i = 0; i < specimens.size(); ++i) {
        SCOPED_TRACE(kRaws[i].name);
        const Specimen& s = *specimens[i];
        EXPECT_TRUE(s.Data1nm.IsMade());
        const Spectrum1nm::Values all = s.Data1nm.Read();
        const Specimen copy = s;
        const Spectrum1nm::Values copied = copy.Data1nm.Read();
        first.push_back({});
        std::copy(all.begin(), all.end(), first.back().begin());
        for (std::size_t k = 0; k < Specimen::kGridSize; ++k) {
            ASSERT_NEAR(all[k], expected[i][k], 1e-12) << k;
            ASSERT_TRUE(SameBits1nm(all.data()[k], all[k])) << k;
            ASSERT_TRUE(SameBits1nm(copied[k], all[k])) << k;
        }
        EXPECT_TRUE(SameBits1nm(s.MaxVal1nm, *std::max_element(all.begin(), all.end())));
    }
    std::vector<std::unique_ptr<Spectrum1nm::Values>> together;
    for (const auto& s : specimens)
        together.push_back(std::make_unique<Spectrum1nm::Values>(s->Data1nm));
    for (std::size_t k = 0; k < Specimen::kGridSize; ++k)
        for (std::size_t i = 0; i < specimens.size(); ++i)
            ASSERT_TRUE(SameBits1nm((*together[i])[k], first[i][k])) << i << " " << k;
    // On other threads, each with its own.
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (std::size_t i = 0; i < specimens.size(); ++i) {
                    std::size_t k = 0;
                    for (const double v : std::as_const(*specimens[i]).Data1nm.Read())
                        wrong[static_cast<std::size_t>(t)] += !SameBits1nm(v, first[i][k++]);
                }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
    for (const auto& s : specimens)
        EXPECT_TRUE(s->Data1nm.IsMade());
}

// The RMSE of two specimens, whichever of them makes its grid (summed as it
// is made where the intervals follow on, else made whole) and whichever this
// thread has at hand: the bits of the RMSE of the two grids' values, each
// grid made at most once a call.
TEST(Spectrum1nm, TheRmseOfTwoSpecimensIsThatOfTheirGridsValues)
{
    std::vector<std::shared_ptr<Specimen>> specimens;
    for (const Raw1nm& r : kRaws) {
        specimens.push_back(MakeSpectrum1nm(r));
        specimens.back()->Init1nmData();
    }
    auto withNaN = MakeSpectrum1nm(kRaws[0]);
    withNaN->DataOriginal[7] = std::nan("");
    withNaN->Init1nmData();
    auto negativeNaN = MakeSpectrum1nm(kRaws[2]);
    negativeNaN->DataOriginal[30] = -std::nan("");
    negativeNaN->Init1nmData();
    auto held = MakeSpectrum1nm(kRaws[0]);
    held->Init1nmData();
    held->Data1nm[100] = 0.75;
    specimens.push_back(withNaN);
    specimens.push_back(negativeNaN);
    specimens.push_back(held);
    specimens.push_back(std::make_shared<Specimen>());  // all zeros
    std::vector<Grid1nm> values;
    for (const auto& s : specimens)
        values.push_back(Values(*s));
    for (std::size_t i = 0; i < specimens.size(); ++i)
        for (std::size_t j = 0; j < specimens.size(); ++j) {
            SCOPED_TRACE(testing::Message() << i << " against " << j);
            const double expected = ColorModule::RMSE(values[i], values[j]);
            const uint64_t made = specimens[i]->Data1nm.IsMade() + specimens[j]->Data1nm.IsMade();
            for (int round = 0; round < 2; ++round) {  // the second finds the first kept
                const uint64_t before = MadeGrids::MadeCount();
                const double got = ColorModule::RMSE(*specimens[i], *specimens[j]);
                // Arithmetic does not promise a NaN's sign, and the compiler
                // may order an addition's operands either way.
                if (std::isnan(expected))
                    EXPECT_TRUE(std::isnan(got)) << got;
                else
                    EXPECT_TRUE(SameBits1nm(got, expected)) << got << " " << expected;
                EXPECT_LE(MadeGrids::MadeCount() - before, made);
            }
        }
}

// A grid is read whole or not at all, and what a read gives lives as long as
// the Values it is in: no element read, no std::span or pointer of a
// temporary Values.
template <class G>
concept ReadsAnElement = requires(const G& g) { g[0]; };
template <class G>
concept ReadsAt = requires(const G& g) { g.at(0); };
template <class G>
concept Iterates = requires(const G& g) { g.begin(); };
template <class V>
concept TemporaryGivesPointer = requires { std::declval<V>().data(); };
template <class V>
concept TemporaryIterates = requires { std::declval<V>().begin(); };

TEST(Spectrum1nm, AGridIsReadWholeAndItsValuesCannotOutliveTheRead)
{
    static_assert(!ReadsAnElement<Spectrum1nm> && !ReadsAt<Spectrum1nm> && !Iterates<Spectrum1nm>);
    static_assert(!ReadsAnElement<TMSpectrum> && !Iterates<TMSpectrum>);
    static_assert(!std::is_convertible_v<Spectrum1nm::Element, double>);
    static_assert(!std::is_convertible_v<TMSpectrum::Element, double>);
    static_assert(!std::is_convertible_v<Spectrum1nm::Values, std::span<const double>>);
    static_assert(!std::is_constructible_v<std::span<const double>, Spectrum1nm::Values>);
    static_assert(!TemporaryGivesPointer<Spectrum1nm::Values> && !TemporaryIterates<Spectrum1nm::Values>);
    static_assert(std::is_convertible_v<const Spectrum1nm::Values&, std::span<const double>>);
    static_assert(ReadsAnElement<Spectrum1nm::Values>);
    SUCCEED();
}

// A grid is kept as written: a write of one element keeps every other value;
// a grid the calculator writes whole is what the colorimetry reads; a step
// the resampling does not take, or one of 1 nm over a grid written before,
// leaves what lies outside the samples as it was.
TEST(Spectrum1nm, AGridIsKeptAsWritten)
{
    FillTables();
    const auto s = MakeSpectrum1nm(kRaws[0]);
    s->Init1nmData();
    const Grid1nm before = Values(*s);
    s->Data1nm[100] = 5.0;
    s->Data1nm[101] += 1.0;
    EXPECT_FALSE(s->Data1nm.IsMade());
    const Grid1nm after = Values(*s);
    for (std::size_t k = 0; k < Specimen::kGridSize; ++k) {
        if (k != 100 && k != 101) {
            ASSERT_TRUE(SameBits1nm(after[k], before[k])) << k;
        }
    }
    EXPECT_EQ(after[100], 5.0);
    EXPECT_TRUE(SameBits1nm(after[101], before[101] + 1.0));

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
    EXPECT_NEAR(written.Derived().Lstar, 100.0, 1e-9);  // the grid of ones, not the samples of 0.25
    EXPECT_NEAR(written.Yt, 100.0, 1e-9);

    // 400..700 nm at 1 nm over the grid of ones: 380..399 and 701..780 stay 1.
    written.DataStart = 400;
    written.DataEnd = 700;
    written.DataInc = 1;
    written.NumData = 301;
    written.Init1nmData();
    EXPECT_EQ(written.Data1nm.Read()[0], 1.0);
    EXPECT_EQ(written.Data1nm.Read()[400], 1.0);
    EXPECT_EQ(written.Data1nm.Read()[20], 0.25);
    // A step of 7 nm: nothing changes, the peak is taken again.
    const auto made = MakeSpectrum1nm(kRaws[0]);
    made->Init1nmData();
    made->DataInc = 7;
    made->DataOriginal[0] = 9.0;
    made->Init1nmData();
    EXPECT_TRUE(SameBits1nm(made->Data1nm.Read()[0], before[0]));
    EXPECT_TRUE(SameBits1nm(made->MaxVal1nm, *std::max_element(before.begin(), before.end())));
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
        made.push_back(MakeSpectrum1nm(kRaws[static_cast<std::size_t>(i % 6)]));
    made.back()->Type = SpectrumType::Light;
    const CollectionConditions c = PlainReadConditions();
    std::vector<Specimen> copies;
    std::vector<Grid1nm> grids;
    {
        CollectionDocument doc;
        std::string error;
        ASSERT_TRUE(ReadBack(made, c, doc, error)) << error;
        for (const auto& s : doc.Specimens) {
            EXPECT_TRUE(s->Data1nm.IsMade());
            EXPECT_EQ(s->Data1nm.HeapBytes(), 0u);
            EXPECT_EQ(s->Data1nm.MadeFrom().data(), s->DataVOriginal.values().data());
            copies.push_back(*s);
            EXPECT_EQ(copies.back().Data1nm.HeapBytes(),
                      s->Data1nm.MadeFrom().size() * (s->Data1nm.MadeFrom().Singles() ? sizeof(float) : sizeof(double))
                          + Spectrum1nm::kOwnedSamplesExtra);
            grids.push_back(Values(*s));
        }
        Specimen& s = *doc.Specimens[6];  // 380..730 nm at 10 nm
        const double L = s.Derived().Lstar;
        s.DataOriginal[3] = 0.99;
        s.DataVOriginal[3] = 0.98;
        EXPECT_EQ(std::as_const(s.DataVOriginal)[3], 0.98);
        for (std::size_t k = 0; k < Specimen::kGridSize; ++k)
            ASSERT_TRUE(SameBits1nm(s.Data1nm.Read()[k], grids[6][k])) << k;
        s.ComputeColorimetry(c);
        EXPECT_TRUE(SameBits1nm(s.Derived().Lstar, L));
        s.Init1nmData();
        EXPECT_FALSE(SameBits1nm(s.Data1nm.Read()[30], grids[6][30]));  // 410 nm, sample 3 at 410 nm
        EXPECT_EQ(s.Data1nm.Read()[30], 0.99);
    }
    EXPECT_EQ(SpecimenStorage::Alive(), 0);
    for (std::size_t i = 0; i < copies.size(); ++i)
        for (std::size_t k = 0; k < Specimen::kGridSize; ++k)
            ASSERT_TRUE(SameBits1nm(copies[i].Data1nm.Read()[k], grids[i][k])) << i << " " << k;
    // A specimen copy (the Data Editor's, a graph set's) holds the values it was given.
    Specimen edited;
    SpecModule::CopySpecimen(copies[0], edited);
    for (std::size_t k = 0; k < Specimen::kGridSize; ++k)
        ASSERT_TRUE(SameBits1nm(edited.Data1nm.Read()[k], grids[0][k])) << k;
}

// Copies of a grid made from samples it owns (a specimen's copy, a curve
// drawn from it) hold no second copy of them, and each keeps its values
// whatever is done to the others and on whichever thread they are dropped:
// written, made again, emptied, moved over, destroyed.
TEST(Spectrum1nm, CopiesShareTheSamplesAndKeepTheirValues)
{
    std::vector<double> doubles(36);
    std::vector<float> singles(36);
    for (std::size_t j = 0; j < doubles.size(); ++j) {
        doubles[j] = 0.4 + 0.3 * std::sin(0.37 * static_cast<double>(j));
        singles[j] = static_cast<float>(doubles[j]);
    }
    std::vector<double> widened(singles.begin(), singles.end());
    std::vector<double> other(36, 0.125);
    const auto made = [](std::span<const double> samples) {
        Grid1nm g{};
        bool linear = false;
        Spectrum1nm::Make(samples, 380, 730, 10, g, linear);
        return g;
    };
    const auto expectValues = [](const Spectrum1nm& g, const Grid1nm& expected) {
        const Spectrum1nm::Values v = g.Read();
        for (std::size_t k = 0; k < Specimen::kGridSize; ++k)
            ASSERT_TRUE(SameBits1nm(v[k], expected[k])) << k;
    };
    const std::vector<std::pair<const char*, void (*)(Spectrum1nm&, std::span<const double>)>> changes = {
        {"one element written", [](Spectrum1nm& g, std::span<const double>) { g[200] = 7.0; }},
        {"made again", [](Spectrum1nm& g, std::span<const double> o) { g.SetMade(o, 380, 730, 10, false); }},
        {"emptied", [](Spectrum1nm& g, std::span<const double>) { g.fill(0.0); }},
        {"moved over", [](Spectrum1nm& g, std::span<const double>) { g = Spectrum1nm(); }},
        {"copied over", [](Spectrum1nm& g, std::span<const double>) { const Spectrum1nm zero; g = zero; }},
    };
    for (const bool single : {false, true}) {
        const Grid1nm expected = made(single ? std::span<const double>(widened) : std::span<const double>(doubles));
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(std::string(what) + (single ? ", singles" : ", doubles"));
            auto original = std::make_unique<Spectrum1nm>();
            if (single)
                original->SetMade(std::span<const float>(singles), 380, 730, 10, false);
            else
                original->SetMade(std::span<const double>(doubles), 380, 730, 10, false);
            Spectrum1nm copy(*original);
            Spectrum1nm assigned;
            assigned = copy;
            EXPECT_EQ(copy.MadeFrom().data(), original->MadeFrom().data());
            EXPECT_EQ(assigned.MadeFrom().data(), original->MadeFrom().data());
            // Copies made and dropped on several threads at once.
            std::vector<std::thread> threads;
            for (int t = 0; t < 4; ++t)
                threads.emplace_back([&copy] {
                    for (int i = 0; i < 2000; ++i) {
                        Spectrum1nm c(copy);
                        Spectrum1nm moved(std::move(c));
                    }
                });
            for (std::thread& t : threads)
                t.join();
            change(*original, other);
            expectValues(copy, expected);
            change(copy, other);
            expectValues(assigned, expected);
            original.reset();
            expectValues(assigned, expected);
            Spectrum1nm last(std::move(assigned));
            expectValues(last, expected);
        }
    }
}

} // namespace
