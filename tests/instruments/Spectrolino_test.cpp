/*
 * Drives the Spectrolino driver over a test link and checks the bytes it sends, how it reads
 * answers, and the messages it gives on failure. In the fixture's tests a simulator answers at
 * first, and a test that needs a bad or exact reply swaps the link's OnWrite handler. The driver
 * keeps its connection in the global SerConLino, so a test has to drop that link before the
 * simulator and platform behind it go. Waiting is counted on the recording platform's manual
 * clock. The last two tests build their own links, because they are about opening, replacing and
 * reusing them.
 */
#include "SerialSim.h"
#include "instruments/SerialLink.h"
#include "instruments/Spectrolino.h"
#include "instruments/InstrumentSession.h"
#include "specimen/Specimen.h"
#include "specimen/SpectrumType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <new>

// A namespace of its own: in a batch of files the using reaches no other.
namespace SpectrolinoTests {
namespace {

using namespace Spectrolino;

// Connects before each test, so a test body starts with an open link, a measured white reference
// and the connection's own traffic already in the port's log.
class SpectrolinoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPlatform(&rec);
        rec.SerialPorts = {"/dev/ttyS0", "/dev/ttyS1"};
        // The link is global and could be left from another test; Initialize below must take the
        // one queued here.
        SerConLino.reset();
        port = AttachSimulator(rec, sim);
        ASSERT_EQ(Spectrolino_Initialize(1), 9600);
        sim.WhiteMeasured = true; // readings need the white reference
    }
    void TearDown() override
    {
        // The link's handler holds a reference to sim, so the link goes while the fixture's
        // members still exist. From here on port points at nothing.
        SerConLino.reset();
        setPlatform(nullptr);
    }
    // Answers every command with `reply` (CR LF added) instead of the simulator.
    void AnswerWith(const std::string& reply)
    {
        // The reply is captured by value because the handler outlives this call. The simulator no
        // longer hears the commands, so its state stays as it was.
        port->OnWrite = [reply](TestSerialPort& p, const std::string&) { p.Reply(reply + "\r\n", 5); };
    }

    RecordingPlatform rec;
    InstrumentSimulator sim{InstrumentSimulator::Kind::Spectrolino};
    // Not owned: Initialize hands the link to SerConLino, and this pointer is good only as long as
    // that link is held.
    TestSerialPort* port = nullptr;
};

TEST_F(SpectrolinoTest, EveryCommandGoesOutAsItsExactLine)
{
    EXPECT_EQ(port->Log->front(), "open 1 9600");
    std::vector<double> spectrum(36);
    // The order matters: the reset makes the simulator forget its white reference, and the white
    // measurement further down restores it before the trigger and the spectrum need it.
    // Availability is asked before the trigger, while there is still nothing to report.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { EXPECT_EQ(Spectrolino_GetSerialNumber(), "123456"); }, "; 181\r\n"},
        {[] { EXPECT_TRUE(Spectrolino_Reset()); }, "; 90 1 4 5\r\n"},
        {[] { EXPECT_TRUE(Spectrolino_SetModeReflective()); }, "; 77 155\r\n"},
        {[] { EXPECT_TRUE(Spectrolino_SetModeEmissive()); }, "; 77 157\r\n"},
        {[] { EXPECT_TRUE(Spectrolino_SetModeMeasurementAbs()); }, "; 77 158\r\n"},
        {[] { EXPECT_TRUE(Spectrolino_SetIlluminantA()); }, "; 22 0 1 0 0\r\n"},
        {[] { EXPECT_TRUE(Spectrolino_SetIlluminantD65()); }, "; 22 0 1 2 0\r\n"},
        {[] { EXPECT_TRUE(Spectrolino_MeasureReferenceWhite()); }, "; 34 9 7\r\n"},
        {[] { EXPECT_TRUE(Spectrolino_MeasureReferenceDark()); }, "; 34 9 8\r\n"},
        {[] { EXPECT_EQ(Spectrolino_GetFilter(), 1); }, "; 0\r\n"},
        {[] { EXPECT_EQ(Spectrolino_IsMeasurementAvailable(), 0); }, "; 7\r\n"},
        {[] { EXPECT_EQ(Spectrolino_TriggerMeasurement(), 1); }, "; 32\r\n"},
        {[&spectrum] { EXPECT_EQ(Spectrolino_GetSpectrum(spectrum), 0); }, "; 184 9 0\r\n"},
    };
    for (const auto& [run, line] : cases) {
        // Written() keeps growing, so the cut at the old length leaves what this one call sent. An
        // extra command would fail the comparison as well as a wrong one.
        const std::size_t from = port->Written().size();
        run();
        EXPECT_EQ(port->Written().substr(from), line);
    }
    // The first command after opening is the filter question, sent by Initialize.
    EXPECT_EQ(port->Written().substr(0, 5), "; 0\r\n");
}

