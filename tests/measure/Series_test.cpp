/*
 * Checks how readings become a stored specimen, using numbers that can be worked out by hand. A
 * raw reading is conditioned for its window, added to a Series, and the Series then writes mean,
 * extremes and sample deviation into a Specimen, either as they are or with the mean relative to a
 * light box reference. FillSpecimen completes the record with the window's fields, the session's
 * instrument settings and the wavelength grid. The texts for the reading count and the step of the
 * identifier number are checked as well.
 */
#include "measure/I1ProCycle.h"
#include "measure/Series.h"
#include "instruments/InstrumentSession.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// The default of 36 points is the grid from 380 to 730 nm in 10 nm steps, the size a Series has
// when none is given.
std::vector<double> Flat(double v, std::size_t n = 36) { return std::vector<double>(n, v); }

} // namespace

TEST(Series, TwoReadingsGiveMeanExtremesAndSampleDeviation)
{
    Series s;
    s.Add(Flat(0.2));
    s.Add(Flat(0.4));
    Specimen out;
    s.Store(out);
    // First, middle and last point, to show that the whole grid is covered.
    for (std::size_t j : {0u, 17u, 35u}) {
        EXPECT_DOUBLE_EQ(out.DataOriginal[j], 0.3);
        EXPECT_DOUBLE_EQ(out.DataMin[j], 0.2);
        EXPECT_DOUBLE_EQ(out.DataMax[j], 0.4);
        // The squared differences from 0.3 add up to 0.01 + 0.01 = 0.02 and are divided by N - 1 =
        // 1. Division by N would give 0.1 instead of 0.1414.
        EXPECT_NEAR(out.DataStdDev[j], std::sqrt(0.02), 1e-15);
    }
    EXPECT_NEAR(out.DataStdDev[0], 0.141421, 1e-6);
    // Store writes no further than the series' own points, so the one after the last keeps the 0
    // of a new Specimen.
    EXPECT_EQ(out.DataOriginal[36], 0.0);
}

TEST(Series, DeviationIsZeroForOneReadingAndForEqualReadings)
{
    // Three readings of 0.1 round the one-pass variance below zero.
    Series equal;
    for (int k = 0; k < 3; ++k)
        equal.Add(Flat(0.1));
    Series one;
    one.Add(Flat(0.7));
    for (int64_t j = 0; j < 36; ++j) {
        // The comparison is exact on purpose. The root of a variance just below zero would be NaN,
        // and a single reading would divide by N - 1 = 0, so both cases have to end in a plain 0.
        EXPECT_EQ(equal.StdDev(j), 0.0);
        EXPECT_EQ(one.StdDev(j), 0.0);
        EXPECT_DOUBLE_EQ(one.Min(j), 0.7);
        EXPECT_DOUBLE_EQ(one.Max(j), 0.7);
    }
}

TEST(Series, ExtremesFollowEveryReadingAndClearStartsAfresh)
{
    Series s(3);
    // At point 0 the readings are 5, 3, 7 and at point 1 they are -1, 4, 0, so the extremes come
    // from different readings and a negative one must count.
    s.Add({5, -1, 2});
    s.Add({3, 4, 2});
    s.Add({7, 0, 1});
    EXPECT_EQ(s.Min(0), 3);
    EXPECT_EQ(s.Max(0), 7);
    EXPECT_EQ(s.Min(1), -1);
    EXPECT_EQ(s.Max(1), 4);
    EXPECT_EQ(s.Count(), 3);
    // After Clear the next reading has to set the extremes anew. If the old ones survived, the
    // minimum at point 0 would stay 3 instead of becoming 9.
    s.Clear();
    s.Add({9, 9, 9});
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Min(0), 9);
    EXPECT_EQ(s.Mean(1), 9);
    EXPECT_EQ(s.Sum(2), 9);
}

TEST(Series, AnyPointCountUpTo3001AndShortReadingsRefused)
{
    // 3001 points is the largest size a Series accepts. Sizes of 0 and 3002 are refused when it is
    // built.
    Series big(3001);
    big.Add(Flat(1.0, 3001));
    big.Add(Flat(3.0, 3001));
    Specimen out;
    big.Store(out);
    EXPECT_DOUBLE_EQ(out.DataOriginal[3000], 2.0);
    EXPECT_THROW(Series(0), std::out_of_range);
    EXPECT_THROW(Series(3002), std::out_of_range);
    // A reading shorter than the series is refused before anything is counted, so the two readings
    // already added remain valid.
    EXPECT_THROW(big.Add(Flat(1.0, 36)), std::out_of_range);
    EXPECT_EQ(big.Count(), 2);
    // Points count from 0, so 3000 is the last and 3001 is already outside.
    EXPECT_THROW(big.Mean(3001), std::out_of_range);
}

