/*
 * Drives the PRxxx functions over a simulated serial port and checks the bytes sent, the state
 * filled from the answers, the ticks spent and the message each failure gives. Commands share one
 * static connection, SerConPR, to an InstrumentSimulator whose Misbehave setting spoils its
 * answers, and time is the recording platform's tick count. ParseReading is first tested alone on
 * reply texts built by Reading(); the calibration tests then send such texts through the port. The
 * connection and the accessory list are static, so the fixtures set them up and clear them around
 * each test.
 */
#include "SerialSim.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialLink.h"
#include "instruments/InstrumentSession.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PRxxxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPlatform(&rec);
        rec.SerialPorts = {"/dev/ttyS0"};
        // Drops a connection left by an earlier test before this test's port is attached.
        PRxxx::SerConPR.reset();
        port = AttachSimulator(rec, sim);
    }
    void TearDown() override
    {
        // The connection is released while the platform that handed out its port is still set.
        PRxxx::SerConPR.reset();
        setPlatform(nullptr);
    }
    // Asks for the accessories as well, because the accessory number in a reading is checked
    // against the list they fill.
    void Connect()
    {
        ASSERT_TRUE(PRxxx::PRxxx_Connect(0));
        PRxxx::PRxxx_GetAccessories();
    }
    // Written() grows for as long as the port lives, so a test notes its size first and passes it
    // here to see only the newer bytes.
    std::string WrittenSince(std::size_t from) const { return port->Written().substr(from); }

    RecordingPlatform rec;
    InstrumentSimulator sim{InstrumentSimulator::Kind::PhotoResearch};
    // Borrowed: the fixture never deletes it, and a test that attaches the simulator again has to
    // replace it.
    TestSerialPort* port = nullptr;
};

TEST_F(PRxxxTest, EveryCommandGoesOutAsItsExactBytes)
{
    ASSERT_TRUE(PRxxx::PRxxx_Connect(0));
    // The six NUL bytes need the counted constructor, since a literal turned into a string would
    // stop at the first one. "PHOTO" goes out without a carriage return; the "E" after it has one.
    EXPECT_EQ(port->Written(), std::string(6, '\0') + "PHOTO" + "E\r");
    struct Case {
        std::function<void()> Run;
        std::string Bytes;
    };
    // The cases share one connection and run in order, so the one that closes it has to stay last.
    // An aperture of -1 still sends the "C" query but is refused before any "SF" command, while 0
    // goes on to "SF0".
    const std::vector<Case> cases = {
        {[] { PRxxx::PRxxx_GetSerial(); }, "D110\r"},
        {[] { PRxxx::PRxxx_GetInstrName(); }, "D111\r"},
        {[] { PRxxx::PRxxx_GetAccessories(); }, "D112\rD116\rD117\r"},
        {[] { PRxxx::PRxxx_GetSetup(); }, "D602\r"},
        {[] {
             std::vector<std::pair<std::string, std::string>> dir;
             PRxxx::PRxxx_GetDirectory(dir);
         },
         "D411\r"},
        {[] { EXPECT_FALSE(PRxxx::PRxxx_SetAperture(-1)); }, "C\r"},
        {[] { EXPECT_TRUE(PRxxx::PRxxx_SetAperture(0)); }, "C\rSF0\r"},
        {[] { PRxxx::PRxxx_Exchange("M5", PRxxx::kReadingLimit); }, "M5\r"},
        {[] { PRxxx::PRxxx_Close(); }, "Q"},
    };
    for (const auto& c : cases) {
        const std::size_t from = port->Written().size();
        c.Run();
        EXPECT_EQ(WrittenSince(from), c.Bytes);
    }
}

TEST_F(PRxxxTest, PacedSendingTakesTenTicksPerCharacter)
{
    ASSERT_TRUE(PRxxx::PRxxx_Connect(0));
    const int64_t start = rec.Now;
    PRxxx::PRxxx_Send("", 10);
    EXPECT_EQ(rec.Now, start);
    PRxxx::PRxxx_Send("D112\r", 10);
    // Five characters, counting the carriage return, at 10 ticks each make at least 50; the empty
    // string above took none.
    EXPECT_GE(rec.Now - start, 50);
}

