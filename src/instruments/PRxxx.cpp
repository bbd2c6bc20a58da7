/*
 * Talks to a measuring instrument over a serial link with text commands. After PRxxx_Connect has
 * succeeded, PRxxx_Exchange sends a command and returns the answer, from which the query functions
 * cut fields to keep in shared variables. ParseReading turns a measurement into numbers and checks
 * it against the accessory list, so PRxxx_GetAccessories has to run before a reading can be
 * accepted. The two calibrations combine four readings into the session's reference specimen.
 */
#include "instruments/PRxxx.h"

#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "formats/TextExport.h"
#include "instruments/SerialLink.h"
#include "instruments/InstrumentSession.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <array>
#include <optional>

namespace PRxxx {

namespace {

// Replies hold at most a few thousand spectral lines.
constexpr std::size_t kPRxxxMaxReply = 256 * 1024;
// More accessories or apertures than an instrument carries means a garbled reply.
constexpr int64_t kMaxAccessories = 100;
constexpr int64_t kMaxDirectoryCount = 100000;

SerialTransport& PRxxxPort()
{
    return LinkPort(SerConPR, kInstrument);
}

// The text from the first occurrence of `mark` on, the whole text without it.
std::string From(const std::string& text, const std::string& mark)
{
    const std::size_t at = text.find(mark);
    return at == std::string::npos ? text : text.substr(at);
}

// Keeps empty pieces: "a,,b" split at commas gives three, and a separator at the end adds an empty
// last one. ParseReading depends on this to notice a blank line in a spectrum.
std::vector<std::string> SplitAll(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return pieces;
        start = at + 1;
    }
}

[[noreturn]] void Refuse(const std::string& what)
{
    throw SerialReplyError("** Error ** " + what);
}

// The records of a "D116" or "D117" reply: entry k holds the name of number k.
std::vector<std::string> NumberedNames(const std::string& reply, int64_t count, const char* what,
                                       std::vector<std::string>* inReplyOrder)
{
    // Field 2 of a line is the number and field 3 the name: "00000,2,ABC" stores ABC as entry 2,
    // whatever the order of the lines. A number that no line mentions keeps an empty name, which
    // ParseReading later treats as unknown.
    const std::string kept = From(reply, "00000,");
    std::vector<std::string> names(static_cast<std::size_t>(count));
    for (int64_t i = 1; i <= count; ++i) {
        const std::string line = NthField(kept, "\n", i);
        const int64_t k = FieldInteger(NthField(line, ",", 2));
        if (k < 0 || k >= count)
            Refuse(std::string("The instrument reported ") + what + " number " + std::to_string(k) + " of " +
                   std::to_string(count) + ".");
        names[static_cast<std::size_t>(k)] = NthField(line, ",", 3);
        if (inReplyOrder)
            inReplyOrder->push_back(names[static_cast<std::size_t>(k)]);
        platform().WaitTicks(0);
    }
    return names;
}

} // namespace

// Pauses after each character, so the time grows with the text: "PHOTO" at 10 ticks waits about
// 50.
void PRxxx_Send(const std::string& text, int64_t ticks)
{
    SerialTransport& link = PRxxxPort();
    for (char c : text) {
        link.Write(std::string(1, c));
        SpecModule::Wait(ticks);
        platform().WaitTicks(0);
    }
}

// Accepts the instrument only when its trimmed answer begins with "REMOTE MODE". Those are 11
// characters, hence the length the gathering waits for. A reply error while gathering gives false
// rather than an exception.
bool PRxxx_Connect(int64_t portIndex)
{
    NewSerialLink(SerConPR);
    if (!SerConPR->Open(portIndex, 9600))
        return false;
    SerConPR->ClearInput();
    PRxxx_Send(std::string(6, '\0'), 10);
    PRxxx_Send("PHOTO", 10);
    SpecModule::Wait(60);
    // The answer may come in pieces: gather it for a while rather than read once.
    std::string answer;
    try {
        GatherReply(*SerConPR, answer,
                    [](const std::string& a) { return TrimWhite(a).size() >= 11; }, 240, 4096, kInstrument,
                    "PHOTO");
    } catch (const SerialReplyError&) {
        return false;
    }
    if (TrimWhite(answer).compare(0, 11, "REMOTE MODE") != 0)
        return false;
    PRxxx_Echo();
    return true;
}

// Gathers no answer; whatever has arrived is dropped when the next PRxxx_Exchange clears the
// input.
void PRxxx_Echo()
{
    PRxxx_Send("E\r", 10);
    SpecModule::Wait(20);
}

void PRxxx_ClearError()
{
    PRxxx_Exchange("C");
}

