/*
 * Runs the instrument reading code against a simulated library that logs its calls and can be told
 * to refuse one. A plan names a mode and result sets; TakeI1Reading turns it into a mode call, one
 * trigger and a fetch per result set, and hands back either the spectra or the code of the refused
 * call. Stored samples are triggered and fetched in separate steps. The tests without the fixture
 * need no device: they check how raw spectra are cleared or scaled and what a series then makes of
 * them.
 */
#include "instruments/SimFixture.h"

#include "instruments/I1Pro3Module.h"
#include "measure/ConditionSeries.h"
#include "measure/I1Reading.h"
#include "measure/Series.h"

// A namespace of its own: in a batch of files the using reaches no other.
namespace I1ReadingTests {
using namespace I1Pro3Module;

namespace {

// Hands each test an open device that is calibrated in the four modes the plans use, aimed at the
// sample, with an empty call log.
class I1ReadingTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        sim.Reset();
        // Some tests compare spectra of separate measurements for exact equality, which noise
        // would spoil.
        sim.NoiseFree();
        std::array<void*, 9> list{};
        uint32_t count = 0;
        I1Pro3GetDevices(list, count);
        device = list[0];
        ASSERT_EQ(I1Pro3OpenDevice(device), 0);
        // Calibration applies to the mode selected at that moment, hence the pair of calls per
        // mode.
        for (const char* mode : {"ReflectanceSpot", "ReflectanceM3Spot", "EmissionSpot", "AmbientLightSpot"}) {
            ASSERT_EQ(I1Pro3SetOption(device, "MeasurementMode", mode), 0);
            ASSERT_EQ(I1Pro3Calibrate(device), 0);
        }
        // The multi-condition reading selects no mode: it reads in the one calibration left.
        ASSERT_EQ(I1Pro3SetOption(device, "MeasurementMode", "ReflectanceSpot"), 0);
        sim.Target(kSample);
        // Drops the calls made above, so that a test can compare the whole log with its own calls.
        sim.ClearLog();
    }
    SimLibrary sim{"libi1Pro3.so"};
    void* device = nullptr;
    const I1Functions& lib = I1Pro3Functions();
};

} // namespace

TEST_F(I1ReadingTest, EachReadingMakesItsCallsInOrder)
{
    const std::string mode = "I1PRO3_SetOption(0,MeasurementMode,";
    const std::string trigger = "I1PRO3_TriggerMeasurement(0)";
    // The second number is the sample index; a plain reading is fetched as sample 0.
    const std::string fetch = "I1PRO3_GetSpectrum(0,0)";
    struct Case {
        I1Pro3Reading reading;
        const char* illuminant;
        // Of these readings, just the reflective one with an illuminant selects a result set, and
        // "m1" reaches the library as "M1". The others go from trigger straight to fetch, even
        // when an illuminant is given.
        std::vector<std::string> calls;
    } cases[] = {
        {I1Pro3Reading::Reflective, "m1", {mode + "ReflectanceSpot)", trigger, "I1PRO3_SetOption(0,ResultIndexKey,M1)", fetch}},
        {I1Pro3Reading::Reflective, "", {mode + "ReflectanceSpot)", trigger, fetch}},
        {I1Pro3Reading::ReflectiveM3, "M3", {mode + "ReflectanceM3Spot)", trigger, fetch}},
        {I1Pro3Reading::Transmissive, "M0", {mode + "EmissionSpot)", trigger, fetch}},
        {I1Pro3Reading::Monitor, "M0", {mode + "EmissionSpot)", trigger, fetch}},
    };
    for (const Case& c : cases) {
        sim.ClearLog();
        std::vector<std::vector<double>> spectra;
        // Starts at a value other than zero, so the check for 0 proves that the reading sets the
        // code on success too.
        int64_t code = -1;
        EXPECT_TRUE(TakeI1Reading(lib, device, I1Pro3Plan(c.reading, c.illuminant), spectra, code));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(spectra.size(), 1u);
        EXPECT_EQ(sim.Calls(), c.calls) << c.illuminant;
    }

    sim.ClearLog();
    std::vector<std::vector<double>> spectra;
    int64_t code = -1;
    // One trigger serves all three conditions, so they describe the same measurement. Each result
    // set must be selected before its fetch, as the fetch itself does not name one.
    ASSERT_TRUE(TakeI1Reading(lib, device, ConditionPlan(ConditionMethodOf(ConditionReader::I1Pro3)), spectra, code));
    EXPECT_EQ(sim.Calls(), (std::vector<std::string>{trigger, "I1PRO3_SetOption(0,ResultIndexKey,M0)", fetch,
                                                     "I1PRO3_SetOption(0,ResultIndexKey,M1)", fetch,
                                                     "I1PRO3_SetOption(0,ResultIndexKey,M2)", fetch}));
}