TEST(Series, ConditionsKeepTheirOwnSeries)
{
    // The readings are added in turn, as when two conditions are measured side by side. Anything
    // shared between the objects would mix 0.2 and 0.4 with the 0.6 of the other.
    Series m0, m1;
    m0.Add(Flat(0.2));
    m1.Add(Flat(0.6));
    m0.Add(Flat(0.4));
    m1.Add(Flat(0.6));
    EXPECT_DOUBLE_EQ(m0.Mean(5), 0.3);
    EXPECT_DOUBLE_EQ(m1.Mean(5), 0.6);
    EXPECT_EQ(m1.StdDev(5), 0.0);
}

TEST(I1ProCycle, ConditioningPerWindow)
{
    std::vector<double> raw = Flat(250.0);
    struct Case {
        int64_t type;
        const char* filter;
        const char* illuminant;
        // at380 is the value expected at both 380 and 390 nm, and at400 the one from 400 nm on.
        // For type 3 either the filter UV-Cut or the illuminant M2 is enough to clear the first
        // two points. Type 4 is left as read, and types 0 and 1 are divided by 1000 and not cut,
        // so 250 becomes 0.25.
        double at380, at400;
    } cases[] = {
        {3, "UV-Cut", "M0", 0.0, 250.0},
        {3, "uv-cut", "", 0.0, 250.0},
        {3, "No filter", "M2", 0.0, 250.0},
        {3, "No filter", "M1", 250.0, 250.0},
        {4, "UV-Cut", "M2", 250.0, 250.0},
        {0, "UV-Cut", "M2", 0.25, 0.25},
        {1, "", "", 0.25, 0.25},
    };
    for (const Case& c : cases) {
        const auto x = ConditionI1Reading(raw, c.type, c.filter, c.illuminant);
        ASSERT_EQ(x.size(), 36u);
        EXPECT_EQ(x[0], c.at380) << c.type << c.filter << c.illuminant;
        EXPECT_EQ(x[1], c.at380) << c.type << c.filter << c.illuminant;
        EXPECT_EQ(x[2], c.at400) << c.type << c.filter << c.illuminant;
        EXPECT_EQ(x[35], c.at400) << c.type << c.filter << c.illuminant;
    }
    // The reading passed in is not changed. Conditioning works on a copy, so the same raw data can
    // be conditioned again.
    EXPECT_EQ(raw[0], 250.0);
}

TEST(I1ProCycle, UvCutZeroesAllFourStatistics)
{
    Series s;
    // The cut is made before the readings enter the series, so all four statistics come out as 0.
    // Clearing the stored mean alone would leave a minimum of 0.2 and a maximum of 0.4.
    s.Add(ConditionI1Reading(Flat(0.2), 3, "UV-Cut", ""));
    s.Add(ConditionI1Reading(Flat(0.4), 3, "UV-Cut", ""));
    Specimen out;
    s.Store(out);
    for (std::size_t j : {0u, 1u}) {
        EXPECT_EQ(out.DataOriginal[j], 0.0);
        EXPECT_EQ(out.DataMin[j], 0.0);
        EXPECT_EQ(out.DataMax[j], 0.0);
        EXPECT_EQ(out.DataStdDev[j], 0.0);
    }
    EXPECT_DOUBLE_EQ(out.DataOriginal[2], 0.3);
}