void PRxxx_Close()
{
    if (!SerConPR || !SerConPR->IsOpen())
        return;
    // A device that went away takes no "Q"; its PRxxxPort is only let go.
    if (!SerConPR->Lost())
        PRxxx_Send("Q", 20);
    SerConPR->Close();
    // Closed by one window (a measuring window, the import window), the link is
    // closed for the connection window too.
    SerialLinkMayHaveEnded();
}

// A code without a text, such as -5, gives an empty string, and PRxxx_Error then returns just
// "Error: ".
std::string ErrorText(int64_t code)
{
    switch (code) {
    case -1: return "Light source not constant.";
    case -2: return "Light overload \xE2\x80\x93 signal too intense.";
    case -3: return "Cannot sync to light source.";
    case -4: return "adaptive mode error.";
    case -8: return "Weak light \xE2\x80\x93 insufficient signal.";
    case -9: return "Sync error.";
    case -10: return "Cannot auto sync to light source.";
    case -12: return "Adaptive mode time out. Light source not constant.";
    default: return "";
    }
}

std::string PRxxx_Error(int64_t code)
{
    return "Error: " + ErrorText(code);
}

std::string PRxxx_Exchange(const std::string& command, int64_t limitTicks, int64_t ticks)
{
    SerialTransport& link = PRxxxPort();
    // A late answer to an earlier command must not pass for this one's.
    link.ClearInput();
    PRxxx_Send(command + "\r", ticks);
    const std::string echo = command + "\r\n";
    std::string reply;
    GatherReply(
        link, reply,
        [&echo](const std::string& r) { return !r.empty() && r.back() == '>' && r.find(echo) != std::string::npos; },
        limitTicks, kPRxxxMaxReply, kInstrument, command);
    return reply.substr(reply.find(echo));
}

// The names stay in local variables until both lists have been read, so a refused reply leaves the
// earlier accessories and apertures in place.
void PRxxx_GetAccessories()
{
    const std::string counts = PRxxx_Exchange("D112");
    const int64_t nacc = FieldInteger(NthField(counts, ",", 2));
    const int64_t naper = FieldInteger(NthField(counts, ",", 3));
    if (nacc < 0 || nacc > kMaxAccessories || naper < 0 || naper > kMaxAccessories)
        Refuse("The instrument reported " + std::to_string(nacc) + " accessories and " + std::to_string(naper) +
               " apertures.");
    auto accessories = NumberedNames(PRxxx_Exchange("D116"), nacc, "accessory", nullptr);
    std::vector<std::string> inOrder;
    // praperture is indexed by aperture number, while praperturestring keeps the order of the
    // reply.
    auto apertures = NumberedNames(PRxxx_Exchange("D117"), naper, "aperture", &inOrder);
    std::string joined;
    for (std::size_t i = 0; i < inOrder.size(); ++i)
        joined += (i ? "," : "") + inOrder[i];
    prnacc = nacc;
    prnaper = naper;
    praccname = std::move(accessories);
    praperture = std::move(apertures);
    praperturestring = joined;
}

// A first line other than 00000 returns quietly with rows unchanged, while a malformed count
// throws. Entries are gathered in found first, so a refusal halfway adds none of them.
void PRxxx_GetDirectory(std::vector<std::pair<std::string, std::string>>& rows)
{
    const std::string kept = From(PRxxx_Exchange("D411"), "00000");
    if (TrimWhite(NthField(kept, "\n", 1)) != "00000")
        return;
    std::string rest = kept.substr(std::min(kept.size(), kept.find('\n') + 1));
    if (!rest.empty() && rest.back() == '>')
        rest.pop_back();
    std::vector<std::pair<std::string, std::string>> found;
    for (const std::string& piece : SplitAll(rest, '\n')) {
        if (TrimWhite(piece).empty())
            continue; // the line end before the prompt is no stored file
        const std::size_t comma = piece.find(',');
        std::string name = NthField(piece, ",", 1);
        // The count is everything after the first comma: "ABC,12" gives 12, and "ABC,12,3" is
        // refused because a comma is no digit.
        std::string count = TrimWhite(comma == std::string::npos ? piece : piece.substr(comma + 1));
        const double n = Val(count);
        if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos || n > kMaxDirectoryCount)
            Refuse("The instrument's directory gives \"" + count + "\" as the number of measurements in \"" + name +
                   "\".");
        found.emplace_back(std::move(name), std::move(count));
        platform().WaitTicks(0);
    }
    rows.insert(rows.end(), found.begin(), found.end());
}

void PRxxx_GetSerial()
{
    prserial = NthField(NthField(PRxxx_Exchange("D110"), "\r\n", 2), ",", 2);
}

void PRxxx_GetInstrName()
{
    prname = NthField(NthField(PRxxx_Exchange("D111"), "\r\n", 2), ",", 2);
}

