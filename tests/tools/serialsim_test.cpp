// The serial instrument simulator: its control lines, a device that can be
// unplugged and plugged in again, the light sources a CR accessory sees, and
// the refusals of a real instrument.
#include "ChildProcess.h"
#include "InstrumentSimulator.h"
#include "colour/ColorTables.h"
#include "colour/Integration.h"
#include "colour/LightMetrics.h"
#include "colour/Resampling.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Everything the instrument sends back for `command`, its chunks joined.
std::string Send(InstrumentSimulator& sim, const std::string& command)
{
    // Receive is called directly, with no terminal or process between, and only the bytes of the
    // chunks are used.
    std::string reply;
    for (const auto& chunk : sim.Receive(command))
        reply += chunk.Bytes;
    return reply;
}

// Writes a command to the device and collects what comes back within `ms`.
std::string Exchange(int fd, const std::string& command, int ms = 1000)
{
    // The unplug test expects this very text from a descriptor whose device has gone.
    if (write(fd, command.data(), command.size()) != static_cast<ssize_t>(command.size()))
        return "(write failed)";
    std::string reply;
    pollfd p{fd, POLLIN, 0};
    // The limit `ms` holds for each wait, not for the whole exchange. When it runs out, what has
    // come so far is returned, perhaps nothing.
    while (poll(&p, 1, ms) > 0) {
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        reply.append(buffer, static_cast<std::size_t>(n));
        if (reply.find('\n') != std::string::npos)
            break;
    }
    return reply;
}

// Returns a descriptor the caller closes, or a negative number when the device cannot be opened,
// which the tests use to see that it is gone.
int OpenDevice(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Raw mode turns off echo, line editing and the translation of carriage returns and newlines,
    // so the bytes pass unchanged both ways.
    if (fd >= 0) {
        termios raw{};
        tcgetattr(fd, &raw);
        cfmakeraw(&raw);
        tcsetattr(fd, TCSANOW, &raw);
    }
    return fd;
}

// CIE 1931 CCT of a 1 nm spectrum from 380 nm.
double Cct(const std::vector<double>& grid)
{
    double X = 0, Y = 0, Z = 0, cct = 0;
    ColorModule::SpectrumToXYZIllumAbs(grid, 0, X, Y, Z);
    // The chromaticity is each value's share of the sum: equal X, Y and Z give x = y = 1/3.
    EXPECT_TRUE(ColorModule::xytoCCT(X / (X + Y + Z), Y / (X + Y + Z), cct));
    return cct;
}

} // namespace

TEST(Serialsim, AnswersEveryControlLineOkOrWithTheError)
{
    ChildProcess sim({SERIALSIM_PATH, "photoresearch"});
    ASSERT_TRUE(sim.Started());
    // Searching backwards from position 0 can match only at the start, so rfind(text, 0) == 0
    // tests for a prefix here and in the checks below.
    ASSERT_EQ(sim.ReadLine().rfind("/dev/", 0), 0u);
    // The lines go in this order to one process, so the accessory is set before a light is chosen.
    // "replug" is refused because nothing has been unplugged, and even an empty line gets an
    // answer.
    const struct {
        const char* line;
        bool taken;
    } cases[] = {
        {"button", true},       {"target 0.8", true},   {"accessory CR-70", true}, {"light LED", true},
        {"light sodium", false}, {"frobnicate 3", false}, {"", false},              {"replug", false},
    };
    for (const auto& c : cases) {
        const std::string answer = sim.Ask(c.line);
        if (c.taken)
            EXPECT_EQ(answer, "ok") << c.line;
        else
            EXPECT_EQ(answer.rfind("error: ", 0), 0u) << c.line << ": " << answer;
    }
}

