// Fuzzes the serial instruments' reply parsers: the input's first byte picks
// the instrument and the operation, the rest is the instrument's reply to
// whatever is sent.
#include "settings/AppState.h"
#include "testing/RecordingPlatform.h"
#include "testing/TestSerialPort.h"
#include "dialogs/PRxxxImport.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialLink.h"
#include "instruments/Spectrolino.h"
#include "specimen/Specimen.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Plays the instrument at the far end of a serial link. The first byte modulo 8 picks a path and
// its higher bits set arguments; the remaining bytes are the reply. Some paths give the reply
// straight to a parser, others queue a TestSerialPort on the recorder and run the instrument code
// that talks to it. SerialReplyError counts as an accepted refusal, while any other exception
// escapes and ends the run. The recorder and the instrument modules' globals outlive a single
// input.
RecordingPlatform& Rec()
{
    static RecordingPlatform rec;
    // The comma expression runs once, on the first call, and installs the recorder as the platform
    // before naming its one port.
    static bool installed = (setPlatform(&rec), rec.SerialPorts = {"fuzz"}, true);
    (void)installed;
    return rec;
}

void Answering(const std::string& reply)
{
    auto port = std::make_unique<TestSerialPort>();
    port->OnWrite = [reply](TestSerialPort& p, const std::string& bytes) {
        // A command sent in one write is answered at once. Sent byte by byte, it is answered at
        // its CR, so it does not draw a reply per character.
        if (bytes.size() > 1 || bytes == "\r")
            p.Reply(reply);
    };
    Rec().SerialPortsToHand.push_back(std::move(port));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Called for its side effect: the platform must be in place before instrument code runs.
    Rec();
    const uint8_t pick = data[0];
    const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        switch (pick % 8) {
        case 0: {
            // A reading as the measuring windows and the stored-file import take it.
            PRxxx::praccname = {"MS-75", "CR-70", "MS-2.5X"};
            PRxxx::Reading r;
            std::string message;
            if (PRxxx::ParseReading(reply, r, message, (pick >> 3) & 1) && r.Status == 0) {
                // A stored measurement: its list line, its date and its specimen.
                std::vector<std::string> lines;
                PRxxxImport::StoredFileLines(reply, lines);
                // front() on an empty vector is undefined, so the raw reply stands in when no list
                // line was found.
                const auto line = PRxxxImport::SplitMeasurementLine(lines.empty() ? reply : lines.front());
                auto s = PRxxxImport::StoredSpecimen(r, line, 3, true, "", "");
                // Bit 4 picks a reference of 0.5 or of 0.0 throughout, so division by zero is
                // tried as well.
                PRxxxImport::DivideByReference(*s, std::vector<double>(401, (pick >> 4) & 1 ? 0.5 : 0.0));
                s->Init1nmData();
            }
            break;
        }
        case 1:
            // The shift leaves 0 to 31 and the modulo folds it to 0 to 12: pick = 161 gives 20,
            // then 7.
            ColorEyeXTH::ParseReply(reply, (pick >> 3) % 13);
            break;
        case 2:
            // Bit 7 feeds both arguments, so the flag is true exactly when the number is 16 or
            // more.
            Spectrolino::PickAnswer(reply, (pick >> 3) % 200, pick & 0x80);
            break;
        case 3:
        case 4: {
            // The queries read a reply that echoes their command.
            const std::string body = reply + ">";
            auto port = std::make_unique<TestSerialPort>();
            port->OnWrite = [body](TestSerialPort& p, const std::string& bytes) {
                static std::string line;
                line += bytes;
                if (bytes == "\r") {
                    // The line ends with the CR just added, so cutting one character is valid.
                    // "AB\r" is answered with "AB\r\n" and then the body.
                    p.Reply(line.substr(0, line.size() - 1) + "\r\n" + body);
                    line.clear();
                }
            };
            Rec().SerialPortsToHand.push_back(std::move(port));
            // SerConPR is a global that still holds the port of an earlier run; it is let go
            // before the next one is asked for.
            PRxxx::SerConPR.reset();
            PRxxx::SerConPR = Rec().NewSerialPort();
            PRxxx::SerConPR->Open(0, 9600);
            if (pick % 8 == 3) {
                PRxxx::PRxxx_GetAccessories();
                std::vector<std::pair<std::string, std::string>> rows;
                PRxxx::PRxxx_GetDirectory(rows);
            } else {
                static AppState app;
                std::string message;
                PRxxx::PRxxx_Calibrate_Refl(app, message);
            }
            break;
        }
        case 5:
        case 6: {
            Answering(reply);
            // A negative result means no usable connection, so the queries below are skipped.
            if (Spectrolino::Spectrolino_Initialize(0) < 0)
                break;
            std::vector<double> spectrum(36);
            Spectrolino::Spectrolino_GetSpectrum(spectrum);
            Spectrolino::Spectrolino_GetSerialNumber();
            Spectrolino::Spectrolino_GetFilter();
            Spectrolino::Spectrolino_IsMeasurementAvailable();
            break;
        }
        default:
            // No port here: the reply goes directly into the module's buffer.
            ColorEyeXTH::xthbuf = reply;
            ColorEyeXTH::ColorEyeXTH_GetTriggerData(3);
            break;
        }
    } catch (const SerialReplyError&) {
    }
    // Outside the try block, so it also runs after a refused reply; otherwise the static recorder
    // would gather messages from run to run.
    Rec().Messages.clear();
    return 0;
}
