/*
 * Checks the calculations behind the serial instruments' acquisitions with plain numbers, with no
 * window, port or simulator involved. The accessory check decides by spectrum type and lens name
 * whether a measurement may start, and gives the text to show when it may not. The other tests
 * turn raw readings into stored values, either by conditioning them or by dividing them by a
 * reference specimen held in an InstrumentSession. Each test builds its own session and reference,
 * so the order of the tests does not matter.
 */
#include "measure/SerialAcquisition.h"

#include "measure/Series.h"
#include "instruments/InstrumentSession.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

namespace {

TEST(PRxxxAccessory, EachWindowTakesItsOwnAccessory)
{
    struct Case {
        int64_t Type;
        const char* Name;
        bool Fits;
    };
    // Names match without regard to case. Reflective and transmissive want the whole name MS-75,
    // so the longer MS-75X fails, while light and monitor accept a family by its beginning. The
    // lone "C" covers a name shorter than the beginning it is compared with.
    const std::vector<Case> cases = {
        {SpectrumType::Reflective, "MS-75", true},    {SpectrumType::Reflective, "ms-75", true},
        {SpectrumType::Reflective, "MS-75X", false},  {SpectrumType::Reflective, "CR-250", false},
        {SpectrumType::Transmissive, "ms-75", true},  {SpectrumType::Transmissive, "MS-2.5X", false},
        {SpectrumType::Light, "CR-250", true},        {SpectrumType::Light, "cr-70", true},
        {SpectrumType::Light, "MS-75", false},        {SpectrumType::Light, "C", false},
        {SpectrumType::Monitor, "MS-75X", true},      {SpectrumType::Monitor, "ms-2.5X", true},
        {SpectrumType::Monitor, "CR-250", false},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(PRxxxAccessoryFits(c.Type, c.Name, message), c.Fits) << c.Type << " " << c.Name;
    }
    // The chart windows take any lens of the MS family, and still no other.
    const std::vector<Case> chartCases = {{SpectrumType::Reflective, "MS-75X", true},
                                          {SpectrumType::Transmissive, "ms-2.5X", true},
                                          {SpectrumType::Transmissive, "CR-250", false},
                                          {SpectrumType::Reflective, "M", false}};
    // The fourth argument widens the reflective and transmissive rule from the one lens to the
    // family, so MS-75X is refused above and accepted here. "M" is again shorter than the family's
    // beginning.
    for (const Case& c : chartCases) {
        std::string message;
        EXPECT_EQ(PRxxxAccessoryFits(c.Type, c.Name, message, true), c.Fits) << c.Type << " " << c.Name;
    }
    // One string serves all three calls, so each refusal has to replace the text left by the one
    // before rather than add to it.
    std::string message;
    PRxxxAccessoryFits(SpectrumType::Transmissive, "CR-250", message);
    EXPECT_EQ(message, "The MS-75 lens must be mounted and selected for transmissive measurements.");
    PRxxxAccessoryFits(SpectrumType::Light, "MS-75", message);
    EXPECT_EQ(message, "The CR-xxx must be mounted and selected for emissive light measurements.");
    PRxxxAccessoryFits(SpectrumType::Monitor, "CR-250", message);
    EXPECT_EQ(message, "The MS-75 lens must be mounted and selected for reflective measurements.");
}

TEST(PRxxxRelative, WeakReferencePointsGiveZeroAndOnlyTransmittanceIsLimited)
{
    InstrumentSession app;
    app.RelSpecimen = std::make_shared<Specimen>();
    Specimen& ref = *app.RelSpecimen;
    // Data1nm is indexed by wavelength from 380 nm and DataStdDev by the number of the reading
    // point. At 5 nm steps point 3 is therefore Data1nm[15] but DataStdDev[3].
    std::fill(ref.Data1nm.begin(), ref.Data1nm.end(), 0.5);
    app.RelSpecimenThreshold = 0.1;
    // Points at 380, 385, 390, 395 and 400 nm (5 nm steps).
    ref.DataStdDev[1] = 0.11;  // 0.5 / 0.11 < 5: weak
    ref.DataStdDev[2] = 0.1;   // exactly 5: usable
    ref.Data1nm[15] = 0.05;    // below the threshold
    ref.Data1nm[20] = 0.0;     // never divided by, whatever the threshold
    // At 0.06 the reference of 0.05 at 395 nm falls short while the 0.5 of the other points
    // passes, so point 3 fails by the threshold and point 1 by its deviation alone.
    app.RelSpecimenThreshold = 0.06;
    const std::vector<double> values = {0.51, 0.2, 0.25, 0.3, 0.3};
    const auto refl = PRxxxRelativeReading(values, 5, SpectrumType::Reflective, app);
    const auto trans = PRxxxRelativeReading(values, 5, SpectrumType::Transmissive, app);
    // 0.51 / 0.5 = 1.02. A reflectance may exceed its reference, but a transmittance is held at 1.
    EXPECT_NEAR(refl[0], 1.02, 1e-12); // above the reference, kept
    EXPECT_EQ(trans[0], 1.0);
    EXPECT_EQ(refl[1], 0.0);
    EXPECT_NEAR(refl[2], 0.5, 1e-12);
    EXPECT_EQ(refl[3], 0.0);
    EXPECT_EQ(trans[3], 0.0);
    // With a threshold of 0 a reference of 0 is no longer below it, so the zero at 400 nm has to
    // be caught by a test of its own or 0.3 / 0 would give infinity.
    app.RelSpecimenThreshold = 0.0;
    EXPECT_EQ(PRxxxRelativeReading(values, 5, SpectrumType::Reflective, app)[4], 0.0);
    EXPECT_EQ(PRxxxRelativeReading(values, 5, SpectrumType::Transmissive, app)[4], 0.0);
}

TEST(PRxxxRelative, At4nmPointsDivideByTheirWavelengthAndAreJudgedByTheirOwnDeviation)
{
    InstrumentSession app;
    app.RelSpecimen = std::make_shared<Specimen>();
    Specimen& ref = *app.RelSpecimen;
    std::fill(ref.Data1nm.begin(), ref.Data1nm.end(), 0.5);
    app.RelSpecimenThreshold = 0.1;
    // Point 3 lies at 392 nm: Data1nm(12), judged by DataStdDev(3), exactly five times.
    ref.Data1nm[12] = 0.25;
    ref.DataStdDev[3] = 0.05;
    ref.DataStdDev[12] = 1.0; // would make it weak if judged by wavelength
    // Eleven points at 4 nm steps run from 380 to 420 nm, so the last one divides by Data1nm[40].
    std::vector<double> values(11, 0.0);
    values[3] = 0.1;
    values[10] = 0.25; // 420 nm, against 0.5
    // 0.1 / 0.25 = 0.4, allowed because 0.25 / 0.05 is exactly 5.
    EXPECT_NEAR(PRxxxRelativeReading(values, 4, SpectrumType::Reflective, app)[3], 0.4, 1e-12);
    EXPECT_NEAR(PRxxxRelativeReading(values, 4, SpectrumType::Transmissive, app)[10], 0.5, 1e-12);
    values[10] = 0.6;
    EXPECT_EQ(PRxxxRelativeReading(values, 4, SpectrumType::Transmissive, app)[10], 1.0);
    EXPECT_NEAR(PRxxxRelativeReading(values, 4, SpectrumType::Reflective, app)[10], 1.2, 1e-12);
    // 0.25 / 0.051 is about 4.9, just under the limit of 5, so the same point now gives 0.
    ref.DataStdDev[3] = 0.051;
    EXPECT_EQ(PRxxxRelativeReading(values, 4, SpectrumType::Reflective, app)[3], 0.0);
}

TEST(SpectrolinoReading, UVCutAndMonitorScale)
{
    // The 36 points run from 380 nm in 10 nm steps, so a UV cut concerns points 0 and 1 and leaves
    // 400 nm, point 2, as read.
    std::vector<double> raw(36, 120.0);
    raw[17] = 500.0;
    raw[3] = -4.0;
    const auto refl = ConditionSpectrolinoReading(raw, SpectrumType::Reflective, "uv-cut");
    EXPECT_EQ(refl[0], 0.0);
    EXPECT_EQ(refl[1], 0.0);
    EXPECT_EQ(refl[2], 120.0);
    EXPECT_EQ(ConditionSpectrolinoReading(raw, SpectrumType::Light, "UV-Cut")[1], 0.0);
    EXPECT_EQ(ConditionSpectrolinoReading(raw, SpectrumType::Reflective, "None")[0], 120.0);
    EXPECT_EQ(ConditionSpectrolinoReading(raw, SpectrumType::Transmissive, "UV-Cut")[0], 120.0);
    // Monitor readings are divided by 1000 and not cut in spite of the filter: 120 becomes 0.12 at
    // 380 nm. The negative reading keeps its sign instead of being raised to 0.
    const auto monitor = ConditionSpectrolinoReading(raw, SpectrumType::Monitor, "UV-Cut");
    EXPECT_DOUBLE_EQ(monitor[0], 0.12);
    EXPECT_DOUBLE_EQ(monitor[17], 0.5);
    EXPECT_DOUBLE_EQ(monitor[3], -0.004);
}

TEST(SpectrolinoReading, TransmittanceOfTheRunningMeanAgainstTheLightBox)
{
    // Reference 0.8 with deviation 0.01 and threshold 0.05: readings 0.2 and
    // then 0.4 give 0.25 after the first and 0.375 after the second.
    InstrumentSession app;
    app.RelSpecimen = std::make_shared<Specimen>();
    app.RelSpecimen->DataOriginal[0] = 0.8;
    app.RelSpecimen->DataStdDev[0] = 0.01;
    app.RelSpecDefined = true;
    app.RelSpecimenThreshold = 0.05;
    Series series(1);
    Specimen s;
    std::string message;
    // StoreRelative works from the whole series each time, so it can be called after each reading:
    // 0.2 / 0.8 = 0.25, then (0.6 / 2) / 0.8 = 0.375. Dividing the earlier stored result again
    // would go wrong.
    series.Add({0.2});
    ASSERT_TRUE(StoreRelative(series, app, s, message));
    EXPECT_DOUBLE_EQ(s.DataOriginal[0], 0.25);
    series.Add({0.4});
    ASSERT_TRUE(StoreRelative(series, app, s, message));
    EXPECT_DOUBLE_EQ(s.DataOriginal[0], 0.375);
    // The extremes stay raw readings. Divided by the reference they would be 0.25 and 0.5.
    EXPECT_DOUBLE_EQ(s.DataMin[0], 0.2);
    EXPECT_DOUBLE_EQ(s.DataMax[0], 0.4);
}

} // namespace