TEST_F(SpectrolinoTest, AcknowledgementsAreCheckedAtTheAnswersColon)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {": 31 0", true},
        {"noise : 31 0", true},
        {": 31 07", true}, // only the answer's characters are compared
        {": 31 5", false},
    };
    for (const auto& [reply, ok] : cases) {
        AnswerWith(reply);
        EXPECT_EQ(Spectrolino_Reset(), ok) << reply;
    }
    // An answer with another number than 11 is no filter answer and gives -1; in the next one the
    // filter is the sixth number after the colon, 5.
    AnswerWith(": 12 0");
    EXPECT_EQ(Spectrolino_GetFilter(), -1);
    AnswerWith(": 11 1 0 0 0 5 0");
    EXPECT_EQ(Spectrolino_GetFilter(), 5);
    AnswerWith(": 37 3");
    EXPECT_EQ(Spectrolino_TriggerMeasurement(), 0);
    // Runs of spaces between the numbers make no difference.
    AnswerWith(":  18    1  0");
    EXPECT_EQ(Spectrolino_IsMeasurementAvailable(), 1);
    // The serial number is built from two 16-bit words that follow these numbers, the low word
    // first.
    std::string serial = ": 182 83 112 101 99 116 114 111 108 105 110 111 0";
    for (int i = 15; i <= 29; ++i)
        serial += " 0";
    AnswerWith(serial + " 57 2");
    EXPECT_EQ(Spectrolino_GetSerialNumber(), "131129"); // 57 + 2 * 65536
    // Both words at their largest: 65535 + 65535 * 65536 = 4294967295, which a signed 32-bit
    // result could not hold.
    AnswerWith(serial + " 65535 65535");
    EXPECT_EQ(Spectrolino_GetSerialNumber(), "4294967295");
    // A word outside 0 to 65535 gives an empty serial number instead of a wrapped one; -1 and
    // 65536 lie just past either end.
    for (const char* garbled : {" 57 2555555555555555328", " -1 2", " 65536 0"}) {
        AnswerWith(serial + garbled);
        EXPECT_EQ(Spectrolino_GetSerialNumber(), "") << garbled;
    }
    // Here 112 stands where the accepted answer has 111, and the two words are absent.
    AnswerWith(": 182 83 112 101 99 116 114 111 108 105 110 112 0");
    EXPECT_EQ(Spectrolino_GetSerialNumber(), "");
}