TEST_F(PRxxxTest, QueriesFillTheModuleState)
{
    Connect();
    PRxxx::PRxxx_GetSerial();
    PRxxx::PRxxx_GetInstrName();
    PRxxx::PRxxx_GetSetup();
    EXPECT_EQ(PRxxx::prserial, "60123456");
    EXPECT_EQ(PRxxx::prname, "PR-655");
    EXPECT_EQ(PRxxx::prnacc, 3);
    EXPECT_EQ(PRxxx::AccessoryName(0), "MS-75");
    EXPECT_EQ(PRxxx::AccessoryName(1), "CR-70");
    // Three accessories are listed, so index 3 is one past the last and gives an empty name rather
    // than an error.
    EXPECT_EQ(PRxxx::AccessoryName(3), "");
    EXPECT_EQ(PRxxx::praperturestring, "1 deg,1/4 deg");
    EXPECT_EQ(PRxxx::prcurraccname, "MS-75");
    PRxxx::PRxxx_GetAccessories(); // a second run gives the same text
    EXPECT_EQ(PRxxx::praperturestring, "1 deg,1/4 deg");

    std::vector<std::pair<std::string, std::string>> dir = {{"OLD", "4"}};
    PRxxx::PRxxx_GetDirectory(dir);
    ASSERT_EQ(dir.size(), 3u);
    EXPECT_EQ(dir[1], std::make_pair(std::string("RUN1"), std::string("2")));
    EXPECT_EQ(dir[2], std::make_pair(std::string("RUN2"), std::string("1")));
}

TEST_F(PRxxxTest, ConnectNeedsRemoteModeAndAnOpenPort)
{
    sim.Misbehave = "split"; // the answer arrives three bytes at a time
    EXPECT_TRUE(PRxxx::PRxxx_Connect(0));

    auto silent = std::make_unique<TestSerialPort>();
    // "PHOTO" is written a character at a time, so an "O" draws the REMOTE answer. Nothing after
    // that is answered, so remote mode alone must not count as a connection.
    silent->OnWrite = [](TestSerialPort& p, const std::string& b) {
        if (b == "O")
            p.Reply("REMOTE\r\n", 2);
    };
    rec.SerialPortsToHand.push_back(std::move(silent));
    EXPECT_FALSE(PRxxx::PRxxx_Connect(0));

    auto closed = std::make_unique<TestSerialPort>();
    closed->OpenFails = true;
    // The log is held through a shared pointer of its own, copied before the port is moved away,
    // so it can still be read afterwards.
    auto log = closed->Log;
    rec.SerialPortsToHand.push_back(std::move(closed));
    EXPECT_FALSE(PRxxx::PRxxx_Connect(0));
    // An empty log means that nothing was written to a port that did not open.
    EXPECT_TRUE(log->empty());
}

TEST_F(PRxxxTest, ConnectingAgainClosesThePreviousPortFirst)
{
    // Kept apart from the port, because the second connection replaces the port itself.
    auto firstLog = port->Log;
    ASSERT_TRUE(PRxxx::PRxxx_Connect(0));
    AttachSimulator(rec, sim);
    ASSERT_TRUE(PRxxx::PRxxx_Connect(0));
    EXPECT_EQ(firstLog->back(), "close");
}

TEST_F(PRxxxTest, AReplyThatNeverEndsStopsAtItsLimitWithAMessage)
{
    Connect();
    sim.Misbehave = "never";
    const int64_t start = rec.Now;
    try {
        PRxxx::PRxxx_GetSerial();
        FAIL() << "no time limit";
    } catch (const SerialReplyError& e) {
        EXPECT_STREQ(e.what(), "The Photo Research instrument did not answer \"D110\" within 10 s.");
    }
    // The 50 is the pacing of the five characters in "D110\r" at 10 ticks each; the query limit
    // and 2 ticks of slack come on top.
    EXPECT_LE(rec.Now - start, 50 + PRxxx::kQueryLimit + 2);
}

