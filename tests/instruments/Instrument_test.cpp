/*
 * Covers three supports that the instrument drivers share: the defaults of the Instrument base
 * class, the lookup of functions in vendor libraries, and the storing of a light box reference
 * from repeated readings. The last two work through a platform object set for the length of a
 * test, and the library lookup also follows an environment variable that the test changes as it
 * goes.
 */
#include "instruments/Instrument.h"
#include "instruments/LightBoxReference.h"
#include "instruments/VendorLibrary.h"

#include "testing/RecordingPlatform.h"
#include "instruments/InstrumentSession.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// A driver whose available modes are given by a table with the mode number as index.
class Offers : public Instrument {
public:
    explicit Offers(std::array<bool, 4> modes) : modes_(modes) {}
    // The range is tested before the table is read, so a negative mode or one above 3 is answered
    // with false and not with a read outside the array.
    bool IsMeasureModeAvailable(int64_t mode) override { return mode >= 0 && mode < 4 && modes_[mode]; }

private:
    std::array<bool, 4> modes_;
};

} // namespace

TEST(Instrument, ABareDriverAnswersWithTheDefaults)
{
    Instrument bare;
    EXPECT_EQ(bare.Name, "Unknown");
    // 0 is the success code, so a driver that needs no connecting or calibrating can leave these
    // methods alone.
    EXPECT_EQ(bare.Connect(), 0);
    EXPECT_EQ(bare.Calibrate(Instrument::Transmissive), 0);
    EXPECT_EQ(bare.AvailableMeasureModesString(), "");
    EXPECT_EQ(bare.AvailableIlluminantsString() + bare.AvailableGeometriesString() +
                  bare.AvailableAperturesString() + bare.AvailableReflectiveFiltersString(),
              "");
    EXPECT_EQ(bare.CurrentMeasureMode, Instrument::Reflective);
    EXPECT_EQ(bare.SamplesCount, 0);
    bare.SetMeasureMode(2);
    EXPECT_EQ(bare.CurrentMeasureMode, 2);
}

TEST(Instrument, OfferedModesAreListedInTheirFixedOrder)
{
    // The text does not follow the mode numbers: Emissive-Monitor is mode 2 and Emissive-Light
    // mode 1, yet the monitor is listed first. A table with just index 1 set therefore gives
    // "Emissive-Light".
    struct Case {
        std::array<bool, 4> modes;
        const char* text;
    } cases[] = {
        {{true, true, true, true}, "Emissive-Monitor,Emissive-Light,Reflective,Transmissive"},
        {{true, false, false, true}, "Reflective,Transmissive"},
        {{false, false, false, false}, ""},
        {{false, true, false, false}, "Emissive-Light"},
    };
    for (const Case& c : cases) {
        Offers driver(c.modes);
        EXPECT_EQ(driver.AvailableMeasureModesString(), c.text);
    }
    EXPECT_EQ(Instrument::MeasureModeFromName("emissive-monitor"), 2);
    // No match gives -1, which cannot be confused with a mode, as those start at 0.
    EXPECT_EQ(Instrument::MeasureModeFromName("Flash"), -1);
}

TEST(VendorLibrary, AMissingLibraryOrFunctionIsAMessageNamingBoth)
{
    RecordingPlatform rec;
    rec.UseDynamicLoader = true;
    setPlatform(&rec);
    setenv("VANTOREL_FRAMEWORKS", "/nonexistent/folder", 1);
    EXPECT_EQ(VendorLibraryPath("libeXact.so"), "/nonexistent/folder/libeXact.so");
    // VendorFunction throws, and InstrumentActionError turns the exception into a text. An action
    // that runs through gives no text at all, as the last check of this group shows.
    const std::optional<std::string> error = InstrumentActionError([] { VendorFunction("libeXact.so", "Connect"); });
    // Fatal on purpose: the lines below dereference the optional.
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("/nonexistent/folder/libeXact.so"), std::string::npos);
    EXPECT_NE(error->find("Connect"), std::string::npos);
    EXPECT_FALSE(InstrumentActionError([] {}));

    // Now the library can be found and only the function is missing, which LibraryMissing has to
    // tell apart from the case above.
    setenv("VANTOREL_FRAMEWORKS", VANTOREL_SIM_DIR, 1);
    try {
        VendorFunction("libeXact.so", "NoSuchFunction");
        // Reached only if nothing was thrown; without it the test would pass with no error at all.
        ADD_FAILURE() << "no error";
    } catch (const FunctionNotFoundError& e) {
        EXPECT_EQ(e.Function, "NoSuchFunction");
        EXPECT_FALSE(e.LibraryMissing);
        EXPECT_EQ(e.Library, std::string(VANTOREL_SIM_DIR) + "/libeXact.so");
    }
    // Without the variable they lie in the application's library folder.
    unsetenv("VANTOREL_FRAMEWORKS");
    EXPECT_EQ(VendorLibraryPath("libi1Pro.so"),
              (std::filesystem::path(rec.ApplicationFolder()) / "Frameworks/libi1Pro.so").string());
    // rec is a local object, so the global pointer has to be taken back before it goes out of
    // scope.
    setPlatform(nullptr);
}

TEST(LightBoxReference, FourKnownReadingsGiveTheMeanAndSampleDeviation)
{
    RecordingPlatform rec;
    setPlatform(&rec);
    InstrumentSession app;
    app.RelSpecimen = std::make_shared<Specimen>();
    // Lies beyond the 36 values stored below and must survive, which means that old entries stay
    // in the array and readers have to go by NumData.
    app.RelSpecimen->DataOriginal[40] = 7.0; // an older, longer reference
    // At 380 nm 1, 2, 3, 4: mean 2.5, s = sqrt(5/3); elsewhere 100 four times.
    std::vector<std::vector<double>> readings(4, std::vector<double>(36, 100.0));
    // The squared distances from 2.5 are 2.25, 0.25, 0.25 and 2.25, together 5. Dividing by 3, one
    // less than the number of readings, gives the sample deviation; dividing by 4 would fail the
    // check.
    for (int k = 0; k < 4; ++k)
        readings[k][0] = k + 1;
    StoreLightBoxReference(app, 380, 730, 10, 36, readings);
    const Specimen& ref = *app.RelSpecimen;
    // Type 4 is the spectrum code for Transmissive.
    EXPECT_EQ(ref.Type, 4);
    EXPECT_EQ(ref.NumData, 36);
    EXPECT_DOUBLE_EQ(ref.DataOriginal[0], 2.5);
    EXPECT_NEAR(ref.DataStdDev[0], std::sqrt(5.0 / 3.0), 1e-12);
    EXPECT_EQ(ref.DataStdDev[1], 0.0); // equal readings: exactly 0, never NaN
    EXPECT_DOUBLE_EQ(ref.DataOriginal[40], 7.0);
    // The average runs over the 36 stored bands and leaves out the old entry at 40: 3502.5 / 36 is
    // about 97.29, which puts the threshold at about 7.78.
    EXPECT_DOUBLE_EQ(app.RelSpecimenAverage, (2.5 + 35 * 100.0) / 36);
    EXPECT_DOUBLE_EQ(app.RelSpecimenThreshold, 0.08 * app.RelSpecimenAverage);
    EXPECT_TRUE(app.RelSpecDefined);
    setPlatform(nullptr);
}
