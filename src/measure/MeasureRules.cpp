/*
 * Turns the texts of a measuring window's fields and the names of instruments into plain
 * decisions, with no widget or device touched. The naming and count rules read a field's text and
 * hand back the text or number to use. The Reflective rules first reduce the name through
 * MeasureInstrumentName, then pick by name, in any letter case, what a tick, a Measure press,
 * Start, Stop or opening does. The answers are only values that the caller carries out, so an
 * instrument's entries in these five rules must agree with one another.
 */
#include "measure/MeasureRules.h"

#include "collection/DateParse.h"
#include "common/NumberFormat.h"
#include "common/TextCompare.h"
#include "instruments/InstrumentRules.h"

namespace MeasureRules {

namespace {

bool Is(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }

} // namespace

std::string SeparatorFor(std::string_view comboText)
{
    if (Is(comboText, "space"))
        return " ";
    if (Is(comboText, "none"))
        return "";
    return std::string(comboText);
}

int64_t WholeNumber(std::string_view text) { return TruncateToInt64(ValLocal(text)); }

std::optional<std::string> NamingExample(std::string_view prefix, std::string_view separator,
                                         std::string_view valueText, std::string_view digitsText)
{
    const double digits = Val(digitsText);
    // Equality with the five whole numbers also refuses 2.5 and keeps a negative or huge length
    // from the cast below.
    if (digits != 1 && digits != 2 && digits != 3 && digits != 4 && digits != 5)
        return std::nullopt;
    const std::string mask(static_cast<std::size_t>(digits), '0');
    std::string example(prefix);
    example += separator;
    // Value 7 with digits "3" gives the mask "000", so prefix "Untitled" and separator "-" make
    // "Untitled-007".
    example += Format(ValLocal(valueText), mask);
    return example;
}

int64_t RepeatCount(std::string_view text)
{
    const int64_t n = WholeNumber(text);
    // Only the lower end is bounded: an empty field or "-3" counts as 1, while a typed 250 stays
    // 250.
    return n < 1 ? 1 : n;
}

std::string CountAfterDown(std::string_view text)
{
    const int64_t n = WholeNumber(text);
    // A count of 2 or less lands on 1; a typed 250 steps to 249, still above the arrows' usual
    // range.
    return std::to_string(n <= 2 ? 1 : n - 1);
}

std::string CountAfterUp(std::string_view text)
{
    const int64_t n = WholeNumber(text);
    // 98 and anything above lands on 99, so one press up takes a typed 250 back to 99.
    return std::to_string(n >= 98 ? 99 : n + 1);
}

std::string MeasureProgress(int64_t reading, int64_t count)
{
    return "Measure " + std::to_string(reading) + " of " + std::to_string(count);
}

std::string ClearedProgress(int64_t count) { return "Measuring 1 of " + std::to_string(count); }

bool IsDatePlaceholder(std::string_view text) { return Is(text, kDatePlaceholder); }

std::optional<std::string> NormaliseProductionDate(std::string_view text)
{
    // Longer than a date; bytes beyond ten mean letters a date never has.
    if (text.size() > 10)
        return std::nullopt;
    std::string normalised;
    if (!ParseDateISO8601(std::string(text), normalised))
        return std::nullopt;
    return normalised;
}

std::string MeasureInstrumentName(std::string_view instrumentName)
{
    if (InstrumentRules::IsPhotoResearchFamily(instrumentName))
        return "Photo Research";
    return std::string(instrumentName);
}

int64_t XthTriggerCode(std::string_view geometry, std::string_view aperture)
{
    // The code for both readings is the sum of the two single ones: 2 + 1 = 3 at 5 mm, 4 + 8 = 12
    // at 10 mm. An aperture other than these two gives 0 before the geometry is looked at.
    const bool small = Is(aperture, "5 mm");
    if (!small && !Is(aperture, "10 mm"))
        return 0;
    if (Is(geometry, "Sphere-SCI"))
        return small ? 2 : 4;
    if (Is(geometry, "Sphere-SCE"))
        return small ? 1 : 8;
    if (Is(geometry, "Sphere-SCI+SCE"))
        return small ? 3 : 12;
    return 0;
}

std::vector<int64_t> XthReadings(std::string_view geometry)
{
    if (Is(geometry, "Sphere-SCI"))
        return {0};
    if (Is(geometry, "Sphere-SCE"))
        return {1};
    if (Is(geometry, "Sphere-SCI+SCE"))
        return {0, 1};
    return {};
}

TickPlan ReflectiveTick(std::string_view instrumentName, std::string_view illuminant, std::string_view filter)
{
    // A Photo Research model matches no case below and ends at the default plan, which polls
    // nothing; its reading comes from the Measure press.
    const std::string name = MeasureInstrumentName(instrumentName);
    const bool m0m1m2 = Is(illuminant, "M0+M1+M2");
    if (Is(name, "ColorEye XTH"))
        return {TickQuery::XthReply, AcquisitionRoutine::XTH};
    if (Is(name, "eXact")) {
        // The query is set before the condition is known, so an eXact with an unlisted illuminant
        // or filter is still polled but runs no acquisition.
        TickPlan plan{TickQuery::EXactDataReady, AcquisitionRoutine::None};
        if (Is(illuminant, "A")) {
            if (Is(filter, "None"))
                plan = {TickQuery::EXactDataReady, AcquisitionRoutine::EXact, 0};
            else if (Is(filter, "UV-Cut"))
                plan = {TickQuery::EXactDataReady, AcquisitionRoutine::EXact, 1};
            else if (Is(filter, "Polarizer"))
                plan = {TickQuery::EXactDataReady, AcquisitionRoutine::EXact, 2};
        } else if (Is(illuminant, "D50")) {
            // The filter counts only under illuminant A; D50 takes set 0 whatever the filter is.
            plan = {TickQuery::EXactDataReady, AcquisitionRoutine::EXact, 0};
        } else if (Is(illuminant, "M0+M2+M3")) {
            plan = {TickQuery::EXactDataReady, AcquisitionRoutine::EXact_M0M2M3};
        }
        return plan;
    }
    if (Is(name, "FD-7"))
        return {TickQuery::Always, AcquisitionRoutine::FD7};
    if (Is(name, "i1Pro"))
        return {TickQuery::I1Button, m0m1m2 ? AcquisitionRoutine::I1_M0M1M2 : AcquisitionRoutine::I1};
    if (Is(name, "i1Pro3(LA)")) {
        if (m0m1m2)
            return {TickQuery::I1Pro3Button, AcquisitionRoutine::I1Pro3_M0M1M2};
        // "M3" has a routine of its own only here; on the SA model it falls to the plain I1Pro3
        // reading.
        return {TickQuery::I1Pro3Button, Is(illuminant, "M3") ? AcquisitionRoutine::I1Pro3_M3 : AcquisitionRoutine::I1Pro3};
    }
    if (Is(name, "i1Pro3(SA)"))
        return {TickQuery::I1Pro3Button, m0m1m2 ? AcquisitionRoutine::I1Pro3_M0M1M2 : AcquisitionRoutine::I1Pro3};
    if (Is(name, "MYIRO-1"))
        return {TickQuery::MyiroCompleted, m0m1m2 ? AcquisitionRoutine::Generic_M0M1M2 : AcquisitionRoutine::Generic};
    if (Is(name, "Spectrolino"))
        return {TickQuery::Always, AcquisitionRoutine::Spectrolino};
    return {};
}

AcquisitionRoutine ReflectiveMeasure(std::string_view instrumentName, std::string_view illuminant)
{
    const std::string name = MeasureInstrumentName(instrumentName);
    if (Is(name, "ColorEye XTH"))
        return AcquisitionRoutine::XTH;
    if (Is(name, "Photo Research"))
        return AcquisitionRoutine::PRxxx;
    if (Is(name, "Spectrolino"))
        return AcquisitionRoutine::SpectrolinoAfterTrigger;
    // The press shares the tick's table, so both ways of reading an i1 run the same routine. The
    // empty filter does no harm because only the eXact branch reads it.
    if (Is(name, "i1Pro") || InstrumentRules::IsI1Pro3(name))
        return ReflectiveTick(name, illuminant, "").acquisition;
    return AcquisitionRoutine::None;
}

StartStopStep ReflectiveStart(std::string_view instrumentName)
{
    const std::string name = MeasureInstrumentName(instrumentName);
    if (Is(name, "ColorEye XTH"))
        return {Flush::None, true, false, ButtonChange::Unchanged};
    if (Is(name, "FD-7"))
        return {Flush::None, false, false, ButtonChange::Disable};
    if (Is(name, "i1Pro"))
        return {Flush::I1, false, false, ButtonChange::Enable};
    if (InstrumentRules::IsI1Pro3(name))
        return {Flush::I1Pro3, false, false, ButtonChange::Enable};
    if (Is(name, "Spectrolino"))
        return {Flush::Spectrolino, false, false, ButtonChange::Enable};
    return {};
}

StartStopStep ReflectiveStop(std::string_view instrumentName)
{
    const std::string name = MeasureInstrumentName(instrumentName);
    if (Is(name, "ColorEye XTH"))
        return {Flush::None, false, true, ButtonChange::Disable};
    if (Is(name, "FD-7") || Is(name, "MYIRO-1"))
        return {Flush::None, false, false, ButtonChange::Disable};
    if (Is(name, "i1Pro") || InstrumentRules::IsI1Pro3(name) || Is(name, "Spectrolino"))
        return {Flush::None, false, false, ButtonChange::Enable};
    return {};
}

OpenControls ReflectiveOpen(std::string_view instrumentName, bool connected)
{
    OpenControls controls;
    // With no instrument Measure stays disabled too, by its default, while the count can still be
    // set.
    if (!connected) {
        controls.startEnabled = false;
        return controls;
    }
    const std::string name = MeasureInstrumentName(instrumentName);
    if (Is(name, "ColorEye XTH"))
        controls.countEnabled = false;
    else if (Is(name, "Photo Research"))
        controls = {false, true, true};
    // The MYIRO-1's Measure stays disabled until Start: its reading is collected
    // by the tick, so a press while stopped would start a measurement nothing reads.
    return controls;
}

} // namespace MeasureRules