TEST_F(PRxxxTest, AnInstrumentUnpluggedDuringAReadingFailsAtOnceAndClosesQuietly)
{
    Connect();
    sim.Misbehave = "never";
    // Gone once the reading command has gone out.
    auto answer = port->OnWrite;
    port->OnWrite = [answer](TestSerialPort& p, const std::string& bytes) {
        answer(p, bytes);
        if (bytes == "\r")
            p.Unplugged = true;
    };
    const int64_t start = rec.Now;
    try {
        PRxxx::PRxxx_Exchange("M5", PRxxx::kReadingLimit);
        FAIL() << "the lost port went unnoticed";
    } catch (const SerialPortLostError& e) {
        EXPECT_STREQ(e.what(), "The Photo Research instrument is no longer connected. Check its cable, then connect "
                               "it again.");
    }
    // The two characters' pacing and a tick, not the reading's 120 s.
    EXPECT_LE(rec.Now - start, 3 * 10 + 2);
    // Any further command fails the same way before anything is sent.
    const std::size_t before = port->Written().size();
    EXPECT_THROW(PRxxx::PRxxx_GetSerial(), SerialPortLostError);
    // Closing sends no "Q" to a device that is gone, and lets the port go.
    PRxxx::PRxxx_Close();
    EXPECT_EQ(WrittenSince(before), "");
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(PRxxxTest, ALateAnswerIsNotTakenForTheNextCommands)
{
    Connect();
    // The echo's late reply lands while D110 is being sent.
    port->Reply("E\r\n00000,STALE\r\n>", 15);
    PRxxx::PRxxx_GetSerial();
    EXPECT_EQ(PRxxx::prserial, "60123456");
}

TEST_F(PRxxxTest, CountsAndNumbersOutOfRangeChangeNothing)
{
    Connect();
    sim.Misbehave = "range";
    EXPECT_THROW(PRxxx::PRxxx_GetAccessories(), SerialReplyError);
    // Connect() filled these three entries. They survive the bad reply because the new list is
    // checked before it replaces the old one.
    EXPECT_EQ(PRxxx::prnacc, 3);
    EXPECT_EQ(PRxxx::AccessoryName(0), "MS-75");
    std::vector<std::pair<std::string, std::string>> dir;
    EXPECT_THROW(PRxxx::PRxxx_GetDirectory(dir), SerialReplyError);
    EXPECT_TRUE(dir.empty());
}

// Builds a reply as the instrument sends it: the echoed command, a status line, one line per
// wavelength from 380 nm up and the closing ">". In the status line the accessory number follows
// the status code, here 0.
std::string Reading(int64_t inc, int64_t last, double value = 0.001234, const char* status = "00000")
{
    std::string r = std::string("M5\r\n") + status + ",0,1,0\r\n";
    char v[32];
    // Three decimals and an exponent keep four significant digits: 0.001234 becomes 1.234e-03
    // without loss, but a longer test value would come back rounded.
    std::snprintf(v, sizeof v, "%.3e", value);
    for (int64_t nm = 380; nm <= last; nm += inc)
        r += " " + std::to_string(nm) + "," + v + "\r\n";
    return r + ">";
}

// The accessories a connected instrument listed.
class PRxxxReading : public ::testing::Test {
protected:
    // Reading() names accessory 0, which ParseReading accepts only if the list holds it, so the
    // list is filled without a connection. The message for an unlisted number counts these three.
    void SetUp() override { PRxxx::praccname = {"MS-75", "CR-70", "MS-2.5X"}; }
    void TearDown() override { PRxxx::praccname.clear(); }
};

TEST_F(PRxxxReading, GridFollowsTheReplysOwnLastWavelength)
{
    // Points is (Last - 380) / Inc + 1: 400 / 8 + 1 = 51 up to 780 nm in steps of 8, and 399 / 3 +
    // 1 = 134 up to 779 nm in steps of 3.
    struct Case {
        int64_t Inc, Last, Points, LastNm;
    };
    for (const Case c : {Case{1, 780, 401, 780}, Case{2, 780, 201, 780}, Case{3, 779, 134, 779},
                         Case{4, 780, 101, 780}, Case{5, 780, 81, 780}, Case{5, 730, 71, 730},
                         Case{8, 780, 51, 780}, Case{10, 780, 41, 780}, Case{10, 730, 36, 730}}) {
        PRxxx::Reading r;
        std::string message;
        ASSERT_TRUE(PRxxx::ParseReading(Reading(c.Inc, c.Last), r, message)) << c.Inc;
        EXPECT_EQ(r.Increment, c.Inc);
        EXPECT_EQ(r.Points, c.Points) << c.Inc << " " << c.Last;
        EXPECT_EQ(r.LastNm, c.LastNm);
        EXPECT_DOUBLE_EQ(r.Values.front(), 0.001234);
        EXPECT_DOUBLE_EQ(r.Values.back(), 0.001234);
    }
}

TEST_F(PRxxxReading, StatusCodesAndBrokenReplies)
{
    PRxxx::Reading r;
    std::string message;
    // A reply with an error status still parses: the result is true, with the code in Status and
    // no values, and turning the code into a message is left to the caller.
    ASSERT_TRUE(PRxxx::ParseReading(Reading(5, 780, 1, "-0008"), r, message));
    EXPECT_EQ(r.Status, -8);
    EXPECT_TRUE(r.Values.empty());
    // A single wavelength line leaves no second one to take the step from.
    EXPECT_FALSE(PRxxx::ParseReading("M5\r\n00000,0,1,0\r\n 380,1.000e-03\r\n>", r, message));
    EXPECT_EQ(message, "The instrument is not returning any data.");
    // A last wavelength far past the arrays.
    EXPECT_FALSE(PRxxx::ParseReading(Reading(1, 385) .substr(0, 60) + " 99999,1.0\r\n>", r, message));
    EXPECT_NE(message.find("** Error **"), std::string::npos);
    // A reply that claims 780 nm but holds fewer lines.
    std::string cut = Reading(5, 500);
    // Placed before the closing ">", so 780 nm is the last wavelength. At 5 nm that calls for 81
    // points, but only the 25 lines from 380 to 500 nm and this one are there.
    cut.insert(cut.size() - 1, " 780,1.000e-03");
    EXPECT_FALSE(PRxxx::ParseReading(cut, r, message));
}

TEST_F(PRxxxReading, OffGridLastWavelengthAndTheValueInTheLastNineCharacters)
{
    // 779 nm at 2 nm: 200.5 points cut down to 200; the end stays at 779.
    std::string r = "M5\r\n00000,0,1,0\r\n";
    // This writes the 200 lines from 380 to 778 nm. The number 1.234e-02 is exactly nine
    // characters long, so the junk before it falls outside the part that is read.
    for (int64_t nm = 380; nm <= 778; nm += 2)
        r += " " + std::to_string(nm) + ",  junk 1.234e-02\r\n";
    r += " 779,1.234e-02\r\n>";
    PRxxx::Reading reading;
    std::string message;
    ASSERT_TRUE(PRxxx::ParseReading(r, reading, message));
    EXPECT_EQ(reading.Points, 200);
    EXPECT_EQ(reading.LastNm, 779);
    EXPECT_DOUBLE_EQ(reading.Values[0], 0.01234);
    EXPECT_DOUBLE_EQ(reading.Values[199], 0.01234);
}

TEST_F(PRxxxReading, ValuesFromOutsideAreCheckedBeforeUse)
{
    const std::string good = Reading(5, 780);
    std::string noFirst = good;
    noFirst.replace(noFirst.find(" 380,"), 5, " 381,");
    std::string gap = good;
    // Blanks the 400 nm line up to its line end. The lines after it remain, yet the reading is
    // refused as ending early, so a hole is not skipped over.
    gap.replace(gap.find(" 400,"), gap.find("\r\n", gap.find(" 400,")) - gap.find(" 400,"), " ");
    std::string otherAccessory = good;
    otherAccessory.replace(otherAccessory.find(",0,1,0"), 6, ",9,1,0");
    struct Case {
        std::string Reply;
        bool UpTo780;
        bool Accepted;
        std::string Message;
    };
    // The same reply up to 830 nm passes or fails by UpTo780 alone. In the last case the second
    // line repeats 380 nm, which makes the step 0, and no number of points can be worked out from
    // that.
    const std::vector<Case> cases = {
        {good, true, true, ""},
        {otherAccessory, false, false,
         "** Error ** The instrument reported accessory number 9, which is not one of the 3 it listed."},
        {noFirst, false, false, "** Error ** The instrument's reading has no value at 380 nm."},
        {gap, false, false, "** Error ** The instrument's reading ends before 780 nm."},
        {Reading(5, 830), false, true, ""},
        {Reading(5, 830), true, false, "** Error ** The instrument sent a reading from 380 to 830 nm in steps of 5 nm."},
        {Reading(1, 3380), false, true, ""}, // 3001 points: the arrays' whole length
        {Reading(1, 3381), false, false,
         "** Error ** The instrument sent a reading from 380 to 3381 nm in steps of 1 nm."},
        {Reading(5, 780).replace(Reading(5, 780).find(" 385,"), 5, " 380,"), false, false,
         "The instrument is not returning any data."},
    };
    for (const Case& c : cases) {
        PRxxx::Reading r;
        std::string message;
        EXPECT_EQ(PRxxx::ParseReading(c.Reply, r, message, c.UpTo780), c.Accepted) << c.Message;
        EXPECT_EQ(message, c.Message);
        if (!c.Accepted) {
            EXPECT_TRUE(r.Values.empty());
        }
    }
}

TEST(PRxxxErrors, EveryStatusCodeHasItsText)
{
    // Codes with no text of their own, such as -5, -11 and the positive 7, still give the bare
    // "Error: " rather than failing.
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {-1, "Light source not constant."},
        {-2, "Light overload \xE2\x80\x93 signal too intense."},
        {-3, "Cannot sync to light source."},
        {-4, "adaptive mode error."},
        {-5, ""},
        {-8, "Weak light \xE2\x80\x93 insufficient signal."},
        {-9, "Sync error."},
        {-10, "Cannot auto sync to light source."},
        {-11, ""},
        {-12, "Adaptive mode time out. Light source not constant."},
        {7, ""},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(PRxxx::PRxxx_Error(code), "Error: " + text) << code;
    }
}

