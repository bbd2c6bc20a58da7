/*
 * Pins down, by exact values, how specimens are copied, grouped and turned into swatch colours,
 * together with the numeric and charting helpers beside them. FilledSpecimen feeds the copy and
 * group tests with a record full of recognisable values, so a field that travels can be told from
 * one that keeps its default. Tests on the recording fixture also assert that no message reached
 * the platform: failures come back as a false result, and the caller shows the matching text
 * constant. Monitor and WithColour supply the display and the specimen for the colour test.
 */
#include "colour/ColorModule.h"
#include "testing/RecordingPlatform.h"
#include "specimen/GraphicsModule.h"
#include "specimen/RGBChart.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Routes platform calls into a recorder that each test owns. The recorder is a member, so it
// outlives TearDown, which clears the global pointer before the recorder is destroyed; no later
// test can reach a dead one.
class WithRecordingPlatform : public testing::Test {
protected:
    void SetUp() override { setPlatform(&rec); }
    void TearDown() override { setPlatform(nullptr); }
    RecordingPlatform rec;
};

// A specimen whose every field holds something other than its default.
Specimen FilledSpecimen()
{
    Specimen s;
    s.Id1 = "Patch 1";
    s.AcquireNote = "note";
    s.Backing = "black";
    s.Type = 3;
    s.NMeasurements = 4;
    s.DataStart = 380;
    s.DataEnd = 730;
    s.DataInc = 10;
    // The count agrees with the range above: (730 - 380) / 10 + 1 = 36 samples, at indices 0 to
    // 35.
    s.NumData = 36;
    s.observer = 1;
    s.IlluminantIndex = 4;
    for (int i = 0; i < 36; ++i) {
        // Each array gets its own offset, so index 35 holds 35.5, 35.6 and 35.4 in turn, and a
        // value taken from the wrong array or index shows up.
        s.DataOriginal[i] = 0.5 + i;
        s.DataMax[i] = 0.6 + i;
        s.DataMin[i] = 0.4 + i;
        s.DataStdDev[i] = 0.01 * i;
    }
    s.DataOriginal[36] = 77.0;  // beyond NumData
    // The 1 nm arrays run from 0 to 400 inclusive, 401 entries. The factors 1, 2 and 3 keep them
    // apart: at index 400 they hold 400, 800 and 1200.
    for (int k = 0; k <= 400; ++k) {
        s.Data1nm[k] = k;
        s.Derived().TMSPDRef[k] = 2.0 * k;
        s.Derived().TMSPDTst[k] = 3.0 * k;
        // These two arrays do not travel in a copy. The non-zero 9.0 is what gives the later check
        // for 0.0 in the destination its meaning.
        s.DataVOriginal[k] = 9.0;
        s.Derived().Data1nmRel[k] = 9.0;
    }
    s.Derived().TMRfces[98] = 88.0;
    s.Derived().TMdEJab[0] = 1.5;
    s.Derived().TMlcf[15] = 91.0;
    s.Derived().TMhbinaref[0] = -3.0;
    s.Derived().CRIR[13] = 97.0;
    s.Xt = 41.2;
    s.Derived().Lstar = 70.1;
    s.Derived().hab = 359.0;
    s.Derived().CCT = 6504.0;
    s.Derived().TdensB = 1.25;
    s.SpecColor = Color(10, 20, 30);
    s.SpotColor = Color(200, 100, 50);
    // The flags are raised here because a new specimen has them false; the copy test can then tell
    // a flag that was carried over from one left alone.
    s.Data1nmAvailable = true;
    s.DrawWithSpecColor = true;
    s.Derived().CIEWIAvailable = true;
    s.Derived().TMAvailable = true;
    s.RGBClipped = true;
    s.Derived().CIEWI = 80.0;
    s.Derived().SNI = 95.0;
    s.Derived().MaxVal = 35.5;
    s.MaxVal1nm = 400.0;
    s.CIECAM02La = 64.0;
    s.DataVStart = 380;
    return s;
}

} // namespace