TEST_F(SpectrolinoTest, SpectrumIsDecodedAfterItsAnswerAndNeverHalfRead)
{
    std::string answer = "x : 185 9 0";
    for (int i = 0; i < 36; ++i)
        answer += i == 0 ? " 0.0512" : " 1.5";
    AnswerWith(answer);
    // Four places more than the 36 values, so a write past the last value would show at index 36.
    std::vector<double> spectrum(40, -1.0);
    ASSERT_EQ(Spectrolino_GetSpectrum(spectrum), 0);
    EXPECT_DOUBLE_EQ(spectrum[0], 0.0512);
    EXPECT_DOUBLE_EQ(spectrum[35], 1.5);
    EXPECT_DOUBLE_EQ(spectrum[36], -1.0);

    std::fill(spectrum.begin(), spectrum.end(), -1.0);
    // Both answers begin with a readable 1.0, yet spectrum[0] must stay -1: the values are stored
    // only once the whole answer has been read.
    for (const std::string& bad : {std::string(": 185 9 0 1.0 2.0"), std::string(": 185 9 0 1.0 x#? 2")}) {
        AnswerWith(bad);
        EXPECT_EQ(Spectrolino_GetSpectrum(spectrum), -1) << bad;
        EXPECT_DOUBLE_EQ(spectrum[0], -1.0);
    }
}

TEST_F(SpectrolinoTest, SplitAndLateAnswersAreMatchedToTheirCommand)
{
    sim.Misbehave = "split";
    EXPECT_TRUE(Spectrolino_Reset());
    EXPECT_EQ(Spectrolino_GetFilter(), 1);
    sim.Misbehave = "none";
    sim.WhiteMeasured = true; // the reset forgot it
    // An availability answer left from an earlier poll arrives during the trigger.
    port->Reply(": 18 1 0\r\n", 3);
    EXPECT_EQ(Spectrolino_TriggerMeasurement(), 1);
    // The availability question flushes nothing: a late answer to the last
    // one, waiting in the port, stands in front of its own.
    AnswerWith(": 18 0 0");
    port->Reply(": 18 1 0\r\n", 0);
    // The 1 comes from the late answer; the question's own answer says 0.
    EXPECT_EQ(Spectrolino_IsMeasurementAvailable(), 1);
}

TEST_F(SpectrolinoTest, SilenceEndsWithAMessageAtTheLimit)
{
    sim.Misbehave = "never";
    const int64_t start = rec.Now;
    try {
        Spectrolino_MeasureReferenceWhite();
        FAIL();
    } catch (const SerialReplyError& e) {
        EXPECT_STREQ(e.what(), "The Spectrolino did not answer \"; 34 9 7\" within 3 s.");
    }
    EXPECT_LE(rec.Now - start, 180 + kAnswerLimit + 2);
}

TEST_F(SpectrolinoTest, ButtonPressMakesOneMeasurementAvailable)
{
    EXPECT_EQ(Spectrolino_IsMeasurementAvailable(), 0);
    Press(sim, *port, "button");
    EXPECT_EQ(Spectrolino_IsMeasurementAvailable(), 1);
    // The question before used the measurement up, so one press is reported once.
    EXPECT_EQ(Spectrolino_IsMeasurementAvailable(), 0);
}