class PRxxxCalibrationTest : public PRxxxTest {
protected:
    void SetUp() override
    {
        PRxxxTest::SetUp();
        app.RelSpecimen = std::make_shared<Specimen>();
        // The scripted readings are all positive, so finding -7 later proves that the reference
        // was not written. RelSpecDefined starts out true so that a calibration that withdraws it
        // can be noticed.
        app.RelSpecimen->DataOriginal[0] = -7; // an earlier reference
        app.RelSpecDefined = true;
        app.SpectrumType = 3;
        app.InstrumentName = "PR-655";
    }
    // Replaces the simulator's readings: reading k holds values[k] at every wavelength.
    void ScriptReadings(std::vector<double> values, int64_t last = 780)
    {
        // A value is used up only when a carriage return is written by itself; other writes, and
        // all writes once the values are spent, go to the simulator. The lambda is mutable so that
        // k keeps counting from one write to the next.
        port->OnWrite = [this, values, last, k = std::size_t(0)](TestSerialPort& p, const std::string& b) mutable {
            if (b == "\r" && k < values.size()) {
                p.Reply(Reading(5, last, values[k++]), 30);
                return;
            }
            for (const auto& c : sim.Receive(b))
                p.Reply(c.Bytes, c.Delay);
        };
    }
    InstrumentSession app;
    std::string message;
};