void PRxxx_GetSetup()
{
    prcurraccname = NthField(From(PRxxx_Exchange("D602"), "00000"), ",", 2);
}

// A negative number still clears the earlier error but sends no SF command. Success means that the
// status 00000 occurs in the reply.
bool PRxxx_SetAperture(int64_t aperture)
{
    PRxxx_ClearError();
    if (aperture < 0)
        return false;
    return PRxxx_Exchange("SF" + std::to_string(aperture)).find("00000") != std::string::npos;
}

std::string AccessoryName(int64_t number)
{
    if (number < 0 || number >= static_cast<int64_t>(praccname.size()))
        return {};
    return praccname[static_cast<std::size_t>(number)];
}

// A true result does not promise values: a nonzero Status also returns true, with Values empty, so
// callers must look at Status. False comes with a message, and Status and Accessory are filled in
// by then.
bool ParseReading(const std::string& reply, Reading& reading, std::string& message, bool upTo780)
{
    std::string body = reply;
    if (!body.empty() && body.back() == '>')
        body.pop_back();
    reading = Reading{};
    // The status opens the line after the command's echo ("M5" or "R5,...").
    const std::string status = NthField(body, "\r\n", 2);
    reading.Status = FieldInteger(NthField(status, ",", 1));
    reading.Accessory = FieldInteger(NthField(status, ",", 2));
    if (reading.Status != 0)
        return true;
    if (AccessoryName(reading.Accessory).empty()) {
        message = "** Error ** The instrument reported accessory number " + std::to_string(reading.Accessory) +
                  ", which is not one of the " + std::to_string(praccname.size()) + " it listed.";
        return false;
    }
    const double second = Val(TrimWhite(NthField(NthField(body, "\r\n", 4), ",", 1)));
    const int64_t inc = TruncateToInt64(second - 380.0);
    if (inc < 1) {
        message = "The instrument is not returning any data.";
        return false;
    }
    // The last blank stands before the last wavelength, which ends the range. With 780 and a step
    // of 4 there are (780 - 380) / 4 + 1 = 101 points.
    const std::size_t blank = body.find_last_of(' ');
    const int64_t last =
        blank == std::string::npos ? 0 : FieldInteger(TrimWhite(NthField(body.substr(blank + 1), ",", 1)));
    const int64_t points = last >= 380 ? (last - 380) / inc + 1 : 0;
    if (points < 2 || points > static_cast<int64_t>(Specimen::kRawSize) || inc > 3000 || (upTo780 && last > 780)) {
        message = "** Error ** The instrument sent a reading from 380 to " + std::to_string(last) + " nm in steps of " +
                  std::to_string(inc) + " nm.";
        return false;
    }
    // Without its first spectral line the values cannot be placed.
    const std::size_t start = body.find(" 380,");
    if (start == std::string::npos) {
        message = "** Error ** The instrument's reading has no value at 380 nm.";
        return false;
    }
    // Pieces are cut at the carriage return, so later ones may begin with a line feed; that does
    // no harm, as the value is taken from the end. Pieces beyond the last point are ignored.
    const std::vector<std::string> lines = SplitAll(body.substr(start + 1), '\r');
    // A missing line must not pass for a value of 0.
    const auto blankLine = [](const std::string& line) { return TrimWhite(line).empty(); };
    if (static_cast<int64_t>(lines.size()) < points ||
        std::any_of(lines.begin(), lines.begin() + points, blankLine)) {
        message = "** Error ** The instrument's reading ends before " + std::to_string(last) + " nm.";
        return false;
    }
    reading.Increment = inc;
    reading.LastNm = last;
    reading.Points = points;
    reading.Values.resize(static_cast<std::size_t>(points));
    for (int64_t i = 0; i < points; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        // The value is the last nine characters: "380,1.234e-03" gives 1.234e-03. Its place in the
        // reply puts it at 380 + i * inc nm.
        reading.Values[static_cast<std::size_t>(i)] = Val(line.size() > 9 ? line.substr(line.size() - 9) : line);
    }
    return true;
}

