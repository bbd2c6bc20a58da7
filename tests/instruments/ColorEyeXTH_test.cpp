/*
 * Runs the ColorEye XTH functions against a simulated instrument on a recording platform and
 * checks the bytes sent, the values parsed, and what happens when a reply is late, split, garbled
 * or too long. The connection, reply buffer, trigger flag and data arrays are shared by the driver
 * functions and outlive a test, so the fixture resets them before each one. Time is that of the
 * recording platform: tests read rec.Now and move it with rec.Advance.
 */
#include "SerialSim.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/SerialLink.h"

#include <gtest/gtest.h>

// A namespace of its own: in a batch of files the using reaches no other.
namespace ColorEyeXTHTests {
namespace {

using namespace ColorEyeXTH;

class ColorEyeXTHTest : public ::testing::Test {
protected:
    // The platform must be set and the simulator attached before Initialize, which opens the port
    // and returns the serial number. The arrays start at -1.0 so that an element never written can
    // be told from a stored reading.
    void SetUp() override
    {
        setPlatform(&rec);
        rec.SerialPorts = {"/dev/ttyUSB0"};
        SerConXTH.reset();
        xthbuf.clear();
        xthtriggered = false;
        std::fill(xthdatasci.begin(), xthdatasci.end(), -1.0);
        std::fill(xthdatasce.begin(), xthdatasce.end(), -1.0);
        port = AttachSimulator(rec, sim);
        ASSERT_EQ(ColorEyeXTH_Initialize(0), "XTH0001234");
    }
    void TearDown() override
    {
        // The connection goes first, while the platform it was opened through is still set; rec
        // ends with the fixture, SerConXTH does not.
        SerConXTH.reset();
        setPlatform(nullptr);
    }
    // Returns only what run adds, by cutting the write log at its earlier length. After SetUp the
    // log holds the four bytes "v\rR\r", so a first white calibration yields substr(4), which is
    // "C\r".
    std::string WrittenBy(const std::function<void()>& run)
    {
        const std::size_t from = port->Written().size();
        run();
        return port->Written().substr(from);
    }