TEST_F(PRxxxCalibrationTest, FourReadingsGiveMeanExtremesAndSampleDeviation)
{
    Connect();
    // The mean is 5.2 / 4 = 1.3. The deviations -0.3, -0.1, 0.1 and 0.3 have squares that add up
    // to 0.2, the sum used in the check of the deviation below.
    ScriptReadings({1.0, 1.2, 1.4, 1.6});
    ASSERT_TRUE(PRxxx::PRxxx_Calibrate_Trans(app, message));
    const Specimen& ref = *app.RelSpecimen;
    EXPECT_EQ(ref.NumData, 81);
    EXPECT_EQ(ref.DataEnd, 780);
    EXPECT_EQ(ref.DataInc, 5);
    EXPECT_NEAR(ref.DataOriginal[80], 1.3, 1e-12);
    EXPECT_NEAR(ref.DataMin[0], 1.0, 1e-12);
    EXPECT_NEAR(ref.DataMax[0], 1.6, 1e-12);
    EXPECT_NEAR(ref.DataStdDev[0], std::sqrt(0.2 / 3.0), 1e-12); // divisor 3, not 4
    EXPECT_NEAR(app.RelSpecimenAverage, 1.3, 1e-12);
    // The threshold is 8 % of the average, here 0.104.
    EXPECT_NEAR(app.RelSpecimenThreshold, 0.08 * 1.3, 1e-12);
    // The four readings count as one measurement, because what is stored is their mean.
    EXPECT_EQ(ref.NMeasurements, 1);
    EXPECT_EQ(ref.Id1, "Calibration tile");
    EXPECT_TRUE(app.RelSpecDefined);
}

TEST_F(PRxxxCalibrationTest, GridEndsAtTheReplysLastWavelength)
{
    Connect();
    ScriptReadings({1, 1, 1, 1}, 730);
    ASSERT_TRUE(PRxxx::PRxxx_Calibrate_Trans(app, message));
    // (730 - 380) / 5 + 1 = 71 points: the reference takes the length of the reply and is not
    // filled out to 780 nm.
    EXPECT_EQ(app.RelSpecimen->NumData, 71);
    EXPECT_EQ(app.RelSpecimen->DataEnd, 730);
}

