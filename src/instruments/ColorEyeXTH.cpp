/*
 * Sends short text commands over a serial link and turns the comma-separated replies into
 * reflectance arrays shared by the whole namespace. ColorEyeXTH_Initialize has to come first,
 * since it creates and opens the link the other commands write to. A reading then takes one of two
 * paths. ColorEyeXTH_Measure sends, waits and parses in a single call, while ColorEyeXTH_Trigger
 * only arms the instrument, ColorEyeXTH_CollectTrigger is polled until it returns true, and
 * ColorEyeXTH_GetTriggerData parses what was gathered. Both paths end in ParseReply, which writes
 * the arrays only for a complete reading.
 */
#include "instruments/ColorEyeXTH.h"

#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "instruments/SerialLink.h"
#include "specimen/SpecModule.h"

#include <array>

namespace ColorEyeXTH {

namespace {

// Negative while no byte of the reply has come, so the time spent waiting for the user to trigger
// does not count towards the limit.
int64_t triggerReplyStart = -1; // tick of the trigger reply's first bytes

SerialTransport& ColorEyePort()
{
    return LinkPort(SerConXTH, kInstrument);
}

void Send(const std::string& command)
{
    SerialTransport& link = ColorEyePort();
    // A late answer to an earlier command must not pass for this one's.
    link.ClearInput();
    link.Write(command + "\r");
}

bool EndsLine(const std::string& r)
{
    return !r.empty() && (r.back() == '\n' || r.back() == '\r');
}

// An empty or blank field is not a number, so it ends the count of its set instead of being stored
// as a reading of 0.
bool IsNumber(const std::string& field)
{
    const std::string t = TrimWhite(field);
    return !t.empty() && t.find_first_not_of("0123456789.-+eE") == std::string::npos;
}

// The values of the set starting at 1-based line `first`, up to the first
// one missing or unreadable; returns how many (40 for a whole set).
int64_t ReadSet(const std::vector<std::string>& lines, std::size_t first, std::array<double, 40>& set)
{
    int64_t found = 0;
    for (std::size_t k = 0; k < 7; ++k) {
        const std::size_t line = first - 1 + k;
        if (line >= lines.size())
            return found;
        // Six rows of 6 values and a last row of 4 make the 40 of a set.
        const int64_t count = k < 6 ? 6 : 4;
        for (int64_t j = 0; j < count; ++j) {
            const std::string field = NthField(lines[line], ",", j + 1);
            if (!IsNumber(field))
                return found;
            // Percent becomes a fraction: the third field of the second row (k = 1, j = 2) goes to
            // element 8, the value at 440 nm, and "45.2" is stored as 0.452.
            set[6 * k + static_cast<std::size_t>(j)] = Val(TrimWhite(field)) * 0.01;
            ++found;
        }
    }
    return found;
}

// `tested` is the zero-based position of the result character, 0 for white and 1 for black, both
// within the 16 characters waited for. A SerialReplyError is not caught here, so a caller has to
// tell it apart from a false result.
bool CalibrateWith(const char* command, int64_t waitTicks, std::size_t tested)
{
    Send(command);
    SpecModule::Wait(waitTicks);
    std::string reply;
    // The reply may come in pieces; it counts once 16 characters are in.
    GatherReply(ColorEyePort(), reply, [](const std::string& r) { return r.size() >= 16; }, kReplyLimit, kMaxReply,
                kInstrument, command);
    return reply[tested] == '1';
}

} // namespace

int64_t ValuesExpected(int64_t condition)
{
    switch (condition) {
    case 1:
    case 2:
    case 4:
    case 8: return 40;
    case 3:
    case 12: return 80;
    default: return 0;
    }
}

int64_t ParseReply(const std::string& reply, int64_t condition)
{
    const int64_t expected = ValuesExpected(condition);
    if (expected == 0)
        return 0;
    std::vector<std::string> lines;
    // The text after the last line break is kept as a line too, so an empty reply gives one empty
    // line and no values.
    for (std::size_t start = 0;;) {
        const std::size_t at = reply.find("\r\n", start);
        lines.push_back(reply.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            break;
        start = at + 2;
    }
    std::array<double, 40> first{}, second{};
    const bool two = expected == 80;
    const bool sce = condition == 1 || condition == 8;
    int64_t found = ReadSet(lines, 2, first);
    if (two)
        found += ReadSet(lines, 11, second);
    if (found < expected)
        return found;
    // A single set goes to the SCE array for conditions 1 and 8 and to the SCI array for 2 and 4.
    // With two sets the first is SCI and the second SCE. Element 40 of the targets is never
    // written here.
    std::vector<double>& firstTarget = sce ? xthdatasce : xthdatasci;
    std::copy(first.begin(), first.end(), firstTarget.begin());
    if (two)
        std::copy(second.begin(), second.end(), xthdatasce.begin());
    return found;
}

std::string ColorEyeXTH_Initialize(int64_t portIndex)
{
    NewSerialLink(SerConXTH);
    if (!SerConXTH->Open(portIndex, 38400))
        return {};
    Send("v");
    std::string version;
    try {
        GatherReply(*SerConXTH, version,
                    [](const std::string& r) { return r.find('.', 1) != std::string::npos && EndsLine(r); }, 600,
                    4096, kInstrument, "v");
    } catch (const SerialReplyError&) {
        return {};
    }
    // The wait above looks for a point from the second character on, but a leading point is
    // refused: ".1.2" completes the wait and still fails here.
    const std::size_t point = version.find('.');
    if (point == std::string::npos || point == 0)
        return {};
    return ColorEyeXTH_Reset();
}

void ColorEyeXTH_Disconnect()
{
    if (SerConXTH)
        SerConXTH->Close();
}

std::string ColorEyeXTH_Reset()
{
    Send("R");
    SpecModule::Wait(120);
    std::string reply;
    try {
        GatherReply(ColorEyePort(), reply, EndsLine, kReplyLimit, 4096, kInstrument, "R");
    } catch (const SerialReplyError&) {
        // Whatever came is the answer; empty means no connection.
    }
    return TrimWhite(reply);
}

bool ColorEyeXTH_CalibrateW()
{
    return CalibrateWith("C", 480, 0);
}

bool ColorEyeXTH_CalibrateB()
{
    return CalibrateWith("B", 240, 1);
}

void ColorEyeXTH_Trigger(int64_t condition)
{
    Send("T " + std::to_string(condition));
    // Whatever a reply cut off by a Stop, a lost ColorEyePort or a new connection left
    // would be parsed in front of this one's lines.
    xthbuf.clear();
    triggerReplyStart = -1;
    xthtriggered = true;
}

void ColorEyeXTH_Measure(int64_t condition)
{
    // Cleared before anything is sent, so an exception on the way leaves no old reading marked as
    // available.
    xthdataavailable = false;
    const std::string command = "M " + std::to_string(condition);
    Send(command);
    std::string reply;
    GatherReply(ColorEyePort(), reply, [](const std::string& r) { return !r.empty() && r.back() == '>'; }, kReplyLimit,
                kMaxReply, kInstrument, command);
    if (ParseReply(reply, condition) < ValuesExpected(condition))
        throw SerialReplyError("The ColorEye XTH sent a reading that cannot be read.");
    xthdataavailable = true;
}

int64_t ColorEyeXTH_GetTriggerData(int64_t condition)
{
    return ParseReply(xthbuf, condition);
}

bool ColorEyeXTH_CollectTrigger()
{
    const std::string arrived = ColorEyePort().ReadAvailable();
    const int64_t now = platform().Ticks();
    if (!arrived.empty() && triggerReplyStart < 0)
        triggerReplyStart = now;
    xthbuf += arrived;
    auto refuse = [](const std::string& message) {
        xthbuf.clear();
        xthtriggered = false;
        triggerReplyStart = -1;
        throw SerialReplyError(message);
    };
    // Tested before the end mark, so an oversized reply is refused even when it ends with ">".
    if (xthbuf.size() > kMaxReply)
        refuse("The ColorEye XTH sent a reading too long to be one.");
    // xthbuf keeps the finished reply for ColorEyeXTH_GetTriggerData; the next ColorEyeXTH_Trigger
    // empties it.
    if (!xthbuf.empty() && xthbuf.back() == '>') {
        xthtriggered = false;
        triggerReplyStart = -1;
        return true;
    }
    if (triggerReplyStart >= 0 && now - triggerReplyStart >= kReplyLimit)
        refuse("The ColorEye XTH did not finish its reading within " + std::to_string(kReplyLimit / 60) + " s.");
    return false;
}

} // namespace ColorEyeXTH