    RecordingPlatform rec;
    InstrumentSimulator sim{InstrumentSimulator::Kind::ColorEyeXTH};
    TestSerialPort* port = nullptr;
};

TEST_F(ColorEyeXTHTest, CommandsGoOutAsTheirExactBytes)
{
    EXPECT_EQ(port->Log->front(), "open 0 38400");
    EXPECT_EQ(port->Written(), "v\rR\r");
    EXPECT_EQ(WrittenBy([] { EXPECT_TRUE(ColorEyeXTH_CalibrateW()); }), "C\r");
    EXPECT_EQ(WrittenBy([] { EXPECT_TRUE(ColorEyeXTH_CalibrateB()); }), "B\r");
    xthbuf = "00,12\r\n45.60"; // left by a reply cut short
    EXPECT_EQ(WrittenBy([] { ColorEyeXTH_Trigger(12); }), "T 12\r");
    EXPECT_TRUE(xthtriggered);
    EXPECT_TRUE(xthbuf.empty()); // the new reply is gathered from its start
    EXPECT_EQ(WrittenBy([] { ColorEyeXTH_Measure(2); }), "M 2\r");
    EXPECT_EQ(WrittenBy([] { ColorEyeXTH_Reset(); }), "R\r");
}

TEST_F(ColorEyeXTHTest, MeasureFillsTheComponentsOfItsCondition)
{
    ColorEyeXTH_Measure(3);
    EXPECT_TRUE(xthdataavailable);
    EXPECT_GT(xthdatasci[0], 0.0);
    // Stored values are those of the reply divided by 100, so a gap of 2.00 becomes 0.02.
    EXPECT_NEAR(xthdatasci[0] - xthdatasce[0], 0.02, 1e-9); // the second set lies 2.00 lower
    // One set is 40 values, at 0 to 39, and the element after them stays untouched.
    EXPECT_EQ(xthdatasci[40], -1.0);

    std::fill(xthdatasce.begin(), xthdatasce.end(), -1.0);
    ColorEyeXTH_Measure(2);
    EXPECT_EQ(xthdatasce[0], -1.0); // SCI only
    ColorEyeXTH_Measure(8);
    EXPECT_NEAR(xthdatasce[39], xthdatasci[39], 1e-12);

    std::fill(xthdatasci.begin(), xthdatasci.end(), -1.0);
    ColorEyeXTH_Measure(7); // no condition: nothing stored
    // The flag tells that a reply came in, not that values were stored.
    EXPECT_TRUE(xthdataavailable);
    EXPECT_EQ(xthdatasci[0], -1.0);
}

TEST_F(ColorEyeXTHTest, ParseTakesSixValuesALineAndFourOnTheSeventh)
{
    // The header line is skipped, then six lines of six values and one of four make 40. The 99 and
    // 77 at the line ends lie past those counts and must be ignored: index 6 is the 1 opening the
    // second line, and index 39 is 45.6 / 100.
    std::string reply = "header\r\n";
    for (int k = 0; k < 6; ++k)
        reply += "1,2,3,4,5,6,99\r\n";
    reply += "7,8,9,45.6,77\r\n>";
    ASSERT_EQ(ParseReply(reply, 4), 40);
    EXPECT_DOUBLE_EQ(xthdatasci[0], 0.01);
    EXPECT_DOUBLE_EQ(xthdatasci[6], 0.01);
    EXPECT_DOUBLE_EQ(xthdatasci[39], 0.456);
    EXPECT_EQ(xthdatasci[40], -1.0);
    // Missing or garbled values store nothing, and the count tells how far the reply went.
    EXPECT_EQ(ParseReply("header\r\n1,2,3\r\n>", 4), 3);
    reply.replace(reply.find("45.6"), 4, "x#?");
    EXPECT_EQ(ParseReply(reply, 4), 39);
    EXPECT_DOUBLE_EQ(xthdatasci[39], 0.456);
    // Both sets of a combined code must be whole: the first alone is not a reading.
    EXPECT_EQ(ParseReply(reply.substr(0, reply.find("7,8,9")) + "7,8,9,1\r\n", 12), 40);
    // The reply had a whole first set ending in 1, which would have put 0.01 here. Code 12 needs
    // 80 values and only 40 came, so the older 0.456 stays.
    EXPECT_DOUBLE_EQ(xthdatasci[39], 0.456);
    EXPECT_EQ(ValuesExpected(12), 80);
    EXPECT_EQ(ValuesExpected(2), 40);
    EXPECT_EQ(ParseReply(reply, 7), 0);
    EXPECT_EQ(ValuesExpected(7), 0);
}

TEST_F(ColorEyeXTHTest, TriggerReplyIsCollectedIntoTheBuffer)
{
    ColorEyeXTH_Trigger(12);
    EXPECT_FALSE(ColorEyeXTH_CollectTrigger());
    Press(sim, *port, "button");
    sim.Misbehave = "split";
    bool complete = false;
    // The bound ends the loop if the reply never completes, so a broken collector fails the
    // assertion below instead of hanging.
    for (int tick = 0; tick < 600 && !complete; ++tick) {
        rec.Advance(1);
        complete = ColorEyeXTH_CollectTrigger();
    }
    ASSERT_TRUE(complete);
    EXPECT_FALSE(xthtriggered);
    ASSERT_EQ(ColorEyeXTH_GetTriggerData(12), 80);
    EXPECT_NE(xthdatasce[0], -1.0); // both sets
    EXPECT_NE(xthdatasci[0], -1.0);
    EXPECT_EQ(xthbuf.back(), '>');
}

TEST_F(ColorEyeXTHTest, ABegunTriggerReplyThatStallsOrOverflowsIsDropped)
{
    ColorEyeXTH_Trigger(2);
    // The reply has no closing '>', so the first collect can only begin it; once kReplyLimit has
    // passed without more, the next collect throws.
    port->Reply("00,2\r\n1,2,3");
    ColorEyeXTH_CollectTrigger();
    rec.Advance(kReplyLimit);
    EXPECT_THROW(ColorEyeXTH_CollectTrigger(), SerialReplyError);
    EXPECT_TRUE(xthbuf.empty());
    EXPECT_FALSE(xthtriggered);

    ColorEyeXTH_Trigger(2);
    // One character over the maximum throws at once, with no time advanced.
    port->Reply(std::string(kMaxReply + 1, '1'));
    EXPECT_THROW(ColorEyeXTH_CollectTrigger(), SerialReplyError);
    EXPECT_TRUE(xthbuf.empty());
}

TEST_F(ColorEyeXTHTest, RepliesInPiecesAndRepliesThatNeverEnd)
{
    sim.Misbehave = "split";
    EXPECT_TRUE(ColorEyeXTH_CalibrateW()); // 16 characters over six reads
    EXPECT_TRUE(ColorEyeXTH_CalibrateB());
    sim.Misbehave = "error";
    EXPECT_FALSE(ColorEyeXTH_CalibrateW());
    sim.Misbehave = "never";
    const int64_t start = rec.Now;
    try {
        ColorEyeXTH_Measure(2);
        FAIL();
    } catch (const SerialReplyError& e) {
        EXPECT_STREQ(e.what(), "The ColorEye XTH did not answer \"M 2\" within 20 s.");
    }
    EXPECT_FALSE(xthdataavailable);
    EXPECT_LE(rec.Now - start, kReplyLimit + 2);
}

TEST(ColorEyeXTHVersion, ThePointMustFollowTheFirstCharacter)
{
    RecordingPlatform rec;
    setPlatform(&rec);
    for (const auto& [version, ok] : std::vector<std::pair<std::string, bool>>{
             {"1.05\r\n", true}, {".5\r\n", false}, {"105\r\n", false}}) {
        auto port = std::make_unique<TestSerialPort>();
        // A structured binding cannot be captured by name before C++20, so the lambda gets its own
        // copy. Any command other than "v\r" is answered with the serial number.
        port->OnWrite = [version = version](TestSerialPort& p, const std::string& b) {
            p.Reply(b == "v\r" ? version : "SN42\r\n", 5);
        };
        rec.SerialPortsToHand.push_back(std::move(port));
        EXPECT_EQ(ColorEyeXTH_Initialize(0), ok ? "SN42" : "") << version;
    }
    SerConXTH.reset();
    setPlatform(nullptr);
}

} // namespace

} // namespace ColorEyeXTHTests
