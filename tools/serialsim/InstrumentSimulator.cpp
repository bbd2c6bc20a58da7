/*
 * Turns the bytes an application writes into the timed reply chunks of one of three serial
 * instruments. Receive gathers bytes in input_ until a command is complete and hands it to
 * PhotoResearch, Spectrolino or ColorEye, which change the state, build the reply text and pass it
 * through Answer. Control works on the same state from the other side: it sets levels, files and
 * faults, and its button can produce a reply that no command asked for. Order matters, as Photo
 * Research commands are ignored before PHOTO and Spectrolino readings are refused before the white
 * calibration.
 */
#include "InstrumentSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <sstream>

namespace {

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A smooth spectrum between 0.3 and 1.0 of the target level.
double Level(double target, double nm, int64_t reading)
{
    // The sine part runs from 0.30 to 1.00 of the target, with its peak near 506 nm. The reading
    // number adds 0 to 3 percent in a cycle of four, so reading 5 lies 1 percent above reading 4;
    // callers that pass 0 get a repeatable spectrum.
    return target * (0.65 + 0.35 * std::sin((nm - 380.0) / 80.0)) * (1.0 + 0.01 * static_cast<double>(reading % 4));
}

// CIE D65, 380 to 780 nm in steps of 10 nm.
constexpr double kD65[41] = {
    49.9755, 54.6482, 82.7549, 91.486,  93.4318, 86.6823, 104.865, 117.008, 117.812, 114.861, 115.923,
    108.811, 109.354, 107.802, 104.790, 107.689, 104.405, 104.046, 100.000, 96.3342, 95.788,  88.6856,
    90.0062, 89.5991, 87.6987, 83.2886, 83.6992, 80.0268, 80.2146, 82.2778, 78.2842, 69.7213, 71.6091,
    74.349,  61.604,  69.8856, 75.087,  63.5927, 46.4182, 66.8054, 63.3828};

// A blue die with a broad yellow phosphor, before scaling to 560 nm.
double Led(double nm)
{
    const double blue = (nm - 452.0) / 11.0;
    const double phosphor = (nm - 565.0) / 58.0;
    return 0.85 * std::exp(-0.5 * blue * blue) + std::exp(-0.5 * phosphor * phosphor);
}

} // namespace

// Each known source is 1 at 560 nm, which makes Target the level at that wavelength. An unknown
// name gives NaN, and Control relies on that to reject it.
double InstrumentSimulator::LightSource(const std::string& name, double nm)
{
    if (name == "A") {
        // CIE illuminant A, its defining formula with c2 = 1.435e7 nm K.
        const double c = 1.435e7 / 2848.0;
        return std::pow(560.0 / nm, 5.0) * (std::exp(c / 560.0) - 1.0) / (std::exp(c / nm) - 1.0);
    }
    if (name == "D65") {
        if (nm <= 380.0)
            return kD65[0] / 100.0;
        if (nm >= 780.0)
            return kD65[40] / 100.0;
        // Linear between the 10 nm table points: 565 nm gives at = 18.5, so i = 18 and f = 0.5,
        // and the result lies halfway between 100.0 and 96.3342, about 0.982 after the division.
        const double at = (nm - 380.0) / 10.0;
        const auto i = static_cast<std::size_t>(at);
        const double f = at - static_cast<double>(i);
        return (kD65[i] + f * (kD65[std::min<std::size_t>(i + 1, 40)] - kD65[i])) / 100.0;
    }
    if (name == "LED")
        return Led(nm) / Led(560.0);
    return std::nan("");
}