TEST_F(I1ReadingTest, ConditionsKeepTheirOwnSpectra)
{
    std::vector<std::vector<double>> spectra;
    int64_t code = -1;
    ASSERT_TRUE(TakeI1Reading(lib, device, ConditionPlan(ConditionMethodOf(ConditionReader::I1Pro3)), spectra, code));
    ASSERT_EQ(spectra.size(), 3u);
    // The simulated brightener glows at 440 nm (index 6) under M0 and M1, not under M2.
    EXPECT_GT(spectra[1][6], spectra[0][6]);
    EXPECT_GT(spectra[0][6], spectra[2][6]);
    EXPECT_LT(spectra[2][0], spectra[0][0]); // the UV-cut condition passes less light below 400 nm
    EXPECT_EQ(spectra[0][20], spectra[2][20]); // 580 nm: no glow, same light

    // The single-condition reading of M1 fetches the same M1 values.
    std::vector<std::vector<double>> single;
    ASSERT_TRUE(TakeI1Reading(lib, device, I1Pro3Plan(I1Pro3Reading::Reflective, "M1"), single, code));
    // This comes from a second trigger, so the exact match relies on the noise-free simulator.
    EXPECT_EQ(single[0], spectra[1]);
}

TEST(I1Pro3Conditioning, ClearingAndScalingFollowTheSetting)
{
    const std::vector<double> raw(36, 2500.0);
    struct Case {
        I1Pro3Reading reading;
        // For reflective readings either the M2 illuminant or the UV-Cut filter clears the first
        // two values. ReflectiveM3 goes by the M3 illuminant and ignores the filter, and
        // transmissive readings are never cleared. Illuminants match in either case. Monitor and
        // light readings are divided by 1000 instead, 2500 becoming 2.5, with nothing cleared.
        const char* illuminant;
        const char* filter;
        double first, rest;
    } cases[] = {
        {I1Pro3Reading::Reflective, "M0", "UV-Cut", 0, 2500}, {I1Pro3Reading::Reflective, "m2", "None", 0, 2500},
        {I1Pro3Reading::Reflective, "M1", "None", 2500, 2500}, {I1Pro3Reading::Reflective, "", "", 2500, 2500},
        {I1Pro3Reading::ReflectiveM3, "M3", "None", 0, 2500}, {I1Pro3Reading::ReflectiveM3, "m3", "Polarizer", 0, 2500},
        {I1Pro3Reading::ReflectiveM3, "M1", "UV-Cut", 2500, 2500},
        {I1Pro3Reading::Transmissive, "M2", "UV-Cut", 2500, 2500},
        {I1Pro3Reading::Monitor, "M2", "UV-Cut", 2.5, 2.5},   {I1Pro3Reading::Light, "M2", "UV-Cut", 2.5, 2.5},
    };
    for (const Case& c : cases) {
        const auto x = ConditionI1Pro3Reading(c.reading, raw, c.filter, c.illuminant);
        ASSERT_EQ(x.size(), 36u);
        EXPECT_EQ(x[0], c.first) << c.illuminant << " " << c.filter;
        EXPECT_EQ(x[1], c.first) << c.illuminant << " " << c.filter;
        // Index 2 is 400 nm, the first value that clearing leaves alone.
        EXPECT_EQ(x[2], c.rest) << c.illuminant << " " << c.filter;
    }
}

TEST_F(I1ReadingTest, EveryRefusedCallEndsTheReadingWithItsCode)
{
    struct Case {
        const char* function;
        // Counted from the Fail call, not from the start of the test: the calls made in SetUp and
        // in earlier cases do not use it up.
        int64_t nth;
        int64_t code;
    } cases[] = {
        {"I1PRO3_SetOption", 1, 10},       // the mode
        {"I1PRO3_TriggerMeasurement", 1, 13},
        {"I1PRO3_SetOption", 3, 16},       // M1's result set
        {"I1PRO3_GetSpectrum", 3, 14},     // M2's fetch
    };
    I1ReadingPlan plan = ConditionPlan(ConditionMethodOf(ConditionReader::I1Pro3));
    // The plan is a copy, so the shared table stays as it is. With a mode set, the SetOption calls
    // are the mode, M0, M1 and M2 in that order, which makes the third one M1's.
    plan.Mode = "ReflectanceSpot";
    for (const Case& c : cases) {
        sim.Fail(c.function, c.nth, c.code);
        std::vector<std::vector<double>> spectra;
        int64_t code = 0;
        EXPECT_FALSE(TakeI1Reading(lib, device, plan, spectra, code)) << c.function;
        EXPECT_EQ(code, c.code);
        // A reading is all or nothing: when M2's fetch is refused, the spectra of M0 and M1 had
        // already been fetched, yet none may reach the caller.
        EXPECT_TRUE(spectra.empty());
    }
}

