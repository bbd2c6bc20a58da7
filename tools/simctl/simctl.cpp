// Drives a simulated instrument library from outside the application:
//   simctl <instrument> <command> [arguments]
// sends one control line to the library's socket in VANTOREL_SIM_CONTROL and
// prints the answer. Exits 0 when the answer ends in "ok".
#include "ControlCommands.h"
#include "ToolUsage.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Ties the word on the command line to a socket file and to the commands an instrument takes:
// "myiro" leads to FDXSDK.sock, and its Bit is tested against each command's Takes mask in Help.
struct Instrument {
    const char* Word;    // as typed
    const char* Socket;  // the library's or serialsim's socket name
    const char* Name;    // as the application names the instrument
    uint32_t Bit;
    const char* Loads;   // what makes the application load a vendor library
};

constexpr Instrument kInstruments[] = {
    {"i1pro", "i1Pro", "i1Pro", sim::I1Pro, "open the connection window first"},
    {"i1pro3", "i1Pro3", "i1Pro3", sim::I1Pro3, "open the connection window first"},
    {"myiro", "FDXSDK", "MYIRO-1", sim::Myiro, "choose the instrument first"},
    {"exact", "eXact", "eXact", sim::Exact, "choose the instrument first"},
    {"fd7", "fxAPI", "FD-7", sim::FD7, "choose the instrument and click Connect first"},
    {"photoresearch", "photoresearch", "Photo Research", sim::PhotoResearch, ""},
    {"spectrolino", "spectrolino", "Spectrolino", sim::Spectrolino, ""},
    {"coloreye", "coloreye", "ColorEye XTH", sim::ColorEye, ""},
};

// Explains a failed connection. Serial instruments are sorted out by their bit before Loads is
// used, so theirs can stay empty.
std::string NotThere(const Instrument& i)
{
    if (i.Bit & sim::AllSerial)
        return std::string("the ") + i.Name + " simulator is not running; start it with scripts/run --simulated";
    return std::string("the ") + i.Name + " library is not loaded; " + i.Loads;
}

void Help()
{
    std::printf("usage: simctl <instrument> <command> [arguments]\n"
                "       simctl --help\n\n"
                "Sends one control line to a simulated instrument of the running application\n"
                "(started by scripts/run --simulated, which sets VANTOREL_SIM_CONTROL) and\n"
                "prints its answer: \"ok\", or \"error: ...\". The serial instruments run from\n"
                "the start. A vendor library answers once the application has loaded it: the\n"
                "i1Pro and i1Pro3 ones when the connection window opens, the MYIRO-1 and eXact\n"
                "ones when chosen there, the FD-7 one at Connect.\n\n"
                "vendor libraries: i1pro, i1pro3, myiro (MYIRO-1), exact (eXact), fd7 (FD-7)\n"
                "serial instruments: photoresearch, spectrolino, coloreye (ColorEye XTH)\n");
    const struct {
        const char* Title;
        uint32_t All;
    } groups[] = {{"vendor library commands", sim::AllLibraries}, {"serial instrument commands", sim::AllSerial}};
    for (const auto& g : groups) {
        std::printf("\n%s:\n", g.Title);
        for (const sim::ControlCommand& c : sim::kControlCommands) {
            if (!(c.Takes & g.All))
                continue;
            std::string who;
            // A command whose mask equals the whole group's needs no list of names. For any other
            // mask, each instrument whose bit is set is named after "; only".
            if (c.Takes != g.All)
                for (const Instrument& i : kInstruments)
                    if (c.Takes & i.Bit)
                        who += std::string(who.empty() ? "" : ", ") + i.Word;
            std::printf("  %s\n      %s%s%s\n", c.Usage, c.Does, who.empty() ? "" : "; only ", who.c_str());
        }
    }
    std::printf("\nexamples:\n"
                "  simctl i1pro target sample 2\n"
                "  simctl fd7 press\n"
                "  simctl myiro display 1 0.5 0\n"
                "  simctl exact unplug\n"
                "  simctl i1pro log\n"
                "  simctl photoresearch light D65\n"
                "  simctl spectrolino button\n");
}

// Writes to standard output in the form the simulators use for their own errors, so a caller reads
// one stream for both, and returns the exit status for main.
int Fail(const std::string& message)
{
    std::printf("error: %s\n", message.c_str());
    return 1;
}

} // namespace

// Checks the instrument, folder, line and path before it opens the socket, so a mistake in these
// is reported without contacting a simulator. One run sends one line over one connection and reads
// until the other end closes it.
int main(int argc, char** argv)
{
    if (argc == 2 && ToolUsage::AsksForHelp(argv[1])) {
        Help();
        return 0;
    }
    // An instrument is never an option; a command's arguments may begin with "-".
    if (argc < 3 || argv[1][0] == '-')
        return ToolUsage::Refused("usage: simctl <instrument> <command> [arguments]; simctl --help lists them\n");
    const Instrument* instrument = nullptr;
    for (const Instrument& i : kInstruments)
        if (std::strcmp(argv[1], i.Word) == 0)
            instrument = &i;
    if (!instrument)
        return Fail(std::string("no instrument \"") + argv[1] +
                    "\"; choose i1pro, i1pro3, myiro, exact, fd7, photoresearch, spectrolino or coloreye");
    const char* folder = std::getenv("VANTOREL_SIM_CONTROL");
    if (!folder || !*folder)
        return Fail("VANTOREL_SIM_CONTROL is not set; start the application with scripts/run --simulated");

    std::string line;
    for (int k = 2; k < argc; ++k)
        line += std::string(k > 2 ? " " : "") + argv[k];
    // The newline marks the end of the line, so one inside an argument would split the command in
    // two. The test must come before the closing newline is added.
    if (line.find('\n') != std::string::npos)
        return Fail("a command is one line");
    line += '\n';

    const std::string path = std::string(folder) + "/" + instrument->Socket + ".sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array. Refusing an equal size as well keeps room for the terminating
    // zero, which the copy below includes through size() + 1.
    if (path.size() >= sizeof address.sun_path)
        return Fail(path + " is too long for a socket");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // A missing socket file and one that nobody listens on both fail in connect, and both are
    // reported as an instrument that is not there.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return Fail(NotThere(*instrument));
    // MSG_NOSIGNAL turns a connection closed by the other end into an error return; otherwise
    // SIGPIPE would end the program before it could print a reason. A partial send counts as a
    // failure too.
    if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
        return Fail(std::string("the ") + instrument->Name + " simulator did not take the line");

    std::string answer;
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        // The 10 seconds apply to each wait, not to the whole answer: every piece that arrives
        // starts them again, as does an interrupted poll. On a timeout, what has arrived so far is
        // not printed.
        const int ready = poll(&p, 1, 10000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return Fail(std::string("no answer from the ") + instrument->Name + " simulator");
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // 0 means the other end has closed, which is how the answer ends. A read error also stops
        // here, and the text received until then is judged.
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    std::fputs(answer.c_str(), stdout);
    // The answer is already printed, so this only prepares the test below: without trailing
    // newlines, the last one left stands just before the last line. An empty answer ends in exit
    // status 1.
    while (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    // Only the last line decides, so a longer output that closes with "ok" gives 0. With a single
    // line rfind returns npos and the whole text is tested.
    const std::size_t last = answer.rfind('\n');
    // serialsim's replug answers "ok <device>".
    return answer.substr(last == std::string::npos ? 0 : last + 1).rfind("ok", 0) == 0 ? 0 : 1;
}