// Applies the faults that concern transmission rather than content. With "split" the pieces hold
// up to three bytes, so 7 bytes go out as 3, 3 and 1, the first after the full delay.
std::vector<InstrumentSimulator::Chunk> InstrumentSimulator::Answer(int64_t delay, const std::string& bytes)
{
    if (Misbehave == "split") {
        std::vector<Chunk> chunks;
        for (std::size_t i = 0; i < bytes.size(); i += 3)
            chunks.push_back({i == 0 ? delay : 1, bytes.substr(i, 3)});
        return chunks;
    }
    if (Misbehave == "never") {
        std::string cut = bytes;
        // The end marks go before the halving, so that even a short reply loses its end: ": 31 0"
        // with CR and LF shrinks to 6 bytes, then to ": 3".
        while (!cut.empty() && (cut.back() == '>' || cut.back() == '\n' || cut.back() == '\r'))
            cut.pop_back();
        return {{delay, cut.substr(0, cut.size() / 2)}};
    }
    if (Misbehave == "cut" && !bytes.empty())
        return {{delay, bytes.substr(0, bytes.size() - 1)}};
    return {{delay, bytes}};
}

// input_ outlives the call, so a command may arrive in several pieces, and one call may complete
// several commands, whose chunks are returned in order. CR ends a command for Photo Research and
// the ColorEye XTH, LF for the Spectrolino.
std::vector<InstrumentSimulator::Chunk> InstrumentSimulator::Receive(const std::string& bytes)
{
    std::vector<Chunk> out;
    for (char c : bytes) {
        input_ += c;
        std::string command;
        if (kind_ == Kind::PhotoResearch) {
            // PHOTO needs no CR and is looked for at the end of the input after each byte, so
            // stray bytes before it do not hide it.
            if (input_.size() >= 5 && input_.compare(input_.size() - 5, 5, "PHOTO") == 0) {
                remote_ = true;
                input_.clear();
                out.push_back({5, " REMOTE MODE\r\n"});
                continue;
            }
            if (c == 'Q' && input_ == "Q") {
                remote_ = false;
                input_.clear();
                continue;
            }
            if (c != '\r')
                continue;
            command = input_.substr(0, input_.size() - 1);
            input_.clear();
            // Outside remote mode the command is dropped without an answer. input_ is already
            // empty, so it cannot run into the next one.
            if (!remote_)
                continue;
            command.erase(0, command.find_first_not_of(std::string(1, '\0')));
            for (auto& chunk : PhotoResearch(command))
                out.push_back(chunk);
        } else if (kind_ == Kind::Spectrolino) {
            if (c != '\n')
                continue;
            command = input_;
            input_.clear();
            while (!command.empty() && (command.back() == '\n' || command.back() == '\r'))
                command.pop_back();
            for (auto& chunk : Spectrolino(command))
                out.push_back(chunk);
        } else {
            if (c != '\r')
                continue;
            command = input_.substr(0, input_.size() - 1);
            input_.clear();
            for (auto& chunk : ColorEye(command))
                out.push_back(chunk);
        }
    }
    return out;
}

const InstrumentSimulator::StoredFile* InstrumentSimulator::FindStored(const std::string& name) const
{
    for (const StoredFile& f : Stored)
        if (f.Name == name)
            return &f;
    return nullptr;
}