TEST_F(I1ReadingTest, MessagesOfCodes)
{
    sim.Control<void (*)()>("Sim_Unplug")();
    std::vector<std::vector<double>> spectra;
    int64_t code = 0;
    EXPECT_FALSE(TakeI1Reading(lib, device, ConditionPlan(ConditionMethodOf(ConditionReader::I1Pro3)), spectra, code));
    EXPECT_EQ(code, 12);
    EXPECT_EQ(I1ErrorMessage(lib, code), "Device not connected");
    EXPECT_EQ(I1ErrorMessage(lib, 9), "Invalid device handle");
    EXPECT_EQ(I1ErrorMessage(lib, 77), "Unknown error code 77");
    // The same code 9 has a text in the other function table, so a code must be looked up with the
    // table of the library that returned it.
    EXPECT_EQ(I1ErrorMessage(I1ProFunctions(), 9), "Unknown error code 9");
}

TEST_F(I1ReadingTest, StoredSamplesAreReadByIndexAndTheirCountIsBounded)
{
    sim.Target(kLightSource);
    sim.Control<void (*)(int)>("Sim_SetStoredSamples")(3);
    const I1ReadingPlan plan = I1Pro3Plan(I1Pro3Reading::Light, "");
    int64_t code = -1;
    // Triggers without fetching, so the samples can then be read one by one.
    ASSERT_TRUE(TriggerI1Reading(lib, device, plan, code));
    ASSERT_EQ(StoredSampleCount(lib, device), 3);
    std::vector<double> first, third;
    ASSERT_TRUE(FetchStoredSample(lib, device, 0, first, code));
    ASSERT_TRUE(FetchStoredSample(lib, device, 2, third, code));
    EXPECT_NEAR(third[20] / first[20], 1.0 / 3.0, 1e-6); // the simulator's third sample is a third as bright
    // Three samples have the indexes 0 to 2. Index 3 still goes to the library, as the log below
    // shows, and its refusal supplies the code.
    EXPECT_FALSE(FetchStoredSample(lib, device, 3, third, code));
    EXPECT_EQ(code, 14);
    EXPECT_EQ(sim.Calls(), (std::vector<std::string>{"I1PRO3_SetOption(0,MeasurementMode,AmbientLightSpot)",
                                                     "I1PRO3_TriggerMeasurement(0)",
                                                     "I1PRO3_GetNumberOfAvailableSamples(0)", "I1PRO3_GetSpectrum(0,0)",
                                                     "I1PRO3_GetSpectrum(0,2)", "I1PRO3_GetSpectrum(0,3)"}));
    sim.Control<void (*)(int64_t)>("Sim_ReportSampleCount")(1000000);
    // The reported count is capped, so a caller that loops or reserves memory by it stays within a
    // fixed limit.
    EXPECT_EQ(StoredSampleCount(lib, device), kMaxStoredSamples);
}

TEST(I1Pro3Series, TransmissiveAndLightFiguresOfThreeReadings)
{
    // Raw 100, 300, 200 against a reference of 400 (SD 10, threshold 30).
    const double raw[] = {100, 300, 200};
    const double running[] = {0.25, 0.5, 0.5};
    Series t(36);
    for (int k = 0; k < 3; ++k) {
        t.Add(ConditionI1Pro3Reading(I1Pro3Reading::Transmissive, std::vector<double>(36, raw[k]), "UV-Cut", "M2"));
        // The figure is the mean so far over the reference: 100 / 400 = 0.25, then 200 / 400 = 0.5
        // for both the second and the third reading.
        EXPECT_DOUBLE_EQ(RelativeTransmittance(t.Sum(5), t.Count(), 400, 10, 30), running[k]);
    }
    // The raw value survives at index 0 although M2 and UV-Cut are given, since transmissive
    // readings are not cleared.
    EXPECT_EQ(t.Min(0), 100.0);
    EXPECT_EQ(t.Max(0), 300.0);
    // Deviations of -100, 100 and 0 from the mean 200 give 20000 / 2 = 10000, whose root is 100.
    EXPECT_DOUBLE_EQ(t.StdDev(0), 100.0);

    // Light 1000, 3000, 2000 in the library's unit.
    Series light(36);
    for (double v : {1000.0, 3000.0, 2000.0})
        light.Add(ConditionI1Pro3Reading(I1Pro3Reading::Light, std::vector<double>(36, v), "", ""));
    EXPECT_DOUBLE_EQ(light.Mean(7), 2.0);
    EXPECT_DOUBLE_EQ(light.Min(7), 1.0);
    EXPECT_DOUBLE_EQ(light.Max(7), 3.0);
    EXPECT_DOUBLE_EQ(light.StdDev(7), 1.0);
    EXPECT_DOUBLE_EQ(light.Sum(7), 6.0);
    // Scaling comes before adding, so the series holds 1, 3 and 2, and the squares add up to 1 + 9
    // + 4 = 14. Scaling the finished sum by 1000 instead would be wrong for squares.
    EXPECT_DOUBLE_EQ(light.SumSquares(7), 14.0);
}

} // namespace I1ReadingTests