TEST(CopySpecimen, CopiesStoredValuesAndLeavesTheDerivedStateOfTheDestination)
{
    const Specimen src = FilledSpecimen();
    Specimen dst;
    SpecModule::CopySpecimen(src, dst);

    EXPECT_EQ(dst.Id1, "Patch 1");
    EXPECT_EQ(dst.AcquireNote, "note");
    EXPECT_EQ(dst.Backing, "black");
    EXPECT_EQ(dst.Type, 3);
    EXPECT_EQ(dst.NMeasurements, 4);
    EXPECT_EQ(dst.NumData, 36);
    EXPECT_EQ(dst.observer, 1);
    EXPECT_EQ(dst.DataOriginal[35], 35.5);
    EXPECT_EQ(dst.DataMax[35], 35.6);
    // Compared with the source and not a literal, because 0.01 * 35 is a rounded product that need
    // not equal 0.35 exactly.
    EXPECT_EQ(dst.DataStdDev[35], src.DataStdDev[35]);
    EXPECT_EQ(dst.DataOriginal[36], 0.0);  // only the valid samples travel
    EXPECT_EQ(dst.Data1nm.Read()[400], 400.0);
    EXPECT_EQ(dst.Derived().TMSPDTst.Read()[400], 1200.0);
    EXPECT_EQ(dst.Derived().TMRfces[98], 88.0);
    EXPECT_EQ(dst.Derived().TMlcf[15], 91.0);
    EXPECT_EQ(dst.Derived().CRIR[13], 97.0);
    EXPECT_EQ(dst.Xt, 41.2);
    EXPECT_EQ(dst.Derived().hab, 359.0);
    EXPECT_EQ(dst.Derived().CCT, 6504.0);
    EXPECT_TRUE(dst.Derived().TMAvailable);  // the indices travel with whether they were computed
    EXPECT_FALSE(dst.Derived().CRIAvailable);
    EXPECT_EQ(dst.Derived().TdensB, 1.25);
    EXPECT_EQ(dst.SpecColor, Color(10, 20, 30));
    EXPECT_EQ(dst.SpotColor, Color(200, 100, 50));

    // Left as the new destination had them, so its next colorimetry resamples.
    EXPECT_FALSE(dst.Data1nmAvailable);
    EXPECT_FALSE(dst.DrawWithSpecColor);
    EXPECT_FALSE(dst.Derived().CIEWIAvailable);
    EXPECT_FALSE(dst.RGBClipped);
    EXPECT_EQ(dst.IlluminantIndex, 0);
    EXPECT_EQ(dst.Derived().CIEWI, 0.0);
    EXPECT_EQ(dst.Derived().SNI, 0.0);
    EXPECT_EQ(dst.Derived().MaxVal, 0.0);
    EXPECT_EQ(dst.MaxVal1nm, 0.0);
    EXPECT_EQ(dst.CIECAM02La, 0.0);
    EXPECT_EQ(dst.DataVStart, 0);
    EXPECT_EQ(dst.DataVOriginal[0], 0.0);
    EXPECT_EQ(dst.Derived().Data1nmRel[0], 0.0);

    // Values, not shared storage.
    dst.Id1 = "changed";
    // Writing through the copy must leave the source alone even if the two share a buffer until
    // the first write. The source still reads 0.0 at index 0 because that array was filled with
    // its own index.
    dst.Data1nm[0] = -1.0;
    EXPECT_EQ(src.Id1, "Patch 1");
    EXPECT_EQ(src.Data1nm.Read()[0], 0.0);
}

TEST(CopySpecimen, RawCountDecidesHowManySamplesTravel)
{
    Specimen longer;
    longer.NumData = 401;
    for (int i = 0; i <= 400; ++i)
        longer.DataOriginal[i] = -1.0;

    // Copying 36 samples over 401 lowers the count but does not clear the tail: index 36 keeps its
    // old -1.0. Code that reads the samples must therefore stop at NumData.
    Specimen shorter = FilledSpecimen();
    SpecModule::CopySpecimen(shorter, longer);
    EXPECT_EQ(longer.NumData, 36);
    EXPECT_EQ(longer.DataOriginal[35], 35.5);
    EXPECT_EQ(longer.DataOriginal[36], -1.0);

    // A count of zero moves no samples, so 0.5 from the previous copy stays at index 0 while
    // NumData says there is nothing to read.
    Specimen empty;
    SpecModule::CopySpecimen(empty, longer);
    EXPECT_EQ(longer.NumData, 0);
    EXPECT_EQ(longer.DataOriginal[0], 0.5);

    // Copying a specimen onto itself changes nothing: the value beyond NumData and the raised flag
    // both survive.
    Specimen self = FilledSpecimen();
    SpecModule::CopySpecimen(self, self);
    EXPECT_EQ(self.DataOriginal[36], 77.0);
    EXPECT_TRUE(self.Data1nmAvailable);

    // An impossible count throws, and the still empty Id1 shows that it is rejected before the
    // name is written.
    Specimen bad = FilledSpecimen();
    bad.NumData = 3002;
    Specimen dst;
    EXPECT_THROW(SpecModule::CopySpecimen(bad, dst), std::out_of_range);
    EXPECT_TRUE(dst.Id1.empty());
}