// Builds the status line and data lines for both M5 and R5. The reading number goes up even when
// the reading fails, so a failure also moves the variation of the next one.
std::string InstrumentSimulator::PRReading(const std::string& accessory)
{
    ++readingNumber_;
    const bool error = Misbehave == "error";
    std::string status = error ? Format("%05.0f", static_cast<double>(Status)) : "00000";
    if (error && Status < 0)
        status = "-" + Format("%04.0f", static_cast<double>(-Status));
    int64_t accessoryNumber = accessory == "MS-75" ? 0 : accessory.rfind("CR", 0) == 0 ? 1 : 2;
    if (Misbehave == "range")
        accessoryNumber = 9;
    std::string reply = status + "," + std::to_string(accessoryNumber) + ",1,0\r\n";
    if (error)
        return reply;
    // With "range" this far end serves only the extra line after the loop, because the loop also
    // stops at End: a step of 5 puts that line at 20380 nm.
    const int64_t end = Misbehave == "range" ? 380 + 4000 * Increment : End;
    // A CR accessory sees a light source: spectral irradiance in W/(m2 nm),
    // `Target` at 560 nm, kept below 1000 so every value fits its nine characters.
    const bool light = accessory.rfind("CR", 0) == 0;
    // Increment must be above 0 or the loop does not end; Control keeps it at 1 or more. The
    // defaults give 81 lines, 380 to 780 nm.
    for (int64_t nm = 380; nm <= end && nm <= End; nm += Increment) {
        if (Misbehave == "garbled" && nm == 380 + Increment) {
            reply += " xyz,garbled\r\n";
            continue;
        }
        const double at = static_cast<double>(nm);
        const double value = light ? std::min(999.0, Target * LightSource(Light, at) *
                                                         (1.0 + 0.01 * static_cast<double>(readingNumber_ % 4)))
                                   : Level(Target, at, readingNumber_);
        reply += " " + std::to_string(nm) + "," + Format("%.3e", value) + "\r\n";
    }
    if (Misbehave == "range")
        reply += " " + std::to_string(end) + ",1.000e-03\r\n";
    return reply;
}

std::vector<InstrumentSimulator::Chunk> InstrumentSimulator::PhotoResearch(const std::string& command)
{
    std::string body;
    int64_t delay = 3;
    const bool range = Misbehave == "range";
    if (command == "D110")
        body = "00000,60123456\r\n";
    else if (command == "D111")
        body = "00000,PR-655\r\n";
    else if (command == "D112")
        body = range ? "00000,500,2\r\n" : "00000,3,2\r\n";
    else if (command == "D116")
        body = range ? "00000,7,MS-75,0\r\n00000,1,CR-70,1\r\n00000,2,MS-2.5X,0\r\n"
                     : "00000,0,MS-75,0\r\n00000,1,CR-70,1\r\n00000,2,MS-2.5X,0\r\n";
    else if (command == "D117") {
        for (std::size_t i = 0; i < Apertures.size(); ++i)
            body += "00000," + std::to_string(i) + "," + Apertures[i] + ",0\r\n";
    }
    else if (command == "D602")
        body = "00000," + Accessory + ",0\r\n";
    else if (command == "D411") {
        body = "00000\r\n";
        for (const StoredFile& f : Stored)
            body += f.Name + "," + std::to_string(range ? 99999999 : f.Count) + "\r\n";
    } else if (command.rfind("D412,", 0) == 0) {
        const StoredFile* f = FindStored(command.substr(5));
        body = f ? "00000\r\n" : "00001\r\n";
        // A null f skips the loop. k % 10 keeps the minute at two digits: entry 12 reads 14:02.
        for (int64_t k = 1; f && k <= f->Count; ++k)
            body += std::to_string(k) + ",3-7-2012 14:0" + std::to_string(k % 10) + ":33\r\n";
    } else if (command.rfind("R5,", 0) == 0) {
        // R5,<measurement>,<file>
        const std::size_t comma = command.find(',', 3);
        // In R5,1,RUN2 the second comma is at 4 and the name is RUN2. Its stored accessory, CR-70
        // by default, decides the kind of reading, whatever Accessory says.
        const StoredFile* f = comma == std::string::npos ? nullptr : FindStored(command.substr(comma + 1));
        body = f ? PRReading(f->Accessory) : "-0001,0,1,0\r\n";
        delay = 10;
    } else if (command == "M5") {
        body = PRReading(Accessory);
        delay = 120;
    } else if (command.rfind("SF", 0) == 0) {
        // Only an aperture the model has: its index in decimal, nothing else.
        const std::string n = command.substr(2);
        // The order of the tests protects stoi, which throws on text without a number or one too
        // large: only one to three digits reach it. With the two default apertures SF1 is accepted
        // and SF2 refused.
        const bool known = !n.empty() && n.size() < 4 && n.find_first_not_of("0123456789") == std::string::npos &&
                           static_cast<std::size_t>(std::stoi(n)) < Apertures.size();
        body = known ? "00000\r\n" : "-0099\r\n";
    } else if (command == "C" || command == "E")
        body = "00000\r\n";
    else
        body = "-0099\r\n";
    if (Misbehave == "garbled" && command != "M5" && command != "R5")
        body = "\x01#?garbled\r\n";
    return Answer(delay, command + "\r\n" + body + ">");
}