TEST(Serialsim, UnpluggedDeviceGoesAwayAndReplugGivesAWorkingOne)
{
    const TempFolder temp("serialsim");
    const std::string link = (temp / "lino").string();
    ChildProcess sim({SERIALSIM_PATH, "spectrolino", "--link", link});
    ASSERT_TRUE(sim.Started());
    const std::string path = sim.ReadLine();
    ASSERT_EQ(std::filesystem::read_symlink(link).string(), path);
    // This descriptor stays open across the unplugging, to show what a program still connected
    // would see.
    const int held = OpenDevice(link);
    ASSERT_GE(held, 0);
    EXPECT_EQ(Exchange(held, "; 0\r\n").rfind(": 11", 0), 0u);

    ASSERT_EQ(sim.Ask("unplug"), "ok");
    // The freed terminal number may go at once to another test's terminal, so
    // the device is checked through the link the simulator keeps and through
    // the descriptor still held on it.
    EXPECT_LT(OpenDevice(link), 0);
    EXPECT_EQ(Exchange(held, "; 0\r\n"), "(write failed)");
    char byte;
    // Either the end of the data (0) or an error (-1) counts as gone.
    EXPECT_LE(read(held, &byte, 1), 0);
    close(held);
    EXPECT_EQ(sim.Ask("unplug").rfind("error: ", 0), 0u);

    const std::string replugged = sim.Ask("replug");
    ASSERT_EQ(replugged.rfind("ok /dev/", 0), 0u) << replugged;
    // Dropping the three characters "ok " leaves the path: "ok /dev/pts/5" gives "/dev/pts/5".
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), replugged.substr(3));
    const int again = OpenDevice(link);
    ASSERT_GE(again, 0);
    EXPECT_EQ(Exchange(again, "; 0\r\n").rfind(": 11", 0), 0u);
    close(again);
    sim.Write("quit");
    // The simulator's output has ended or stayed silent for two seconds; ReadLine gives the same
    // text for both.
    EXPECT_EQ(sim.ReadLine(2000), "(no answer)");
    // is_symlink looks at the link itself, so a link left behind would be found even when its
    // target is gone.
    EXPECT_FALSE(std::filesystem::is_symlink(link));
}

TEST(Serialsim, TakesSimctlLinesOnItsSocketWhenAskedTo)
{
    const TempFolder temp("serialsim");
    const std::string folder = temp.Path().string();
    // The child gets its copy of the environment when it is spawned, so this has to come before
    // the ChildProcess is made.
    setenv("VANTOREL_SIM_CONTROL", folder.c_str(), 1);
    const std::string link = std::string(folder) + "/spectrolino";
    ChildProcess sim({SERIALSIM_PATH, "spectrolino", "--link", link});
    const std::string path = sim.ReadLine();
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << path;
    // Each call runs the control program once and returns its first line of output; the
    // ChildProcess is ended and reaped as the lambda returns. `words` is taken by value because
    // the program's path is put in front.
    auto simctl = [](std::vector<std::string> words) {
        words.insert(words.begin(), SIMCTL_PATH);
        ChildProcess p(words);
        return p.ReadLine();
    };
    EXPECT_EQ(simctl({"spectrolino", "button"}), "ok");
    // Only its owner may drive it.
    struct stat socket {};
    ASSERT_EQ(stat((std::string(folder) + "/spectrolino.sock").c_str(), &socket), 0);
    // The mask drops the file type bits from the mode, leaving the permissions: read and write for
    // the owner, nothing for others.
    EXPECT_EQ(socket.st_mode & 0777, 0600u);
    EXPECT_EQ(simctl({"spectrolino", "frobnicate"}).rfind("error: ", 0), 0u);
    // No such simulator has been started yet, so this is the answer to a name without a running
    // instrument.
    EXPECT_EQ(simctl({"coloreye", "button"}),
              "error: the ColorEye XTH simulator is not running; start it with scripts/run --simulated");
    EXPECT_EQ(simctl({"spectrolino", "unplug"}), "ok");
    EXPECT_LT(OpenDevice(link), 0);
    EXPECT_EQ(simctl({"spectrolino", "replug"}).rfind("ok /dev/", 0), 0u);
    // Standard input still takes lines beside the socket.
    EXPECT_EQ(sim.Ask("target 0.3"), "ok");
    sim.Write("quit");
    EXPECT_EQ(sim.ReadLine(2000), "(no answer)");
    EXPECT_FALSE(std::filesystem::exists(std::string(folder) + "/spectrolino.sock"));

    // A folder others may write to gets no socket; the instrument still runs.
    chmod(folder.c_str(), 0777);
    // The variable is still set, so this simulator is given the same folder, now writable by all.
    ChildProcess loose({SERIALSIM_PATH, "coloreye"});
    EXPECT_EQ(loose.ReadLine().rfind("/dev/", 0), 0u);
    EXPECT_EQ(loose.Ask("button"), "ok");
    EXPECT_FALSE(std::filesystem::exists(std::string(folder) + "/coloreye.sock"));
    // Children started by later tests in this process would otherwise inherit the folder.
    unsetenv("VANTOREL_SIM_CONTROL");
}