TEST_F(WithRecordingPlatform, StatisticsOfAnArray)
{
    struct Case {
        std::vector<double> values;
        int64_t n;
        double mean, min, max, sd;
    };
    // The deviation divides by n. For the eight values the mean is 5 and the squared differences
    // sum to 32, so sd = sqrt(32 / 8) = 2. The count may be smaller than the vector, as in the row
    // where 99.0 is ignored, and an empty input gives zeros.
    const Case cases[] = {
        {{5.0}, 1, 5.0, 5.0, 5.0, 0.0},
        {{2, 4, 4, 4, 5, 5, 7, 9}, 8, 5.0, 2.0, 9.0, 2.0},
        // Extremes start from the first value, not from fixed bounds.
        {{2e7, 3e7}, 2, 2.5e7, 2e7, 3e7, 5e6},
        {{-2e8, -1e8}, 2, -1.5e8, -2e8, -1e8, 5e7},
        {{3.0, 1.0, 99.0}, 2, 2.0, 1.0, 3.0, 1.0},
        {{}, 0, 0.0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // No case expects -1 for the mean or deviation, so a result that was never written is
        // caught there.
        double mean = -1, min = -1, max = -1, sd = -1;
        EXPECT_TRUE(SpecModule::CalculateStatistics(c.n, c.values, mean, min, max, sd));
        EXPECT_DOUBLE_EQ(mean, c.mean);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
        EXPECT_DOUBLE_EQ(sd, c.sd);
    }
    EXPECT_TRUE(rec.Messages.empty());

    // Asking for 4 values from a vector of 2 fails, and the outputs must keep these starting
    // numbers.
    double mean = 1, min = 2, max = 3, sd = 4;
    // The caller says the error; the core shows nothing itself.
    EXPECT_FALSE(SpecModule::CalculateStatistics(4, {1.0, 2.0}, mean, min, max, sd));
    EXPECT_STREQ(SpecModule::kStatisticsBoundsMessage, "Out of bounds error in statistics calculations");
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(mean, 1);
    EXPECT_EQ(min, 2);
    EXPECT_EQ(max, 3);
    EXPECT_EQ(sd, 4);
}

// Unlike the array version, this one divides by n - 1: for 2, 4, 4, 6 the squared differences sum
// to 8, giving sqrt(8 / 3).
TEST(Statistics4, SampleDeviationAndNoNaNFromRounding)
{
    double mean = 0, min = 0, max = 0, sd = 0;
    SpecModule::CalculateStatistics4(2, 4, 4, 6, mean, min, max, sd);
    EXPECT_EQ(mean, 4.0);
    EXPECT_EQ(min, 2.0);
    EXPECT_EQ(max, 6.0);
    EXPECT_DOUBLE_EQ(sd, std::sqrt(8.0 / 3.0));

    // The extremes sit in the third and last arguments, so the result cannot depend on the order
    // of the readings.
    SpecModule::CalculateStatistics4(6, 2, 9, -1, mean, min, max, sd);
    EXPECT_EQ(min, -1.0);
    EXPECT_EQ(max, 9.0);

    // Four readings a rounding step apart: the one-pass variance comes out below 0.
    SpecModule::CalculateStatistics4(0.7887233511355132, 0.7887233511355131, 0.7887233511355132,
                                     0.7887233511355132, mean, min, max, sd);
    // The square root of a negative variance would be NaN, which compares unequal to 0.0, so the
    // variance has to be held at zero first.
    EXPECT_EQ(sd, 0.0);
}

TEST_F(WithRecordingPlatform, WaitTakesItsTimeFromThePlatformClock)
{
    // The recorder's clock stands in for real time. Zero and negative waits return without moving
    // it, and a wait of 30 ends exactly at 1030.
    rec.Now = 1000;
    SpecModule::Wait(0);
    EXPECT_EQ(rec.Now, 1000);
    SpecModule::Wait(-5);
    EXPECT_EQ(rec.Now, 1000);
    SpecModule::Wait(30);
    EXPECT_EQ(rec.Now, 1030);
    EXPECT_TRUE(rec.Messages.empty());
}

TEST(SpecModuleHelpers, FileExtensionPositionAndLog10)
{
    struct Case {
        const char* name;
        int64_t position;
    };
    // The result is the position of the last period counted from 1, or 0 when there is none.
    // Characters are counted, not bytes: the accented letter takes two bytes in UTF-8, yet its
    // period is fifth.
    const Case cases[] = {{"graph.png", 6}, {"archive.tar.gz", 12}, {"name.", 5}, {".hidden", 1},
                          {"noperiod", 0},  {"", 0},                 {"caf\xC3\xA9.png", 5}};
    for (const Case& c : cases)
        EXPECT_EQ(SpecModule::FindFileExtension(c.name), c.position) << c.name;

    EXPECT_EQ(SpecModule::Log10(100.0), 2.0);
    // Exact on purpose: this is what dividing natural logarithms, log(x) / log(10), rounds to.
    // Switching to std::log10 would give 3 and break the check.
    EXPECT_EQ(SpecModule::Log10(1000.0), 2.9999999999999996);
    EXPECT_EQ(SpecModule::Log10(0.001), -2.9999999999999996);
}

TEST_F(WithRecordingPlatform, RGBChartUpperBoundIsTheCount)
{
    // The argument is the highest index, not the size, so 3 yields four entries and index 3 is
    // valid.
    RGBChart::ResizeRGBChart(3);
    EXPECT_EQ(RGBChart::RGBChartRed.size(), 4u);
    EXPECT_EQ(RGBChart::RGBChartGrn.size(), 4u);
    EXPECT_EQ(RGBChart::RGBChartBlu.size(), 4u);
    ASSERT_EQ(RGBChart::RGBChartId.size(), 4u);
    EXPECT_EQ(RGBChart::RGBChartRed[3], 0);
    EXPECT_TRUE(RGBChart::RGBChartId[3].empty());

    RGBChart::RGBChartRed[0] = 255;
    RGBChart::RGBChartId[0] = "A1";
    // Shrinking to upper bound 0 keeps the first entry with its contents. An upper bound of -1 is
    // the valid way to empty the chart, while -7 is refused.
    RGBChart::ResizeRGBChart(0);
    EXPECT_EQ(RGBChart::RGBChartRed, std::vector<int64_t>{255});
    EXPECT_EQ(RGBChart::RGBChartId, std::vector<std::string>{"A1"});

    RGBChart::ResizeRGBChart(-1);
    EXPECT_TRUE(RGBChart::RGBChartRed.empty());
    EXPECT_TRUE(RGBChart::RGBChartId.empty());
    EXPECT_TRUE(rec.Messages.empty());

    EXPECT_FALSE(RGBChart::ResizeRGBChart(-7));
    EXPECT_STREQ(RGBChart::kRGBChartStorageMessage, "** Error ** Unable to allocate RGB chart storage.");
    EXPECT_TRUE(rec.Messages.empty());
}

TEST(WindowToViewport, MapsLinearlyAndIgnoresADegenerateWindow)
{
    double vx = -1, vy = -1;
    // The arguments are the point, the window's x and y ranges, then the viewport's. The
    // viewport's y range runs from 1 down to 0, so 2.5 of 10 lands at 1 - 0.25 = 0.75.
    GraphicsModule::gmWindowToViewport2D(5, 2.5, 0, 10, 0, 10, 0, 1, 1, 0, vx, vy);
    EXPECT_DOUBLE_EQ(vx, 0.5);
    EXPECT_DOUBLE_EQ(vy, 0.75);
    GraphicsModule::gmWindowToViewport2D(10, 10, 0, 10, 0, 10, 0, 1, 1, 0, vx, vy);
    EXPECT_EQ(vx, 1.0);
    EXPECT_EQ(vy, 0.0);
    // A point on the window's lower edge must give the viewport's edge exactly, without rounding
    // error, hence the strict comparison.
    GraphicsModule::gmWindowToViewport2D(-3.7, 4, -3.7, 8.1, 0, 10, 12.5, 99, 0, 1, vx, vy);
    EXPECT_EQ(vx, 12.5);

    vx = 7;
    vy = 8;
    // Only the x range has zero width, yet both outputs stay as they were; the mapping is skipped
    // as a whole.
    GraphicsModule::gmWindowToViewport2D(5, 5, 2, 2, 0, 10, 0, 1, 0, 1, vx, vy);
    EXPECT_EQ(vx, 7);
    EXPECT_EQ(vy, 8);
}

TEST_F(WithRecordingPlatform, SpecimenGroupHoldsItsOwnCopies)
{
    SpecimenGroup group;
    Specimen source = FilledSpecimen();
    group.SpecimenAdd(&source);
    ASSERT_EQ(group.Specimens.size(), 1u);
    group.SpecimenAdd(&source);
    ASSERT_EQ(group.Specimens.size(), 2u);
    EXPECT_NE(group.Specimens[0].get(), group.Specimens[1].get());
    EXPECT_EQ(group.Specimens[1]->Id1, "Patch 1");
    // The source has this flag raised, so the stored element follows the same rule as CopySpecimen
    // and starts without it.
    EXPECT_FALSE(group.Specimens[1]->Data1nmAvailable);

    group.Specimens[0]->Id1 = "edited";
    source.Data1nm[5] = -2.0;
    EXPECT_EQ(group.Specimens[1]->Id1, "Patch 1");
    EXPECT_EQ(source.Id1, "Patch 1");
    EXPECT_EQ(group.Specimens[1]->Data1nm.Read()[5], 5.0);

    // A failed add returns false for the window to say and leaves no half-made element behind.
    Specimen bad = FilledSpecimen();
    // CopySpecimen throws on a count beyond its limit; here the caller sees false, and the list
    // still holds two elements. A null pointer is refused the same way.
    bad.NumData = 5000;
    EXPECT_FALSE(group.SpecimenAdd(&bad));
    EXPECT_FALSE(group.SpecimenAdd(nullptr));
    EXPECT_EQ(group.Specimens.size(), 2u);
    EXPECT_STREQ(kSpecimenStorageMessage, "** Error ** Unable to allocate specimen storage.");
    EXPECT_TRUE(rec.Messages.empty());
}

namespace {

struct Monitor {
    std::vector<double> white{95.047, 100.0, 108.883};
    Array2D<double> matrix{3, 3};
    double invGamma = 0;
    // The matrix and the inverse gamma are filled through references, so both members must be
    // initialised before this body runs; their default initialisers see to that.
    Monitor() { ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, matrix, invGamma); }
};

Specimen WithColour(double X, double Y, double Z, double Xn, double Yn, double Zn)
{
    Specimen s;
    s.Xt = X;
    s.Yt = Y;
    s.Zt = Z;
    s.Xn = Xn;
    s.Yn = Yn;
    s.Zn = Zn;
    return s;
}

} // namespace