// Commands are compared as whole strings, spaces included. State changes while the answer is
// chosen, so the error and garbled cases near the end replace only the text: a white calibration
// answered with an error still sets WhiteMeasured.
std::vector<InstrumentSimulator::Chunk> InstrumentSimulator::Spectrolino(const std::string& command)
{
    std::string answer;
    int64_t delay = 5;
    if (command == "; 0")
        answer = ": 11 1 0 0 0 " + std::to_string(Filter) + " 0";
    else if (command == "; 181") {
        answer = ": 182 83 112 101 99 116 114 111 108 105 110 111 0";
        for (int i = 15; i <= 29; ++i)
            answer += " 0";
        // The low 16 bits come first, then the high ones: 57920 + 1 * 65536.
        answer += " 57920 1"; // 123456
    } else if (command == "; 90 1 4 5") {
        Mode = "reflective";
        WhiteMeasured = DarkMeasured = false;
        answer = ": 31 0";
    } else if (command == "; 77 155" || command == "; 77 157" || command == "; 77 158") {
        Mode = command == "; 77 155" ? "reflective" : command == "; 77 157" ? "emissive" : Mode + " absolute";
        answer = ": 31 0";
    } else if (command == "; 22 0 1 0 0" || command == "; 22 0 1 2 0") {
        Illuminant = command == "; 22 0 1 0 0" ? "A" : "D65";
        answer = ": 31 0";
    } else if (command == "; 34 9 7") {
        WhiteMeasured = true;
        answer = ": 37 19";
        delay = 150;
    } else if (command == "; 34 9 8") {
        DarkMeasured = true;
        answer = ": 37 52";
        delay = 100;
    } else if (command == "; 7") {
        // A reading is announced once, since asking clears the flag; the button or "; 32" can set
        // it again.
        answer = available_ ? ":  18    1  0" : ": 18 0 0";
        available_ = false;
    } else if (command == "; 32") {
        // Refused until the white reference has been measured.
        available_ = WhiteMeasured;
        answer = WhiteMeasured ? ": 37 0" : ": 37 " + std::to_string(kNotCalibrated);
    } else if (command == "; 184 9 0") {
        answer = ": 185 9 0";
        const int64_t count = Misbehave == "range" ? 20 : 36;
        // A prefix test, because "; 77 158" appends to the mode: "emissive absolute" must be
        // scaled as well.
        const double scale = Mode.rfind("emissive", 0) == 0 ? 1000.0 : 1.0;
        for (int64_t i = 0; i < count; ++i)
            answer += " " + Format("%.4f", Level(Target, 380.0 + 10.0 * static_cast<double>(i), 0) * scale);
    } else
        answer = ": 31 5";
    if (Misbehave == "error")
        answer = answer.substr(0, 4) == ": 31" || answer.substr(0, 4) == ": 37" ? answer.substr(0, 5) + "5" : answer;
    if (Misbehave == "garbled")
        answer = ": 185 9 0 1.0 x#? 2";
    return Answer(delay, answer + "\r\n");
}