namespace {

// Returns false so that a caller can report and leave in one statement. Marking the reference
// undefined keeps one from an earlier calibration from counting as valid.
bool FailSession(InstrumentSession& session, const std::string& text, std::string& message)
{
    message = text;
    session.RelSpecDefined = false;
    return false;
}

// The reference specimen is not touched until the four readings and the white tile division have
// passed their checks.
bool Calibrate(InstrumentSession& session, bool reflective, std::string& message)
{
    std::array<Reading, 4> readings;
    for (std::size_t k = 0; k < readings.size(); ++k) {
        if (k > 0)
            SpecModule::Wait(300);
        Reading& r = readings[k];
        std::string problem;
        // The result is looked at after Status and the accessory, so an instrument error or the
        // wrong lens is reported ahead of a layout problem.
        const bool parsed = ParseReading(PRxxx_Exchange("M5", kReadingLimit), r, problem);
        if (r.Status != 0)
            return FailSession(session, PRxxx_Error(r.Status), message);
        if (k == 0 && AccessoryName(r.Accessory) != "MS-75")
            return FailSession(session, "The MS-75 lens must be mounted and selected for reflective measurements.", message);
        if (!parsed)
            return FailSession(session, problem, message);
        // The statistics combine the readings by index, which needs the same wavelength at each
        // index.
        if (k > 0 && (r.Increment != readings[0].Increment || r.Points != readings[0].Points))
            return FailSession(session, "** Error ** The instrument changed its wavelengths between the readings.", message);
        prnminc = r.Increment;
        prnpts = r.Points;
    }
    const Reading& first = readings[0];
    const std::size_t n = static_cast<std::size_t>(first.Points);
    std::vector<double> value(n), min(n), max(n), sd(n);
    const bool divide = reflective && session.PR_RefSpecDefined && session.PR_RefSpecimen;
    std::optional<Spectrum1nm::Values> white;
    if (divide)
        white.emplace(session.PR_RefSpecimen->Data1nm);
    for (std::size_t i = 0; i < n; ++i) {
        SpecModule::CalculateStatistics4(readings[0].Values[i], readings[1].Values[i], readings[2].Values[i],
                                         readings[3].Values[i], value[i], min[i], max[i], sd[i]);
        if (divide) {
            // The white reference is read in steps of 1 nm from 380: point 10 at a step of 4 uses
            // entry 40, which is 420 nm. A zero entry is refused because it would be the divisor.
            const std::size_t nm = i * static_cast<std::size_t>(first.Increment);
            if (nm >= white->size() || (*white)[nm] == 0.0)
                return FailSession(session,
                            "** Error ** The white tile reference has no value at " + std::to_string(380 + nm) + " nm.",
                            message);
            value[i] /= (*white)[nm];
        }
        platform().WaitTicks(0);
    }
    // An existing specimen is reused, which is why its descriptive texts are cleared further down.
    if (!session.RelSpecimen)
        session.RelSpecimen = std::make_shared<Specimen>();
    Specimen& ref = *session.RelSpecimen;
    ref.DataStart = 380;
    ref.DataEnd = first.LastNm;
    ref.DataInc = first.Increment;
    ref.NumData = first.Points;
    ref.DataVStart = 380;
    // The V range ends at 780 nm at the latest: for readings up to 1080 in steps of 4 it counts
    // 101 points, while NumData is 176.
    ref.DataVEnd = std::min<int64_t>(first.LastNm, 780);
    ref.DataVNumData = (ref.DataVEnd - 380) / first.Increment + 1;
    ref.Instrument = session.InstrumentName;
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        ref.DataOriginal[i] = value[i];
        ref.DataMin[i] = min[i];
        ref.DataMax[i] = max[i];
        ref.DataStdDev[i] = sd[i];
        total += value[i];
    }
    session.RelSpecimenAverage = total / static_cast<double>(n);
    session.RelSpecimenThreshold = session.LightThreshold * session.RelSpecimenAverage;
    ref.Id1 = "Calibration tile";
    ref.Id2.clear();
    ref.Id3.clear();
    ref.Material.clear();
    ref.Manufacturer.clear();
    ref.Model.clear();
    ref.SerialNumber.clear();
    ref.ProductionDate.clear();
    ref.Surface.clear();
    ref.Originator.clear();
    ref.Note.clear();
    ref.Type = session.SpectrumType;
    ref.Filter = session.InstrumentFilter;
    ref.Geometry = session.InstrumentGeometry;
    ref.Aperture = session.InstrumentAperture;
    ref.Reference = "Absolute";
    ref.InstrIlluminant = session.InstrumentIlluminant;
    ref.Backing = "N/A";
    ref.NMeasurements = 1;
    ref.AcquireNote.clear();
    ref.AcquireDate = SqlDateTimeNow();
    // Runs once the grid and DataOriginal are filled, and before the reference is declared
    // defined.
    ref.Init1nmData();
    session.RelSpecDefined = true;
    return true;
}

} // namespace

// Divides by the white tile when one is defined; otherwise the averaged readings are stored
// undivided, as PRxxx_Calibrate_Trans does in either case.
bool PRxxx_Calibrate_Refl(InstrumentSession& session, std::string& message)
{
    return Calibrate(session, true, message);
}

bool PRxxx_Calibrate_Trans(InstrumentSession& session, std::string& message)
{
    return Calibrate(session, false, message);
}

} // namespace PRxxx
