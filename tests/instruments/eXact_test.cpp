/*
 * Drives the eXact wrapper functions against a simulated library and checks both what they return
 * and which library calls they make. A reading goes through three steps: a condition becomes an
 * illuminant and a filter, these choose the spectral sets, and each set is fetched value by value
 * as fractions. Ready() brings the simulator through connecting, calibrating and a button press,
 * after which a reading is waiting.
 */
#include "SimFixture.h"

#include "instruments/eXactModule.h"

#include <cmath>

// A namespace of its own: in a batch of files the using reaches no other.
namespace eXactTests {
using namespace eXactModule;

namespace {

class eXactTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        sim.Reset();
    }
    // The order matters: calibration needs the white tile, so the sample is put in place after it,
    // and the button is pressed last so that the reading is of the sample. Clearing the log leaves
    // just the test's own calls in it.
    void Ready()
    {
        ASSERT_TRUE(eXact_Connect());
        ASSERT_TRUE(eXact_CalibrateStep("Auto"));
        sim.Target(kSample);
        sim.NoiseFree();
        sim.Control<void (*)()>("Sim_PressButton")();
        sim.ClearLog();
    }
    SimLibrary sim{"libeXact.so"};
};

} // namespace

TEST_F(eXactTest, TheConnectionCallsInTheirOrder)
{
    ASSERT_TRUE(eXact_Connect());
    eXact_SetOption("NetProfiler", "Off");
    EXPECT_EQ(eXact_GetSerialNum(), "1234567");
    EXPECT_EQ(eXact_GetOption("Measurement_Area"), "6mm");
    EXPECT_EQ(eXact_Execute("MEAS GET FILTERPOSITION"), "0");
    EXPECT_EQ(sim.Calls(), (std::vector<std::string>{"Connect()", "SetOption(NetProfiler,Off)", "GetSerialNum()",
                                                     "GetOption(Measurement_Area)",
                                                     "Execute(MEAS GET FILTERPOSITION)"}));
    sim.Target(kSample);
    EXPECT_FALSE(eXact_CalibrateStep("Auto")); // not on the white tile
    EXPECT_TRUE(eXact_Disconnect());
}

TEST_F(eXactTest, ASetIsReadAsFractionsAllOrNothing)
{
    Ready();
    EXPECT_TRUE(eXact_IsDataReady());
    EXPECT_TRUE(eXact_IsDataReady()); // until read
    // Two places more than the 31 values from 400 to 700 nm in steps of 10. The -1.0 left at index
    // 31 shows that nothing is written past the spectrum.
    std::vector<double> values(33, -1.0);
    eXact_GetSpectrum(0, values);
    const std::vector<std::string> calls = sim.Calls();
    // Two readiness queries and one call for each of the 31 wavelengths.
    ASSERT_EQ(calls.size(), 2u + 31);
    EXPECT_EQ(calls[2], "GetSpectralData(0,0)");
    EXPECT_EQ(calls.back(), "GetSpectralData(0,30)");
    // 500 nm of the simulated sample under A, given in percent
    EXPECT_NEAR(values[10], 0.1 + 0.6 * std::exp(-std::pow(50.0 / 60, 2)) + 0.01 * std::exp(-9.0), 1e-6);
    EXPECT_EQ(values[31], -1.0);
    EXPECT_FALSE(eXact_IsDataReady());
}

TEST_F(eXactTest, ConditionsChooseTheirSets)
{
    struct Case {
        const char* condition;
        std::vector<int64_t> sets;
    } cases[] = {{"M0 (Illum. A)", {0}}, {"M1 (D50)", {0}}, {"M2 (UV Cut)", {1}}, {"M3 (Polarized)", {2}},
                 {"M0+M2+M3", {0, 1, 2}}};
    for (const Case& c : cases) {
        std::string illuminant, filter;
        ASSERT_TRUE(ConditionSettings(c.condition, illuminant, filter));
        // Sets are numbered from 0. M0 and M1 both read set 0, while M0+M2+M3 reads three sets in
        // that order.
        EXPECT_EQ(SetsToRead(illuminant, filter), c.sets) << c.condition;
    }
    // An unknown filter or illuminant gives no sets instead of falling back to set 0.
    EXPECT_TRUE(SetsToRead("A", "Other").empty());
    EXPECT_TRUE(SetsToRead("D65", "None").empty());

    Ready();
    std::vector<std::vector<double>> spectra;
    std::string message;
    ASSERT_TRUE(ReadReading("M0+M2+M3", "None", spectra, message));
    ASSERT_EQ(spectra.size(), 3u);
    EXPECT_GT(spectra[0][4], spectra[1][4]); // 440 nm: no brightener glow without UV
    EXPECT_GT(spectra[0][4], spectra[2][4]); // M3: no gloss
}

TEST_F(eXactTest, AReadingWithTooFewSetsReadsNothing)
{
    Ready();
    // Two sets means numbers 0 and 1, so M0+M2+M3 fails on set 2. The count is checked before any
    // value is fetched, as the log shows.
    sim.Control<void (*)(int64_t)>("Sim_SetSetCount")(2);
    std::vector<std::vector<double>> spectra;
    std::string message;
    EXPECT_FALSE(ReadReading("M0+M2+M3", "None", spectra, message));
    EXPECT_TRUE(spectra.empty());
    EXPECT_EQ(message, "** Error ** The eXact delivered 2 spectral sets; this condition needs set 2. Nothing was read.");
    EXPECT_EQ(sim.Calls(), std::vector<std::string>{"GetSpectralSetCount()"});
    // The same two sets are enough here, because A with UV-Cut does not need set 2.
    EXPECT_TRUE(ReadReading("A", "UV-Cut", spectra, message));
}

TEST_F(eXactTest, AMissingFunctionLeavesTheValuesAlone)
{
    // Points the library lookup at a folder that does not exist, so the call throws before it
    // touches the values.
    setenv("VANTOREL_FRAMEWORKS", "/nonexistent", 1);
    std::vector<double> values(31, 0.5);
    EXPECT_THROW(eXact_GetSpectrum(0, values), FunctionNotFoundError);
    EXPECT_EQ(values, std::vector<double>(31, 0.5));
    const std::optional<std::string> error = InstrumentActionError([] { eXact_Connect(); });
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("/nonexistent/libeXact.so"), std::string::npos);
}

} // namespace eXactTests