// Serves both M and a button press after T. A full set has 40 values, six lines of 6 and one of 4,
// for 360 to 750 nm; conditions 3 and 12 add a second set, 2.00 lower.
std::string InstrumentSimulator::XTHReply(int64_t condition)
{
    auto set = [this](double shift) {
        std::string lines;
        for (int k = 0; k < 7; ++k) {
            const int count = k < 6 ? 6 : 4;
            for (int j = 0; j < count; ++j) {
                std::string value = Format("%.2f", 100.0 * Level(Target, 360.0 + 10.0 * (6 * k + j), 0) + shift);
                if (Misbehave == "garbled" && k == 3 && j == 2)
                    value = "x#?";
                lines += (j ? "," : "") + value;
            }
            if (Misbehave == "range" && k == 6)
                break;
            lines += "\r\n";
        }
        return lines;
    };
    std::string reply = "00," + std::to_string(condition) + "\r\n" + set(0.0);
    if (condition == 3 || condition == 12)
        reply += "\r\n\r\n" + set(-2.0);
    return reply + ">";
}

std::vector<InstrumentSimulator::Chunk> InstrumentSimulator::ColorEye(const std::string& command)
{
    if (command == "v")
        return Answer(30, "XTH V1.05\r\n");
    if (command == "R") {
        armed_ = 0;
        return Answer(10, "XTH0001234\r\n");
    }
    if (command == "C")
        return Answer(300, Misbehave == "error" ? "0000000000000000\r\n" : "1000000000000000\r\n");
    if (command == "B")
        return Answer(120, Misbehave == "error" ? "0000000000000000\r\n" : "0100000000000000\r\n");
    if (command.rfind("T ", 0) == 0) {
        // Only remembers the condition; the reply comes from Control when the button is pressed.
        // 0, which atoll also gives for text without a number, leaves the instrument unarmed.
        armed_ = std::atoll(command.c_str() + 2);
        return {};
    }
    if (command.rfind("M ", 0) == 0)
        return Answer(60, XTHReply(std::atoll(command.c_str() + 2)));
    return Answer(5, "?\r\n");
}

std::vector<InstrumentSimulator::Chunk> InstrumentSimulator::Control(const std::string& line, std::string* error)
{
    std::istringstream in(line);
    std::string word, value;
    in >> word;
    std::getline(in >> std::ws, value);
    // Cleared first, because serialsim passes the same string for each line and takes an empty one
    // as success.
    if (error)
        error->clear();
    if (word == "button") {
        // The Spectrolino takes no reading before its white calibration.
        if (kind_ == Kind::Spectrolino)
            available_ = WhiteMeasured;
        if (kind_ == Kind::ColorEyeXTH && armed_ != 0) {
            // Copied before the reset, which makes one T give one reply: a second press sends
            // nothing.
            const int64_t condition = armed_;
            armed_ = 0;
            return Answer(20, XTHReply(condition));
        }
    } else if (word == "target")
        Target = std::atof(value.c_str());
    else if (word == "accessory")
        Accessory = value;
    else if (word == "filter")
        Filter = std::atoll(value.c_str());
    else if (word == "increment")
        Increment = std::max<int64_t>(1, std::atoll(value.c_str()));
    else if (word == "end")
        End = std::atoll(value.c_str());
    else if (word == "status")
        Status = std::atoll(value.c_str());
    else if (word == "stored") {
        std::istringstream fields(value);
        // Fields left out keep these defaults: "stored RUN3" adds RUN3 with no measurements, taken
        // with MS-75.
        StoredFile f{"", 0, "MS-75"};
        fields >> f.Name >> f.Count >> f.Accessory;
        bool replaced = false;
        for (StoredFile& g : Stored)
            if (g.Name == f.Name) {
                g = f;
                replaced = true;
            }
        if (!replaced && !f.Name.empty())
            Stored.push_back(f);
    } else if (word == "light") {
        // A known source gives 1 at 560 nm, so NaN means an unknown name, and the light in use
        // stays.
        if (std::isnan(LightSource(value, 560.0))) {
            if (error)
                *error = "unknown light \"" + value + "\" (A, D65 or LED)";
        } else
            Light = value;
    } else if (word == "misbehave")
        Misbehave = value.empty() ? "none" : value;
    else if (error)
        *error = "unknown control line \"" + line + "\"";
    return {};
}
