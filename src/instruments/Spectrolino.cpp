#include "instruments/Spectrolino.h"

#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "instruments/LightBoxReference.h"
#include "instruments/SerialLink.h"
#include "instruments/InstrumentSession.h"
#include "specimen/SpecModule.h"
#include "specimen/SpectrumType.h"

namespace Spectrolino {

namespace {

// The measuring mode last acknowledged, so that a window already in its mode
// sends nothing, and the link it was acknowledged on: another link is
// another connection, whose mode is not known. The link by its number, as
// another may take its address once it is gone.
enum class Mode { Unknown, Reflective, Emissive, EmissiveAbsolute };
Mode gMode = Mode::Unknown;
uint64_t gModeLink = 0;

uint64_t LinkNumber() { return SerConLino ? SerConLino->Number() : 0; }

Mode KnownMode() { return gModeLink != 0 && gModeLink == LinkNumber() ? gMode : Mode::Unknown; }

constexpr std::size_t kMaxReply = 64 * 1024;

SerialTransport& port()
{
    return LinkPort(SerConLino, kInstrument);
}

// A reply is in once the answer with `code` is complete, or once another
// answer is complete and nothing more is arriving behind it.
bool ReplyIn(const std::string& reply, int64_t code)
{
    if (!PickAnswer(reply, code, false).empty())
        return true;
    return !reply.empty() && reply.back() == '\n' && !PickAnswer(reply, code, true).empty();
}

enum class Flush { First, No };

// Sends the command line, waits its fixed time, then gathers until an answer
// is in. Throws when no answer at all completes in time.
std::string Exchange(const std::string& command, int64_t code, int64_t waitTicks, Flush flush = Flush::First)
{
    SerialTransport& link = port();
    // What is still waiting belongs to an earlier command.
    if (flush == Flush::First)
        link.ClearInput();
    link.Write(command + "\r\n");
    SpecModule::Wait(waitTicks);
    std::string reply;
    const int64_t start = platform().Ticks();
    try {
        GatherReply(
            link, reply, [code](const std::string& r) { return ReplyIn(r, code); }, kAnswerLimit, kMaxReply,
            kInstrument, command);
    } catch (const SerialPortLostError&) {
        throw;
    } catch (const SerialReplyError&) {
        // Another complete answer is the instrument's refusal, not silence.
        std::string other = PickAnswer(reply, code, true);
        if (other.empty() || platform().Ticks() - start < kAnswerLimit)
            throw;
        return other;
    }
    return PickAnswer(reply, code, true);
}

bool Acknowledged(const std::string& command, int64_t code, const std::string& expected, int64_t waitTicks)
{
    return Exchange(command, code, waitTicks).compare(0, expected.size(), expected) == 0;
}

} // namespace

std::string PickAnswer(const std::string& reply, int64_t code, bool orAnother)
{
    std::string fallback;
    std::size_t at = reply.find(':');
    while (at != std::string::npos) {
        const std::size_t end = reply.find('\n', at);
        if (end == std::string::npos)
            break;
        std::string answer = reply.substr(at, end + 1 - at);
        if (FieldInteger(std::string_view(answer).substr(1)) == code)
            return answer;
        if (fallback.empty())
            fallback = answer;
        at = reply.find(':', end);
    }
    return orAnother ? fallback : std::string();
}

int64_t Spectrolino_Initialize(int64_t portIndex)
{
    NewSerialLink(SerConLino);
    gMode = Mode::Unknown;
    if (!SerConLino->Open(portIndex, 9600))
        return -1;
    // Silence at the port is no instrument there: the caller says it could not connect.
    try {
        return Acknowledged("; 0", 11, ": 11", 30) ? 9600 : 0;
    } catch (const SerialReplyError&) {
        return 0;
    }
}

std::string Spectrolino_GetSerialNumber()
{
    const std::string expected = ": 182 83 112 101 99 116 114 111 108 105 110 111 0";
    const std::string answer = Exchange("; 181", 182, 30);
    if (answer.compare(0, expected.size(), expected) != 0)
        return {};
    const std::string low = NthField(answer, " ", 30);
    const std::string high = NthField(answer, " ", 31);
    if (low.empty() || high.empty())
        return {};
    // Two 16-bit words; other values are a garbled reply, not a serial number.
    const int64_t lowWord = FieldInteger(low), highWord = FieldInteger(high);
    if (lowWord < 0 || lowWord > 65535 || highWord < 0 || highWord > 65535)
        return {};
    return std::to_string(lowWord + 65536 * highWord);
}

bool Spectrolino_Reset()
{
    gMode = Mode::Unknown;
    return Acknowledged("; 90 1 4 5", 31, ": 31 0", 30);
}

// `after` once acknowledged; a step that needs `needs` before it leaves the mode unknown without it.
static bool ModeSent(const char* command, Mode after, Mode needs = Mode::Unknown)
{
    const Mode before = KnownMode();
    gMode = Mode::Unknown;  // also when the exchange fails
    gModeLink = LinkNumber();
    const bool ok = Acknowledged(command, 31, ": 31 0", 30);
    if (ok && (needs == Mode::Unknown || before == needs || before == after))
        gMode = after;
    return ok;
}

bool Spectrolino_SetModeReflective() { return ModeSent("; 77 155", Mode::Reflective); }
bool Spectrolino_SetModeEmissive() { return ModeSent("; 77 157", Mode::Emissive); }
bool Spectrolino_SetModeMeasurementAbs() { return ModeSent("; 77 158", Mode::EmissiveAbsolute, Mode::Emissive); }

static bool EmissiveType(int64_t spectrumType)
{
    return spectrumType == SpectrumType::Monitor || spectrumType == SpectrumType::Transmissive;
}

bool Spectrolino_InOtherModeThan(int64_t spectrumType)
{
    // Not known before its first calibration, which sets the mode itself.
    const Mode known = KnownMode();
    return known != Mode::Unknown && known != (EmissiveType(spectrumType) ? Mode::EmissiveAbsolute : Mode::Reflective);
}

bool Spectrolino_SetModeFor(int64_t spectrumType)
{
    if (!Spectrolino_InOtherModeThan(spectrumType))
        return true;
    if (!EmissiveType(spectrumType))
        return Spectrolino_SetModeReflective();
    return Spectrolino_SetModeEmissive() && Spectrolino_SetModeMeasurementAbs();
}

bool Spectrolino_SetIlluminantA() { return Acknowledged("; 22 0 1 0 0", 31, ": 31 0", 30); }
bool Spectrolino_SetIlluminantD65() { return Acknowledged("; 22 0 1 2 0", 31, ": 31 0", 30); }
bool Spectrolino_MeasureReferenceWhite() { return Acknowledged("; 34 9 7", 37, ": 37 19", 180); }
bool Spectrolino_MeasureReferenceDark() { return Acknowledged("; 34 9 8", 37, ": 37 52", 120); }

int64_t Spectrolino_GetFilter()
{
    const std::string answer = Exchange("; 0", 11, 150);
    if (answer.compare(0, 4, ": 11") != 0)
        return -1;
    const std::string field = NthField(answer, " ", 7);
    return field.empty() ? -1 : FieldInteger(field);
}

int64_t Spectrolino_IsMeasurementAvailable()
{
    // Unflushed: an answer to an earlier poll that came late still counts.
    std::string answer = Exchange("; 7", 18, 15, Flush::No);
    for (const char* run : {"    ", "   ", "  "}) {
        const std::string blanks(run);
        for (std::size_t at = answer.find(blanks); at != std::string::npos; at = answer.find(blanks, at))
            answer.replace(at, blanks.size(), " ");
    }
    const std::size_t at = answer.find(": 18");
    if (at == std::string::npos)
        return 0;
    return FieldInteger(NthField(answer.substr(at, 8), " ", 3));
}

int64_t Spectrolino_GetSpectrum(std::vector<double>& spectrum)
{
    if (spectrum.size() < 36)
        throw std::out_of_range("a Spectrolino spectrum needs 36 elements");
    const std::string answer = Exchange("; 184 9 0", 185, 30);
    if (answer.compare(0, 9, ": 185 9 0") != 0)
        return -1;
    std::vector<double> values(36);
    for (int64_t i = 0; i < 36; ++i) {
        const std::string field = TrimWhite(NthField(answer, " ", i + 5));
        // A short or garbled answer must not pass for a reading of zeros.
        if (field.empty() || field.find_first_not_of("0123456789.-+eE") != std::string::npos)
            return -1;
        values[static_cast<std::size_t>(i)] = Val(field);
    }
    for (std::size_t i = 0; i < 36; ++i) {
        spectrum[i] = values[i];
        platform().WaitTicks(0);
    }
    return 0;
}

int64_t Spectrolino_TriggerMeasurement()
{
    return Acknowledged("; 32", 37, ": 37 0", 15) ? 1 : 0;
}

std::string FilterName(int64_t code)
{
    switch (code) {
    case 0: case 4: case 6: return "Undefined";
    case 1: return "None";
    case 2: return "Polarizer";
    case 3: return "D65";
    case 5: return "UV-Cut";
    default: return "";
    }
}

bool Spectrolino_Calibrate(InstrumentSession& session, std::string& message)
{
    auto fail = [&message](const char* text) {
        message = text;
        return false;
    };
    port().ClearInput();
    if (!Spectrolino_Reset())
        return fail("Reset error");
    if (!Spectrolino_SetModeReflective())
        return fail("Set reflective measurement mode error");
    port().ClearInput();
    if (session.SpectrumType == SpectrumType::Reflective) {
        if (session.InstrumentIlluminant == "A") {
            if (!Spectrolino_SetIlluminantA())
                return fail("Set illuminant A error");
        } else if (session.InstrumentIlluminant == "D65") {
            if (!Spectrolino_SetIlluminantD65())
                return fail("Set illuminant D65 error");
        }
    }
    if (!Spectrolino_MeasureReferenceWhite())
        return fail("Measure white reference error");
    if (session.SpectrumType == SpectrumType::Monitor || session.SpectrumType == SpectrumType::Transmissive) {
        if (!Spectrolino_SetModeEmissive())
            return fail("Set emissive measurement mode error");
        if (!Spectrolino_MeasureReferenceDark())
            return fail("Measure dark reference error");
        if (!Spectrolino_SetModeMeasurementAbs())
            return fail(" Set absolute photometric mode error");
        return true;
    }
    if (session.SpectrumType == SpectrumType::Reflective) {
        const int64_t code = Spectrolino_GetFilter();
        if (code == -1)
            return fail("Determine filter error ");
        if (FilterName(code) != session.InstrumentFilter)
            return fail("Wrong filter installed error");
    }
    return true;
}

bool Spectrolino_CalibrateTrans(InstrumentSession& session)
{
    if (!Spectrolino_SetModeEmissive() || !Spectrolino_SetModeMeasurementAbs())
        return false;
    std::vector<std::vector<double>> readings(4, std::vector<double>(36));
    for (auto& reading : readings) {
        Spectrolino_TriggerMeasurement();
        SpecModule::Wait(90);
        if (Spectrolino_IsMeasurementAvailable() != 1)
            return false;
        if (Spectrolino_GetSpectrum(reading) != 0)
            return false;
    }
    StoreLightBoxReference(session, 380, 730, 10, 36, readings);
    return true;
}

} // namespace Spectrolino