TEST_F(SpectrolinoTest, CalibrationPathsAndTheirFailureTexts)
{
    InstrumentSession app;
    std::string message = "kept";
    app.SpectrumType = 3;
    app.InstrumentIlluminant = "A";
    app.InstrumentFilter = "None";
    ASSERT_TRUE(Spectrolino_Calibrate(app, message));
    // Success leaves the caller's message untouched.
    EXPECT_EQ(message, "kept");
    EXPECT_EQ(sim.Illuminant, "A");
    EXPECT_TRUE(sim.WhiteMeasured);

    struct Filter {
        int64_t Code;
        std::string Chosen;
        bool Ok;
    };
    // Code 7 is refused when "None" was chosen, while 3, 4 and 5 pass with the choices beside
    // them.
    for (const Filter& f : {Filter{3, "D65", true}, Filter{4, "Undefined", true}, Filter{7, "", true},
                           Filter{7, "None", false}, Filter{5, "UV-Cut", true}}) {
        sim.Filter = f.Code;
        app.InstrumentFilter = f.Chosen;
        app.InstrumentIlluminant = "D50";
        message.clear();
        EXPECT_EQ(Spectrolino_Calibrate(app, message), f.Ok) << f.Code;
        if (!f.Ok) {
            EXPECT_EQ(message, "Wrong filter installed error");
        }
    }

    app.SpectrumType = 1;
    ASSERT_TRUE(Spectrolino_Calibrate(app, message));
    EXPECT_TRUE(sim.DarkMeasured);
    EXPECT_EQ(sim.Mode, "emissive absolute");

    // Each step refused in turn.
    const std::vector<std::pair<std::string, std::string>> refusals = {
        {"; 90 1 4 5", "Reset error"},
        {"; 77 155", "Set reflective measurement mode error"},
        {"; 22 0 1 2 0", "Set illuminant D65 error"},
        {"; 34 9 7", "Measure white reference error"},
        {"; 77 157", "Set emissive measurement mode error"},
        {"; 34 9 8", "Measure dark reference error"},
        {"; 77 158", " Set absolute photometric mode error"},
        {"; 0", "Determine filter error "},
    };
    for (const auto& [refused, text] : refusals) {
        // Only the refused command gets an error; the simulator answers the others, so calibration
        // gets as far as that step. The init-capture copies the string, as the handler outlives
        // the loop's pass.
        port->OnWrite = [this, refused = refused](TestSerialPort& p, const std::string& b) {
            if (b == refused + "\r\n") {
                // The refusal takes the form that fits the question: 12 for the filter, 37 for a
                // measurement, 31 for a setting.
                p.Reply(refused == "; 0" ? ": 12 0\r\n" : refused.substr(0, 4) == "; 34" ? ": 37 5\r\n" : ": 31 5\r\n", 5);
                return;
            }
            for (const auto& c : sim.Receive(b))
                p.Reply(c.Bytes, c.Delay);
        };
        // These three commands belong to the emissive calibration, so type 1 is needed to reach
        // them; the others are met with type 3.
        const bool monitor = refused == "; 77 157" || refused == "; 34 9 8" || refused == "; 77 158";
        app.SpectrumType = monitor ? 1 : 3;
        app.InstrumentIlluminant = "D65";
        message.clear();
        EXPECT_FALSE(Spectrolino_Calibrate(app, message)) << refused;
        // Compared exactly, including the space that leads one text and the one that ends another.
        EXPECT_EQ(message, text);
    }
}

TEST_F(SpectrolinoTest, LightBoxReferenceIsWrittenOnlyAfterFourGoodReadings)
{
    InstrumentSession app;
    app.RelSpecimen = std::make_shared<Specimen>();
    // Four different levels tell a mean from any single reading: (10 + 12 + 14 + 16) / 4 = 13. The
    // squared deviations 9 + 1 + 1 + 9 = 20 are divided by 3, not 4.
    const double levels[] = {10, 12, 14, 16};
    int reading = 0;
    port->OnWrite = [&](TestSerialPort& p, const std::string& b) {
        if (b == "; 184 9 0\r\n") {
            std::string answer = ": 185 9 0";
            for (int i = 0; i < 36; ++i)
                answer += " " + std::to_string(levels[reading % 4]);
            ++reading;
            p.Reply(answer + "\r\n", 5);
            return;
        }
        for (const auto& c : sim.Receive(b))
            p.Reply(c.Bytes, c.Delay);
    };
    ASSERT_TRUE(Spectrolino_CalibrateTrans(app));
    const Specimen& ref = *app.RelSpecimen;
    EXPECT_EQ(ref.NumData, 36);
    EXPECT_EQ(ref.DataEnd, 730);
    EXPECT_DOUBLE_EQ(ref.DataOriginal[0], 13.0);
    EXPECT_NEAR(ref.DataStdDev[35], std::sqrt(20.0 / 3.0), 1e-12); // 2.58199, not sqrt(5)
    EXPECT_NEAR(app.RelSpecimenThreshold, 0.08 * 13.0, 1e-12);
    EXPECT_TRUE(app.RelSpecDefined);

    // The third availability query answers 0: nothing changes.
    app.RelSpecimen->DataOriginal[0] = -7;
    int polls = 0;
    port->OnWrite = [&](TestSerialPort& p, const std::string& b) {
        if (b == "; 7\r\n") {
            p.Reply(++polls == 3 ? ": 18 0 0\r\n" : ": 18 1 0\r\n", 2);
            return;
        }
        for (const auto& c : sim.Receive(b))
            p.Reply(c.Bytes, c.Delay);
    };
    EXPECT_FALSE(Spectrolino_CalibrateTrans(app));
    // Two readings had succeeded by then; the calibration gives up at the first 0 without asking
    // again.
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(app.RelSpecimen->DataOriginal[0], -7);
}

