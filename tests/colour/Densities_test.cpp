/*
 * Checks the six status density functions in two ways. The fixture tests swap in hand-made
 * response tables, so the expected densities follow directly from chosen spectrum values, and put
 * the old tables back afterwards. The plain tests load the standard responses themselves and check
 * them with flat and band-limited spectra. The tables are globals shared by all these tests, so
 * each test sets the contents it relies on.
 */
#include "colour/ColorModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using DensityFn = void (*)(std::span<const double>, int64_t, int64_t, int64_t, double&, double&, double&);

struct Status {
    const char* name;
    DensityFn fn;
    Array2D<double>* table;
};

std::vector<Status> AllStatuses()
{
    using namespace ColorModule;
    // The fixture saves and restores tables by position in this list, so its order must be the
    // same on every call.
    return {{"A", SpectrumtoStatusA, &gdensA}, {"E", SpectrumtoStatusE, &gdensE},
            {"I", SpectrumtoStatusI, &gdensI}, {"M", SpectrumtoStatusM, &gdensM},
            {"T", SpectrumtoStatusT, &gdensT}, {"V", SpectrumtoStatusV, &gdensV}};
}

// Puts the module's density tables back as they were after a test replaces them.
class DensitiesWithOwnTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& s : AllStatuses())
            saved_.push_back(*s.table);
    }
    void TearDown() override
    {
        auto statuses = AllStatuses();
        for (std::size_t i = 0; i < statuses.size(); ++i)
            *statuses[i].table = saved_[i];
    }

    // A response whose row r is all weight (100) at one grid index.
    static Array2D<double> Spikes(int c0, int c1, int c2)
    {
        // With a single weight of 100 in a row, the expected density is just -log10 of the
        // spectrum value at that index.
        Array2D<double> t(3, 401, 0.0);
        t.at(0, c0) = 100;
        t.at(1, c1) = 100;
        t.at(2, c2) = 100;
        return t;
    }

    std::vector<Array2D<double>> saved_;
};

bool TablesFilled()
{
    const auto& d = ColorModule::gdensA.data();
    return std::any_of(d.begin(), d.end(), [](double v) { return v != 0.0; });
}

} // namespace

TEST_F(DensitiesWithOwnTables, EachFunctionReadsItsOwnTableInRowOrder)
{
    // All tables are cleared first, so a function that read another status's table would find no
    // weight there.
    for (const auto& s : AllStatuses())
        s.table->fill(0.0);
    std::vector<double> spectrum(401);
    // Every index gets a different value, so a density reveals which column was read.
    for (int i = 0; i < 401; ++i)
        spectrum[i] = 0.001 * (i + 1);
    int base = 10;
    for (const auto& s : AllStatuses()) {
        SCOPED_TRACE(s.name);
        *s.table = Spikes(base, base + 100, base + 200);
        double d0, d1, d2;
        s.fn(spectrum, 380, 780, 1, d0, d1, d2);
        EXPECT_NEAR(d0, -std::log10(spectrum[base]), 1e-12);
        EXPECT_NEAR(d1, -std::log10(spectrum[base + 100]), 1e-12);
        EXPECT_NEAR(d2, -std::log10(spectrum[base + 200]), 1e-12);
        // Clearing the table again keeps only one filled at a time. This matters because columns
        // recur: A has a spike at 110 and so does V.
        s.table->fill(0.0);
        base += 20;
    }
}

TEST_F(DensitiesWithOwnTables, OutsideTheValidRangeTheEndValuesAreHeld)
{
    // Row 0 weighs 390 nm, row 1 550 nm, row 2 770 nm.
    ColorModule::gdensM = Spikes(10, 170, 390);
    std::vector<double> spectrum(401, 123.0);  // outside 400..700 nm: junk that must not count
    // The spectrum is indexed from 380 nm even though the valid range starts at 400 nm, so 400 nm
    // is index 20 and 700 nm is index 320. The values fall from 0.5 to 0.2, which makes the two
    // held ends differ.
    for (int i = 20; i <= 320; ++i)
        spectrum[i] = 0.5 - 0.001 * (i - 20);
    double d0, d1, d2;
    ColorModule::SpectrumtoStatusM(spectrum, 400, 700, 1, d0, d1, d2);
    EXPECT_NEAR(d0, -std::log10(spectrum[20]), 1e-12);   // 400 nm value held below
    EXPECT_NEAR(d1, -std::log10(spectrum[170]), 1e-12);
    EXPECT_NEAR(d2, -std::log10(spectrum[320]), 1e-12);  // 700 nm value held above
}