// A light reading as the light window reads it: the last nine characters of
// each spectral line, 380 to 780 nm in steps of 5 nm.
TEST(Serialsim, CrAccessoryMeasuresTheChosenLightSource)
{
    ColorModule::SetColorDefaults1();
    const struct {
        const char* light;
        double cct; // 0: the simulator's own table decides
    } cases[] = {{"A", 2856.0}, {"D65", 0.0}, {"LED", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.light);
        // A new simulator for each light, so no accessory or light carries over from the case
        // before.
        InstrumentSimulator pr(InstrumentSimulator::Kind::PhotoResearch);
        std::string error;
        pr.Control("accessory CR-70", &error);
        pr.Control(std::string("light ") + c.light, &error);
        ASSERT_EQ(error, "");
        Send(pr, "PHOTO");
        const std::string reply = Send(pr, "M5\r");
        // Reading starts at the 380 nm line, which leaves out whatever precedes the spectrum. If
        // that line were absent, substr would throw.
        std::istringstream lines(reply.substr(reply.find(" 380,")));
        std::vector<double> values;
        for (std::string line; std::getline(lines, line, '\r');) {
            // Lines end at a carriage return, so a newline after it begins the next piece; a piece
            // without a comma is no spectral line.
            if (line.find(',') == std::string::npos)
                continue;
            const std::string last = line.substr(line.size() - 9);
            EXPECT_EQ(last.size(), 9u);
            values.push_back(std::atof(last.c_str()));
            // atof gives 0 for text it cannot read, so this catches an unreadable field as well as
            // a zero value.
            EXPECT_GT(values.back(), 0.0);
            EXPECT_LT(values.back(), 1000.0);
        }
        ASSERT_EQ(values.size(), 81u);
        // One value for each nanometre from 380 to 780, both included: 401. The 81 samples are
        // interpolated to this grid so that both spectra go through the same Cct.
        std::vector<double> measured(401), table(401);
        ASSERT_TRUE(ColorModule::Interpolate5To1nm(values, 380, 780, 5, 81, measured));
        for (int i = 0; i < 401; ++i)
            table[static_cast<std::size_t>(i)] = InstrumentSimulator::LightSource(c.light, 380.0 + i);
        // Illuminant A is held to the fixed 2856 K, the others to the temperature of the
        // simulator's own table.
        const double expected = c.cct > 0 ? c.cct : Cct(table);
        EXPECT_NEAR(Cct(measured), expected, 20.0);
        // For D65 the expected value comes from the table, so the table itself is held to 6504 K
        // here.
        if (std::string(c.light) == "D65") {
            EXPECT_NEAR(expected, 6504.0, 20.0);
        }
    }
}

TEST(Serialsim, SpectrolinoRefusesAReadingBeforeItsWhiteCalibration)
{
    InstrumentSimulator lino(InstrumentSimulator::Kind::Spectrolino);
    const std::string refused = ": 37 " + std::to_string(InstrumentSimulator::kNotCalibrated);
    EXPECT_EQ(Send(lino, "; 32\r\n").rfind(refused, 0), 0u);
    // A press of the button before calibration leaves the answer to "; 7" at 0; the same press
    // after it, below, is answered with 1.
    lino.Control("button");
    EXPECT_EQ(Send(lino, "; 7\r\n").rfind(": 18 0", 0), 0u);

    EXPECT_EQ(Send(lino, "; 34 9 7\r\n").rfind(": 37 19", 0), 0u);
    // The request refused at the start now succeeds, with "; 34 9 7" as the only command between
    // that concerns calibration.
    EXPECT_EQ(Send(lino, "; 32\r\n").rfind(": 37 0\r\n", 0), 0u);
    EXPECT_NE(Send(lino, "; 7\r\n").find("18    1"), std::string::npos);
    lino.Control("button");
    EXPECT_NE(Send(lino, "; 7\r\n").find("18    1"), std::string::npos);

    // A reset forgets the white reference.
    Send(lino, "; 90 1 4 5\r\n");
    EXPECT_EQ(Send(lino, "; 32\r\n").rfind(refused, 0), 0u);
}

TEST(Serialsim, PhotoResearchTakesOnlyTheAperturesItLists)
{
    InstrumentSimulator pr(InstrumentSimulator::Kind::PhotoResearch);
    Send(pr, "PHOTO");
    const std::string list = Send(pr, "D117\r");
    EXPECT_NE(list.find("00000,1,1/4 deg,0"), std::string::npos);
    for (const char* ok : {"SF0\r", "SF1\r"})
        EXPECT_NE(Send(pr, ok).find("00000"), std::string::npos) << ok;
    // In turn: a number past the list, none at all, a negative one, a letter, and one too large
    // for 32 bits. A refusal is recognised by the missing "00000" that the accepted ones carry.
    for (const char* refused : {"SF2\r", "SF\r", "SF-1\r", "SFx\r", "SF99999999999\r"})
        EXPECT_EQ(Send(pr, refused).find("00000"), std::string::npos) << refused;
}