TEST_F(PRxxxCalibrationTest, ReflectiveDividesByTheWhiteTileOnlyWhereItHasAValue)
{
    Connect();
    app.PR_RefSpecimen = std::make_shared<Specimen>();
    std::fill(app.PR_RefSpecimen->Data1nm.begin(), app.PR_RefSpecimen->Data1nm.end(), 0.8);
    app.PR_RefSpecDefined = true;
    ScriptReadings({4, 4, 4, 4});
    ASSERT_TRUE(PRxxx::PRxxx_Calibrate_Refl(app, message));
    // The mean is divided by the tile's value, 4 / 0.8 = 5, while the maximum checked next stays
    // at the measured 4.
    EXPECT_NEAR(app.RelSpecimen->DataOriginal[0], 5.0, 1e-12);
    EXPECT_NEAR(app.RelSpecimen->DataMax[0], 4.0, 1e-12);

    // Data1nm counts from 380 nm in steps of 1, so index 100 is 480 nm, a wavelength that the 5 nm
    // grid uses. One missing tile value there refuses the whole calibration.
    app.PR_RefSpecimen->Data1nm[100] = 0.0; // 480 nm
    ScriptReadings({4, 4, 4, 4});
    // The calibration that succeeded has overwritten the marker, so it is put back before the one
    // that must fail.
    app.RelSpecimen->DataOriginal[0] = -7;
    EXPECT_FALSE(PRxxx::PRxxx_Calibrate_Refl(app, message));
    EXPECT_EQ(message, "** Error ** The white tile reference has no value at 480 nm.");
    EXPECT_EQ(app.RelSpecimen->DataOriginal[0], -7);
}

TEST_F(PRxxxCalibrationTest, EachFailingStepLeavesTheReferenceAlone)
{
    struct Case {
        std::function<void(InstrumentSimulator&)> Setup;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {[](InstrumentSimulator& s) { s.Accessory = "CR-70"; },
         "The MS-75 lens must be mounted and selected for reflective measurements."},
        {[](InstrumentSimulator& s) { s.Misbehave = "range"; },
         "The MS-75 lens must be mounted and selected for reflective measurements."},
        {[](InstrumentSimulator& s) { s.Misbehave = "error"; s.Status = -8; },
         "Error: Weak light \xE2\x80\x93 insufficient signal."},
        {[](InstrumentSimulator& s) { s.Misbehave = "garbled"; }, "The instrument is not returning any data."},
    };
    for (const auto& c : cases) {
        // A new simulator and port for each case keep one case's misbehaviour out of the next.
        sim = InstrumentSimulator(InstrumentSimulator::Kind::PhotoResearch);
        port = AttachSimulator(rec, sim);
        Connect();
        // Arranged after Connect(), so that connecting succeeds and the failure falls within the
        // calibration.
        c.Setup(sim);
        app.RelSpecDefined = true;
        EXPECT_FALSE(PRxxx::PRxxx_Calibrate_Refl(app, message));
        EXPECT_EQ(message, c.Message);
        // A failed calibration withdraws the reference by clearing this flag, although the old
        // data stay in place.
        EXPECT_FALSE(app.RelSpecDefined);
        EXPECT_EQ(app.RelSpecimen->DataOriginal[0], -7);
    }
    // A reading that never ends stops at its limit; the reference stays.
    sim.Misbehave = "never";
    // A reply that runs out of time leaves as an exception, not as false with a message like the
    // cases above, so callers have to handle both.
    EXPECT_THROW(PRxxx::PRxxx_Calibrate_Trans(app, message), SerialReplyError);
    EXPECT_EQ(app.RelSpecimen->DataOriginal[0], -7);
}

} // namespace

namespace {

// A burst far longer than any reply, ending as a reply ends, in one read.
TEST_F(PRxxxTest, AnOverlongReplyIsGarbledEvenWhenItEndsAsAReplyShould)
{
    Connect();
    port->OnWrite = [](TestSerialPort& p, const std::string&) {
        const std::string written = p.Written();
        // Looks at everything written so far, not at the latest write, because the command arrives
        // in pieces. The answer is sent once "D112\r" is complete, with 1 << 20, or 1048576, zeros
        // in it.
        if (written.size() >= 5 && written.compare(written.size() - 5, 5, "D112\r") == 0)
            p.Reply("D112\r\n" + std::string(1 << 20, '0') + ",0,0\r\n>");
    };
    try {
        PRxxx::PRxxx_GetAccessories();
        FAIL() << "an overlong reply was taken";
    } catch (const SerialReplyError& e) {
        EXPECT_NE(std::string(e.what()).find("too long"), std::string::npos) << e.what();
    }
    // The count from Connect() stands: an overlong reply is refused before the accessory list is
    // touched.
    EXPECT_EQ(PRxxx::prnacc, 3);
}

} // namespace