TEST_F(DensitiesWithOwnTables, UniformSpectraAndEmptyRanges)
{
    Array2D<double> flat(3, 401, 100.0 / 401);
    ColorModule::gdensT = flat;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct { double level; double density; } cases[] = {
        {1.0, 0.0}, {0.1, 1.0}, {0.01, 2.0}, {0.0, std::numeric_limits<double>::infinity()}};
    for (const auto& c : cases) {
        std::vector<double> s(401, c.level);
        // Starting from NaN makes an output that is never written fail the comparison.
        double d[3] = {nan, nan, nan};
        ColorModule::SpectrumtoStatusT(s, 380, 780, 1, d[0], d[1], d[2]);
        for (double v : d) {
            if (std::isinf(c.density)) {
                EXPECT_EQ(v, c.density);
            } else {
                EXPECT_NEAR(v, c.density, 1e-12) << c.level;
            }
        }
    }

    // No sample on the grid: no densities, and nothing read out of range.
    std::vector<double> s(401, 0.5);
    // In turn: a start past the end, an end before the start, a zero step, a start below the 380
    // nm grid and an end above 780 nm.
    const struct { int64_t start, end, inc; } empty[] = {
        {800, 780, 1}, {380, 370, 1}, {380, 780, 0}, {370, 780, 1}, {380, 790, 1}};
    for (const auto& e : empty) {
        double d0 = 1, d1 = 1, d2 = 1;
        ColorModule::SpectrumtoStatusT(s, e.start, e.end, e.inc, d0, d1, d2);
        EXPECT_TRUE(std::isnan(d0) && std::isnan(d1) && std::isnan(d2)) << e.start << ".." << e.end;
    }
    // The range asks for 401 samples but only 300 exist, so the result must be NaN.
    std::vector<double> shortSpectrum(300, 0.5);
    double d0, d1, d2;
    ColorModule::SpectrumtoStatusT(shortSpectrum, 380, 780, 1, d0, d1, d2);
    EXPECT_TRUE(std::isnan(d0));
}

TEST(Densities, StandardResponsesGiveZeroForWhiteAndOneForATenthReflectance)
{
    ColorModule::SetColorDefaults2();
    ASSERT_TRUE(TablesFilled()) << "the density tables are empty";
    for (const auto& s : AllStatuses()) {
        SCOPED_TRACE(s.name);
        for (double level : {1.0, 0.1}) {
            std::vector<double> spectrum(401, level);
            double d[3];
            s.fn(spectrum, 380, 780, 1, d[0], d[1], d[2]);
            for (double v : d)
                EXPECT_NEAR(v, -std::log10(level), 2e-4);  // rows sum to 100 within 0.04 %
        }
    }
}

TEST(Densities, StatusIChannelsSeeOnlyTheirBands)
{
    ColorModule::SetColorDefaults2();
    ASSERT_TRUE(TablesFilled()) << "the density tables are empty";
    std::vector<double> s(401, 0.3);
    double r0, g0, b0, r, g, b;
    // This flat spectrum gives the baseline that the later densities are compared with.
    ColorModule::SpectrumtoStatusI(s, 380, 780, 1, r0, g0, b0);
    // Outside 571-679 nm red sees nothing; 600 nm lies outside the green and blue bands.
    for (int nm = 380; nm <= 780; ++nm)
        if (nm < 571 || nm > 679)
            s[nm - 380] = 0.9;
    s[600 - 380] = 0.05;
    ColorModule::SpectrumtoStatusI(s, 380, 780, 1, r, g, b);
    EXPECT_NE(r, r0);
    // With 600 nm back at 0.3 the spectrum differs from the baseline only outside 571-679 nm. Red
    // has zero weight there, so its density must match exactly, while green and blue must move.
    s[600 - 380] = 0.3;
    ColorModule::SpectrumtoStatusI(s, 380, 780, 1, r, g, b);
    EXPECT_EQ(r, r0);
    EXPECT_NE(g, g0);
    EXPECT_NE(b, b0);
}