TEST(I1ProCycle, LabelSequenceOfThreeReadingsPerWindow)
{
    // The wording depends on both type and moment: type 0 says "Measure" during a series but
    // "Measuring" when ready for the next, while types 3 and 4 keep the first word and type 1 the
    // second. One word chosen per type would not do.
    struct Case {
        int64_t type;
        const char *second, *third, *ready;
    } cases[] = {
        {3, "Measure 2 of 3", "Measure 3 of 3", "Measure 1 of 3"},
        {4, "Measure 2 of 3", "Measure 3 of 3", "Measure 1 of 3"},
        {0, "Measure 2 of 3", "Measure 3 of 3", "Measuring 1 of 3"},
        {1, "Measuring 2 of 3", "Measuring 3 of 3", "Measuring 1 of 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(I1ProgressText(c.type, 2, 3), c.second);
        EXPECT_EQ(I1ProgressText(c.type, 3, 3), c.third);
        EXPECT_EQ(I1ReadyText(c.type, 3), c.ready);
    }
}

// --- Relative transmittance ---

TEST(RelativeTransmittance, ReferenceRatioThresholdAndCap)
{
    // A point is computed if its reference is above 0, not below the threshold and at least five
    // times its deviation, and the result is held at 1. The threshold of -1 in the last row lets
    // -0.2 past that check, so it is the test against 0 that stops it.
    struct Case {
        double reading, refMean, refSd, threshold, expected;
    } cases[] = {
        {0.3, 0.5, 0.05, 0.04, 0.6},   // ratio 10
        {0.6, 0.5, 0.05, 0.04, 1.0},   // capped
        {0.3, 0.5, 0.1, 0.04, 0.6},    // ratio exactly 5 still computes
        {0.3, 0.5, 0.11, 0.04, 0.0},   // ratio below 5
        {0.3, 0.5, 0.05, 0.6, 0.0},    // reference below the threshold
        {0.3, 0.5, 0.05, 0.5, 0.6},    // reference equal to the threshold passes
        {0.3, 0.5, 0.0, 0.04, 0.6},    // a steady reference passes
        {0.3, 0.0, 0.0, 0.0, 0.0},     // unmeasured: no 0/0
        {0.3, -0.2, 0.0, -1.0, 0.0},   // below 0
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RelativeTransmittance(c.reading, 1, c.refMean, c.refSd, c.threshold), c.expected, 1e-12)
            << c.reading << " " << c.refMean << " " << c.refSd << " " << c.threshold;
    // The sum of N readings is divided by N as well as by the reference.
    EXPECT_NEAR(RelativeTransmittance(0.2 + 0.4, 2, 0.5, 0.05, 0.04), 0.6, 1e-12);
}

TEST(RelativeTransmittance, StoredMeanIsRelativeTheRestRaw)
{
    InstrumentSession app;
    app.RelSpecimen = std::make_shared<Specimen>();
    for (std::size_t j = 0; j < 36; ++j) {
        app.RelSpecimen->DataOriginal[j] = 0.5;
        app.RelSpecimen->DataStdDev[j] = 0.05;
    }
    // 0.5 / 0.2 = 2.5 is below 5, which makes point 3 the one weak point of the reference.
    app.RelSpecimen->DataStdDev[3] = 0.2; // ratio 2.5
    app.RelSpecimenThreshold = 0.04;
    app.RelSpecDefined = true;

    Series s;
    s.Add(Flat(0.3));
    Specimen out;
    std::string message;
    ASSERT_TRUE(StoreRelative(s, app, out, message));
    EXPECT_NEAR(out.DataOriginal[0], 0.6, 1e-12);
    EXPECT_EQ(out.DataOriginal[3], 0.0);
    // Even where the relative mean is put to 0, the extremes keep the raw 0.3, so they are not on
    // the same scale as the mean.
    EXPECT_DOUBLE_EQ(out.DataMin[3], 0.3);
    EXPECT_DOUBLE_EQ(out.DataMax[3], 0.3);
    EXPECT_EQ(out.DataStdDev[3], 0.0);
}

TEST(RelativeTransmittance, RefusedWithoutALightBoxReference)
{
    InstrumentSession app; // as at start-up: an empty reference, not defined
    app.RelSpecimen = std::make_shared<Specimen>();
    Series s;
    s.Add(Flat(0.3));
    Specimen out;
    std::string message;
    EXPECT_FALSE(RelativeReferenceReady(app, message));
    EXPECT_EQ(message, kNoLightBoxReference);
    // Cleared so that the text found below must come from StoreRelative itself, which makes the
    // same check before storing.
    message.clear();
    EXPECT_FALSE(StoreRelative(s, app, out, message));
    EXPECT_EQ(message, kNoLightBoxReference);
    // A refusal leaves the specimen untouched. Had the series been stored, the maximum would be
    // 0.3.
    EXPECT_EQ(out.DataMax[0], 0.0);
}

// --- The completed record ---

TEST(FillSpecimen, FieldsInstrumentSettingsGridAndDate)
{
    InstrumentSession app;
    app.InstrumentName = "i1Pro";
    app.InstrumentSerialNumber = "1000001";
    app.InstrumentFilter = "UV-Cut";
    app.InstrumentGeometry = "45/0";
    app.InstrumentAperture = "4.5 mm";
    app.InstrumentIlluminant = "M2";
    // The type the connection window chose since: the measuring window's own is filed.
    app.SpectrumType = 1;

    MeasureFields f;
    f.Type = 3;
    f.Identifier1 = "Untitled-09";
    f.Identifier2 = "b";
    f.Identifier3 = "c";
    f.Material = "paper";
    f.Manufacturer = "m";
    f.Model = "x";
    f.SerialNum = "S1";
    f.ProdDate = "2026-12-01";
    f.Originator = "me";
    f.InfoNotes = "line 1\nline 2";
    f.AcquireNotes = "a\r\nb";
    // The count is typed text and is cut to a whole number, so "3.9" is filed as 3.
    f.NMeasure = "3.9";
    f.Surface = "Gloss";
    f.Backing = "White";

    Specimen s;
    // The flag asks for the instrument's serial number to be filed. The date is handed in ready
    // made, so the result does not depend on the clock.
    FillSpecimen(s, f, app, true, kI1ProGrid, "2026-12-18 01:02:03");
    EXPECT_EQ(s.Id1, "Untitled-09");
    EXPECT_EQ(s.Id2, "b");
    EXPECT_EQ(s.Id3, "c");
    EXPECT_EQ(s.Material, "paper");
    EXPECT_EQ(s.Manufacturer, "m");
    EXPECT_EQ(s.Model, "x");
    EXPECT_EQ(s.SerialNumber, "S1");
    EXPECT_EQ(s.ProductionDate, "2026-12-01");
    EXPECT_EQ(s.Surface, "Gloss");
    EXPECT_EQ(s.Originator, "me");
    EXPECT_EQ(s.Note, "line 1\nline 2");
    EXPECT_EQ(s.Instrument, "i1Pro");
    EXPECT_EQ(s.InstrSerNum, "1000001");
    EXPECT_EQ(s.Type, 3);
    EXPECT_EQ(s.Filter, "UV-Cut");
    EXPECT_EQ(s.Geometry, "45/0");
    EXPECT_EQ(s.Aperture, "4.5 mm");
    EXPECT_EQ(s.Reference, "Absolute");
    EXPECT_EQ(s.InstrIlluminant, "M2");
    EXPECT_EQ(s.Backing, "White");
    EXPECT_EQ(s.NMeasurements, 3);
    // The acquisition note is filed with its line ending exactly as given, carriage return
    // included.
    EXPECT_EQ(s.AcquireNote, "a\r\nb");
    EXPECT_EQ(s.DataStart, 380);
    EXPECT_EQ(s.DataEnd, 730);
    EXPECT_EQ(s.DataInc, 10);
    EXPECT_EQ(s.NumData, 36);
    EXPECT_EQ(s.AcquireDate, "2026-12-18 01:02:03");
}

TEST(FillSpecimen, EmptyFieldsPlaceholderDateAndNoSerialNumber)
{
    InstrumentSession app;
    app.InstrumentName = "i1Pro";
    app.InstrumentSerialNumber = "1000001";
    // The hint text of the date field counts as no date, in capitals or small letters.
    for (const char* placeholder : {"YYYY-MM-DD", "yyyy-mm-dd"}) {
        MeasureFields f;
        f.Type = 4;
        f.ProdDate = placeholder;
        Specimen s;
        FillSpecimen(s, f, app, false, kI1ProGrid, "");
        EXPECT_EQ(s.ProductionDate, "");
        EXPECT_EQ(s.InstrSerNum, "");
        // Surface and Backing turn into "N/A" when left empty, whereas an empty identifier stays
        // empty.
        EXPECT_EQ(s.Surface, "N/A");
        EXPECT_EQ(s.Backing, "N/A");
        EXPECT_EQ(s.Id1, "");
        EXPECT_EQ(s.Type, 4);
    }
    MeasureFields typed;
    // Anything other than the hint is filed as typed, with its spaces and without padding month or
    // day to two digits.
    typed.ProdDate = " 2026-1-2 ";
    Specimen s;
    FillSpecimen(s, typed, app, false, kI1ProGrid, "");
    EXPECT_EQ(s.ProductionDate, " 2026-1-2 ");
}

TEST(NextIdNum, IncrementsTruncateTowardZero)
{
    // The sum is truncated, not the increment: 10 + 2.5 = 12.5 gives 12, and -1 + 0.5 = -0.5 gives
    // 0. Cutting the increment first would leave -1, and so would rounding down. An empty or
    // unreadable increment counts as 0 and keeps the number.
    struct Case {
        int64_t from;
        const char* inc;
        int64_t to;
    } cases[] = {
        {9, "1", 10}, {10, "2.5", 12}, {10, "-1", 9}, {0, "-3", -3}, {5, "", 5}, {5, "abc", 5}, {5, "0", 5},
        {-1, "0.5", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextIdNum(c.from, c.inc), c.to) << c.from << " + " << c.inc;
}
