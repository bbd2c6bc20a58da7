/*
 * Checks the i1Pro3 at two levels against a simulated library: the thin module calls that take a
 * device handle, and the calibration steps built on them, which find the handle in app. The
 * fixture opens the first device and clears the call log, so a test sees only its own calls.
 * Failures are injected by call number and code, then looked for in i1Pro3_errortype or in the
 * message text.
 */
#include "SimFixture.h"

#include "instruments/I1Pro3.h"
#include "instruments/I1Pro3Module.h"

// A namespace of its own: in a batch of files the using reaches no other.
namespace I1Pro3Tests {
using namespace I1Pro3Module;

namespace {

class I1Pro3Test : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        sim.Reset();
        Open(0);
    }
    // The index must be below the number of devices found. ASSERT_EQ needs a function returning
    // void, so the handle is left in app and not returned.
    void Open(int index)
    {
        std::array<void*, 9> list{};
        uint32_t count = 0;
        I1Pro3GetDevices(list, count);
        app.i1Pro3Device = list[index];
        ASSERT_EQ(I1Pro3OpenDevice(app.i1Pro3Device), 0);
        sim.ClearLog();
    }
    // The list is one string with semicolons between the modes.
    void Modes(const char* list) const
    {
        sim.Control<void (*)(int, const char*, const char*)>("Sim_SetDeviceOption")(0, "AvailableMeasurementModes", list);
    }
    SimLibrary sim{"libi1Pro3.so"};
};

} // namespace

TEST_F(I1Pro3Test, ItsTableKnowsTheInvalidHandle)
{
    EXPECT_EQ(I1Pro3GetErrorType(9), "Invalid device handle");
    EXPECT_EQ(I1Pro3GetErrorType(13), "Device not calibrated");
    // A code without an entry gives an empty text, which callers must handle themselves.
    for (int64_t code : {3, 50, 1002})
        EXPECT_EQ(I1Pro3GetErrorType(code), "");
    EXPECT_EQ(I1Pro3CloseDevice(app.i1Pro3Device), 0);
    // The handle stays in app after closing, and using it gives 9, the invalid handle of the table
    // above.
    EXPECT_EQ(I1Pro3Calibrate(app.i1Pro3Device), 9);
}

TEST_F(I1Pro3Test, DevicesOfBothVariantsAndTooMany)
{
    // Two and ten make twelve devices, but the list has nine slots and the count stops there.
    // Entry 1 is the last (SA) and entry 2 the first (LA), so the order of the devices is kept.
    sim.Control<void (*)(int, const char*)>("Sim_SetDevices")(2, "i1Pro3(SA)");
    sim.Control<void (*)(int, const char*)>("Sim_AddDevices")(10, "i1Pro3(LA)");
    std::array<void*, 9> list{};
    uint32_t count = 0;
    EXPECT_EQ(I1Pro3GetDevices(list, count), 0);
    EXPECT_EQ(count, 9u);
    std::string type;
    int64_t length = 0;
    ASSERT_EQ(I1Pro3OpenDevice(list[1]), 0);
    I1Pro3GetOption(list[1], "DeviceTypeKey", type, length);
    EXPECT_EQ(type, "i1Pro3(SA)");
    ASSERT_EQ(I1Pro3OpenDevice(list[2]), 0);
    I1Pro3GetOption(list[2], "DeviceTypeKey", type, length);
    EXPECT_EQ(type, "i1Pro3(LA)");
}

TEST_F(I1Pro3Test, EveryListedModeIsSetAndCalibratedInOrder)
{
    Modes("ReflectanceSpot;ReflectanceScan;EmissionSpot;AmbientLightSpot");
    EXPECT_TRUE(I1Pro3::Calibrate_i1Pro3_AllModes(app));
    // Two calls come first, then a set and a calibrate for each mode, in the order of the list.
    // The mode must be set before each calibration, as I1PRO3_Calibrate names only the device.
    EXPECT_EQ(sim.Calls(),
              (std::vector<std::string>{"I1PRO3_SetOption(0,PrecisionCalibration,1)",
                                        "I1PRO3_GetOption(0,AvailableMeasurementModes)",
                                        "I1PRO3_SetOption(0,MeasurementMode,ReflectanceSpot)", "I1PRO3_Calibrate(0)",
                                        "I1PRO3_SetOption(0,MeasurementMode,ReflectanceScan)", "I1PRO3_Calibrate(0)",
                                        "I1PRO3_SetOption(0,MeasurementMode,EmissionSpot)", "I1PRO3_Calibrate(0)",
                                        "I1PRO3_SetOption(0,MeasurementMode,AmbientLightSpot)", "I1PRO3_Calibrate(0)"}));
    // A failure of one mode fails the pass, even when the last mode calibrates.
    sim.Fail("I1PRO3_Calibrate", 2, 54);
    EXPECT_FALSE(I1Pro3::Calibrate_i1Pro3_AllModes(app));
    // The code of the failed second mode is still there after the later modes have succeeded.
    EXPECT_EQ(I1Pro3::i1Pro3_errortype, 54);
    // No M3 mode: nothing calibrated is no calibration.
    EXPECT_FALSE(I1Pro3::Calibrate_i1Pro3_AllM3Modes(app));

    Modes("ReflectanceSpot;ReflectanceM3Spot;ReflectanceM3Scan;");
    sim.ClearLog();
    EXPECT_TRUE(I1Pro3::Calibrate_i1Pro3_AllM3Modes(app));
    // Two opening calls and two for each of the two M3 modes. ReflectanceSpot is skipped, and the
    // empty piece after the last semicolon is not taken for a mode.
    EXPECT_EQ(sim.Calls().size(), 2u + 4);
    EXPECT_EQ(sim.Calls()[2], "I1PRO3_SetOption(0,MeasurementMode,ReflectanceM3Spot)");
}

