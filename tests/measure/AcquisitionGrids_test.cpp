/*
 * Checks the tables and arithmetic that turn raw instrument readings into specimen data, with no
 * window or instrument involved. A reading kind selects a wavelength grid and a divisor; the
 * divided values are folded into a Series, whose Store writes mean, minimum, maximum and standard
 * deviation to a Specimen. Further cases cover transmittance against a reference, the condition
 * chosen from illuminant and filter, the UV cut and the XTH's naming. The tests share no state, so
 * they can run in any order.
 */
#include "measure/AcquisitionGrids.h"

#include "instruments/InstrumentSession.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// A namespace of its own: in a batch of files the using reaches no other.
namespace AcquisitionGridsTests {
namespace {

using namespace AcquisitionGrids;

TEST(AcquisitionGrids, EachAcquisitionHasItsGridAndScale)
{
    const struct {
        ReadingKind Which;
        int64_t Start, End, Inc, Count;
        double Divisor;
    } cases[] = {
        {ReadingKind::FD7Light, 360, 730, 5, 75, 1000.0},   {ReadingKind::FD7Reflective, 380, 730, 10, 36, 1.0},
        {ReadingKind::XTH, 360, 750, 10, 40, 1.0},          {ReadingKind::eXact, 400, 700, 10, 31, 1.0},
        {ReadingKind::RemoteMYIRO, 380, 730, 10, 36, 1.0},
    };
    for (const auto& c : cases) {
        const SpectralGrid g = GridOf(c.Which);
        EXPECT_EQ(g.Start, c.Start);
        EXPECT_EQ(g.End, c.End);
        EXPECT_EQ(g.Inc, c.Inc);
        EXPECT_EQ(g.NumData, c.Count);
        // Ties the count to the range with both ends included, such as (730 - 360) / 5 + 1 = 75,
        // so a grid changed in one number alone fails here.
        EXPECT_EQ((g.End - g.Start) / g.Inc + 1, g.NumData);
        EXPECT_EQ(ValueDivisor(c.Which), c.Divisor);
    }
    // An FD-7 light value of 250 enters the series as 0.25.
    EXPECT_DOUBLE_EQ(250.0 / ValueDivisor(ReadingKind::FD7Light), 0.25);
}

// A series of readings as an acquisition hands its values on: divided, then folded in.
TEST(AcquisitionGrids, SeriesOfHandedOnValues)
{
    // StdDev divides by n - 1: for {1, 3} the squared deviations sum to 2, giving sqrt(2 / 1) =
    // 1.414. A single reading gives 0, not a division by zero.
    const struct {
        ReadingKind Which;
        std::vector<double> Raw;
        double Mean, Min, Max, StdDev;
    } cases[] = {
        {ReadingKind::FD7Reflective, {1, 3, 2}, 2.0, 1.0, 3.0, 1.0},
        {ReadingKind::eXact, {2, 4, 4, 4, 5, 5, 7, 9}, 5.0, 2.0, 9.0, 2.138089935299395},
        {ReadingKind::XTH, {1, 3}, 2.0, 1.0, 3.0, 1.4142135623730951},
        {ReadingKind::FD7Light, {250, 350}, 0.3, 0.25, 0.35, 0.07071067811865478},
        {ReadingKind::RemoteMYIRO, {0.4}, 0.4, 0.4, 0.4, 0.0},
    };
    for (const auto& c : cases) {
        const int64_t n = GridOf(c.Which).NumData;
        Series series(n);
        // Each reading holds one value at every wavelength, so the last grid point stands for all
        // and also shows that the series reaches the end of the grid.
        for (double raw : c.Raw)
            series.Add(std::vector<double>(static_cast<std::size_t>(n), raw / ValueDivisor(c.Which)));
        Specimen s;
        series.Store(s);
        const auto last = static_cast<std::size_t>(n - 1);
        EXPECT_NEAR(s.DataOriginal[last], c.Mean, 1e-15);
        EXPECT_NEAR(s.DataMin[last], c.Min, 1e-15);
        EXPECT_NEAR(s.DataMax[last], c.Max, 1e-15);
        EXPECT_NEAR(s.DataStdDev[last], c.StdDev, 1e-15);
        EXPECT_EQ(s.DataOriginal[last + 1], 0.0); // nothing beyond the grid
    }
}

TEST(AcquisitionGrids, TransmittanceOfTwoReadingsIsTheCappedMean)
{
    InstrumentSession app;
    app.RelSpecimen = std::make_shared<Specimen>();
    app.RelSpecimen->DataOriginal[0] = 100.0;
    app.RelSpecimen->DataStdDev[0] = 1.0;
    app.RelSpecDefined = true;
    Series series(1);
    series.Add({120.0});
    series.Add({60.0});
    Specimen s;
    std::string message;
    ASSERT_TRUE(StoreRelative(series, app, s, message));
    EXPECT_DOUBLE_EQ(s.DataOriginal[0], 0.9); // not 0.8: the cap applies to the mean
    // The deviation stays in raw units: 120 and 60 lie 30 from their mean of 90, so it is
    // sqrt(1800 / 1). Neither the reference's 100 nor its own deviation of 1 enters.
    EXPECT_DOUBLE_EQ(s.DataStdDev[0], std::sqrt(1800.0));
    EXPECT_EQ(s.DataMin[0], 60.0);
    EXPECT_EQ(s.DataMax[0], 120.0);
}

TEST(AcquisitionGrids, ReflectiveConditionFollowsIlluminantThenFilter)
{
    // The filter chooses for illuminant A: D50 gives 1 and UV-Cut gives 2. M1 and D50 stay at 1
    // even with UV-Cut, an illuminant outside the table such as D65 gives 0, and letter case makes
    // no difference.
    const struct {
        const char* Illuminant;
        const char* Filter;
        int64_t Condition;
    } cases[] = {
        {"M0", "None", 0}, {"A", "None", 0},    {"A", "D50", 1},    {"A", "UV-Cut", 2},  {"M0", "", 0},
        {"a", "uv-cut", 2}, {"M0", "Polarizer", 0}, {"M1", "UV-Cut", 1}, {"D50", "None", 1}, {"D50", "UV-Cut", 1},
        {"M2", "None", 2}, {"UV-Cut", "None", 2}, {"M0+M1+M2", "None", 0}, {"D65", "UV-Cut", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReflectiveCondition(c.Illuminant, c.Filter), c.Condition) << c.Illuminant << " / " << c.Filter;
}

TEST(AcquisitionGrids, UVCutTestsTheFilterAndWhereAskedTheIlluminant)
{
    EXPECT_TRUE(CutsUV("M0", "UV-Cut", true));
    EXPECT_TRUE(CutsUV("M0", "UV-Cut", false));
    EXPECT_TRUE(CutsUV("M2", "None", true));
    EXPECT_FALSE(CutsUV("M2", "None", false)); // the light window tests the filter alone
    // UV-Cut counts here as a filter name only, although ReflectiveCondition also accepts it as an
    // illuminant.
    EXPECT_FALSE(CutsUV("UV-Cut", "None", true));
    EXPECT_FALSE(CutsUV("M0+M1+M2", "None", true));
    EXPECT_FALSE(CutsUV("M1", "None", true));

    std::vector<double> reading{0.3, 0.4, 0.5};
    // The first two entries are cleared by position, which means 380 and 390 nm only on a grid
    // that starts at 380 in steps of 10.
    CutUV(reading);
    EXPECT_EQ(reading, (std::vector<double>{0.0, 0.0, 0.5}));
}

TEST(AcquisitionGrids, XTHSpecimenRecordsItsCondition)
{
    EXPECT_EQ(XTHSuffix(0), " SCI");
    EXPECT_EQ(XTHSuffix(1), " SCE");
    // An index beyond the pair falls to SCE, so only 0 yields SCI.
    EXPECT_EQ(XTHSuffix(7), " SCE");
    EXPECT_EQ(XTHGeometry(0), "Sphere-SCI");
    EXPECT_EQ(XTHGeometry(1), "Sphere-SCE");
}

} // namespace

} // namespace AcquisitionGridsTests