TEST(SwatchColor, AdaptsFromTheSpecimensWhiteToTheMonitorWhite)
{
    const Monitor mon;
    // The white of any illuminant shows as the monitor's white (CIE 15 whites of A and D65).
    EXPECT_EQ(SpecModule::SwatchColor(WithColour(109.850, 100, 35.585, 109.850, 100, 35.585), mon.white,
                                      mon.matrix, mon.invGamma),
              Color(255, 255, 255));
    // The specimen's white already equals the monitor's here, so adaptation has nothing to shift,
    // whereas illuminant A above depends on it.
    EXPECT_EQ(SpecModule::SwatchColor(WithColour(95.047, 100, 108.883, 95.047, 100, 108.883), mon.white,
                                      mon.matrix, mon.invGamma),
              Color(255, 255, 255));
    EXPECT_EQ(SpecModule::SwatchColor(WithColour(0, 0, 0, 95.047, 100, 108.883), mon.white, mon.matrix,
                                      mon.invGamma),
              Color(0, 0, 0));

    // Equal tristimulus values seen under different whites are different colours.
    const Color underD65 = SpecModule::SwatchColor(WithColour(40, 40, 40, 95.047, 100, 108.883), mon.white,
                                                   mon.matrix, mon.invGamma);
    const Color underA = SpecModule::SwatchColor(WithColour(40, 40, 40, 109.850, 100, 35.585), mon.white,
                                                 mon.matrix, mon.invGamma);
    EXPECT_NE(underD65, underA);

    // Brighter than the display: scaled down into it, its largest channel at 255.
    const Color bright = SpecModule::SwatchColor(WithColour(150, 120, 20, 95.047, 100, 108.883), mon.white,
                                                 mon.matrix, mon.invGamma);
    EXPECT_EQ(std::max({bright.r, bright.g, bright.b}), 255);
    // Blue staying below red shows that scaling did not flatten the colour to white; the low Z of
    // 20 against an X of 150 calls for little blue.
    EXPECT_LT(bright.b, bright.r);
}