TEST_F(I1Pro3Test, HeadTestAndTransmissiveSteps)
{
    EXPECT_TRUE(I1Pro3::IsM3HeadMounted(app));
    sim.Control<void (*)(int, const char*, const char*)>("Sim_SetDeviceOption")(0, "HasHeadSensor", "0");
    sim.ClearLog();
    EXPECT_FALSE(I1Pro3::IsM3HeadMounted(app));
    EXPECT_EQ(sim.Calls(), std::vector<std::string>{"I1PRO3_GetOption(0,HasHeadSensor)"});

    std::string message;
    // Code 72 has a text in the table; 77 below has none, so the message falls back to the number.
    // A success afterwards must empty the message left by the failure.
    sim.Fail("I1PRO3_SetOption", 1, 72);
    EXPECT_FALSE(I1Pro3::Calibrate_i1Pro3_Transmissive(app, message));
    EXPECT_EQ(message, "Wavelength shift");
    sim.Fail("I1PRO3_Calibrate", 1, 77);
    EXPECT_FALSE(I1Pro3::Calibrate_i1Pro3_Transmissive(app, message));
    EXPECT_EQ(message, "Unknown error code 77");
    ASSERT_TRUE(I1Pro3::Calibrate_i1Pro3_Transmissive(app, message));
    EXPECT_EQ(message, "");

    sim.Target(kLightBox);
    // The reference is made from four readings. Losing the third drops the whole reference: the
    // two good ones are not stored and it stays undefined.
    sim.Fail("I1PRO3_TriggerMeasurement", 3, 52);
    EXPECT_FALSE(I1Pro3::Calibrate_i1Pro3_Transmissive2(app));
    EXPECT_EQ(I1Pro3::i1Pro3_errortype, 52);
    EXPECT_FALSE(app.RelSpecDefined);
    EXPECT_EQ(app.RelSpecimen->NumData, 0);

    // A reference writes its 36 values and nothing beyond them, so NumData, not the array's size,
    // tells where valid data ends.
    app.RelSpecimen->DataOriginal[60] = 3.0; // of an earlier, longer reference
    EXPECT_TRUE(I1Pro3::Calibrate_i1Pro3_Transmissive2(app));
    EXPECT_EQ(app.RelSpecimen->NumData, 36);
    EXPECT_EQ(app.RelSpecimen->DataOriginal[60], 3.0);
    EXPECT_GT(app.RelSpecimen->DataStdDev[10], 0.0); // four readings that differ a little
    EXPECT_TRUE(app.RelSpecDefined);
}

TEST_F(I1Pro3Test, OneTriggerServesEachConditionByItsIndex)
{
    // The i1Pro3 reads M0, M1 and M2 of one trigger by the result index.
    Modes("ReflectanceSpot");
    ASSERT_TRUE(I1Pro3::Calibrate_i1Pro3_AllModes(app));
    sim.Target(kSample, 1);
    ASSERT_EQ(I1Pro3TriggerMeasurement(app.i1Pro3Device), 0);
    std::vector<double> m[3];
    const char* index[3] = {"M0", "M1", "M2"};
    // There is no new trigger inside the loop. The result index has to be set before each
    // GetSpectrum, since that call does not name the condition.
    for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(I1Pro3SetOption(app.i1Pro3Device, "ResultIndexKey", index[c]), 0);
        ASSERT_EQ(I1Pro3GetSpectrum(app.i1Pro3Device, m[c], 0), 0);
    }
    EXPECT_NE(m[0][6], m[1][6]);
    EXPECT_NE(m[0][0], m[2][0]);
    sim.Control<void (*)(int64_t)>("Sim_ReportSampleCount")(5000);
    EXPECT_EQ(I1Pro3GetNumberOfAvailableSamples(app.i1Pro3Device), 5000);
    // The count is passed on as reported, but it does not make more samples readable: sample 1 is
    // refused with code 14, although 5000 were announced.
    EXPECT_EQ(I1Pro3GetSpectrum(app.i1Pro3Device, m[0], 1), 14);
}

} // namespace I1Pro3Tests