TEST(SpectrolinoPort, OpeningFailsWithoutWritingAndAgainClosesThePrevious)
{
    RecordingPlatform rec;
    setPlatform(&rec);
    auto closed = std::make_unique<TestSerialPort>();
    closed->OpenFails = true;
    // Kept apart from the port, which moves to the platform and then to the driver; the log is
    // read after that.
    auto log = closed->Log;
    rec.SerialPortsToHand.push_back(std::move(closed));
    EXPECT_EQ(Spectrolino_Initialize(0), -1);
    EXPECT_TRUE(log->empty());
    // An open port with no answer gives 0, as against -1 for one that would not open.
    EXPECT_EQ(Spectrolino_Initialize(0), 0); // a port where nothing answers

    InstrumentSimulator sim(InstrumentSimulator::Kind::Spectrolino);
    auto firstLog = AttachSimulator(rec, sim)->Log;
    EXPECT_EQ(Spectrolino_Initialize(0), 9600);
    AttachSimulator(rec, sim);
    EXPECT_EQ(Spectrolino_Initialize(0), 9600);
    EXPECT_EQ(firstLog->back(), "close");
    // The link refers to the local sim and would otherwise outlive it in the global.
    SerConLino.reset();
    setPlatform(nullptr);
}

// A link made where a gone one was, as the heap may place it, is another
// connection: the mode the gone link was put in is not its own, so a window
// taking it sends nothing to an instrument in no mode set yet.
TEST(SpectrolinoPort, ALinkInTheStorageOfAGoneOneIsInNoModeYet)
{
    RecordingPlatform rec;
    setPlatform(&rec);
    // Raw storage used for both links guarantees the same address, which two ordinary allocations
    // would not.
    void* place = ::operator new(sizeof(TestSerialPort));
    auto* gone = new (place) TestSerialPort;
    gone->OnWrite = [](TestSerialPort& p, const std::string&) { p.Reply(": 31 0\r\n"); };
    gone->Open(0, 9600);
    SerConLino.reset(gone);
    ASSERT_TRUE(Spectrolino_SetModeEmissive() && Spectrolino_SetModeMeasurementAbs());
    ASSERT_TRUE(Spectrolino_InOtherModeThan(SpectrumType::Reflective));
    // Ends the object but keeps its storage; reset() would free the storage too.
    SerConLino.release()->~SerialTransport();

    auto* next = new (place) TestSerialPort;
    next->Open(0, 9600);
    SerConLino.reset(next);
    EXPECT_FALSE(Spectrolino_InOtherModeThan(SpectrumType::Reflective));
    // This link has no handler, so a command sent here would go unanswered and end in an
    // exception.
    EXPECT_NO_THROW(EXPECT_TRUE(Spectrolino_SetModeFor(SpectrumType::Reflective)));
    EXPECT_EQ(next->Written(), "");
    // Released again, since the storage is freed by hand just below and must not be freed twice.
    SerConLino.release()->~SerialTransport();
    ::operator delete(place);
    setPlatform(nullptr);
}

} // namespace

} // namespace SpectrolinoTests
