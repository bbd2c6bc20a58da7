/*
 * Answers questions about a calibrated instrument from what the caller passes in, keeping nothing
 * between calls. Names, types and conditions are matched whole through SameWord, apart from the
 * checks left to InstrumentRules and eXactModule. Cases are tried from top to bottom, so an
 * earlier one hides those after it; where a driver object is asked about, it comes before the
 * names.
 */
#include "instruments/CalibrationRules.h"

#include "common/TextCompare.h"
#include "instruments/InstrumentRules.h"
#include "instruments/eXactModule.h"

namespace CalibrationRules {

using InstrumentRules::IsI1Pro3;

namespace {

bool SameWord(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }

} // namespace

Flow FlowFor(bool hasInstrumentObject, std::string_view instrumentName)
{
    if (hasInstrumentObject)
        return Flow::InstrumentObject;
    if (InstrumentRules::IsPhotoResearchFamily(instrumentName))
        return Flow::PhotoResearch;
    // Names must match whole: "i1Pro" does not catch "i1Pro3(LA)", and both i1Pro3 names lead to
    // one flow.
    static const struct {
        const char* name;
        Flow flow;
    } flows[] = {{"ColorEye XTH", Flow::ColorEyeXTH}, {"eXact", Flow::eXact},          {"FD-7", Flow::FD7},
                 {"i1Pro", Flow::I1Pro},              {"i1Pro3(LA)", Flow::I1Pro3},     {"i1Pro3(SA)", Flow::I1Pro3},
                 {"Spectrolino", Flow::Spectrolino}};
    for (const auto& f : flows)
        if (SameWord(instrumentName, f.name))
            return f.flow;
    return Flow::None;
}

std::optional<std::string> I1Pro3MeasurementMode(std::string_view instrumentName, std::string_view specimenType,
                                                 std::string_view condition)
{
    if (!IsI1Pro3(instrumentName))
        return std::nullopt;
    if (SameWord(specimenType, "Emissive-Monitor") || SameWord(specimenType, "Transmissive"))
        return "EmissionSpot";
    if (SameWord(specimenType, "Emissive-Light"))
        return "AmbientLightSpot";
    // Polarized mode needs both the LA model and M3; another i1Pro3 with M3 gets
    // "ReflectanceSpot".
    if (SameWord(specimenType, "Reflective"))
        return SameWord(instrumentName, "i1Pro3(LA)") && SameWord(condition, "M3 (Polarized)") ? "ReflectanceM3Spot"
                                                                                    : "ReflectanceSpot";
    return std::nullopt;
}

Condition ConditionAfterCalibration(bool hasInstrumentObject, std::string_view instrumentName,
                                    std::string_view i1Revision, std::string_view condition,
                                    std::string_view shownIlluminant)
{
    auto both = [](const char* illuminant, const char* filter) {
        return Condition{std::string(illuminant), std::string(filter)};
    };
    // The three single conditions read the same wherever a column lists them.
    auto single = [&]() -> std::optional<Condition> {
        if (SameWord(condition, "M0 (Illum. A)"))
            return both("A", "None");
        if (SameWord(condition, "M1 (D50)"))
            return both("D50", "None");
        if (SameWord(condition, "M2 (UV Cut)"))
            return both("A", "UV-Cut");
        return std::nullopt;
    };
    // An unrecognised condition gives an empty Condition, so both settings stay. Coming first,
    // this also takes an i1Pro or i1Pro3 that has a driver object, and the rules for those names
    // below then do not apply.
    if (hasInstrumentObject || SameWord(instrumentName, "FD-7"))
        return single().value_or(Condition{});
    if (SameWord(instrumentName, "i1Pro")) {
        // The revision is compared exactly, case included. Other revisions get illuminant A
        // whatever the condition, and their filter is left alone.
        if (i1Revision != "E")
            return Condition{std::string("A"), std::nullopt};
        if (SameWord(condition, "M0+M1+M2"))
            return both("M0+M1+M2", "None");
        return single().value_or(Condition{});
    }
    if (IsI1Pro3(instrumentName)) {
        if (SameWord(instrumentName, "i1Pro3(LA)") && SameWord(condition, "M3 (Polarized)"))
            return both("M3", "Polarizer");
        // single() serves only as a yes or no here and its values are dropped: M1 (D50) sets the
        // filter to "None" and leaves the illuminant as it is.
        if (single() || SameWord(condition, "M0+M1+M2"))
            return Condition{std::nullopt, std::string("None")};
        return {};
    }
    if (SameWord(instrumentName, "eXact")) {
        Condition c;
        std::string illuminant, filter;
        // The call fills the two strings, which are used only when it returns true; otherwise `c`
        // stays empty and changes nothing.
        if (eXactModule::ConditionSettings(std::string(condition), illuminant, filter))
            c = Condition{illuminant, filter};
        return c;
    }
    // The remaining names, unknown ones included, get the shown illuminant back even when it is
    // empty, and keep their filter.
    return Condition{std::string(shownIlluminant), std::nullopt};
}

std::string_view AmbientFilterPrompt(std::string_view specimenType, std::string_view instrumentName)
{
    // A flash asks for the filter on the i1Pro alone. This case ends here, so the longer list
    // below serves Emissive-Light only.
    if (SameWord(specimenType, "Emissive-Flash"))
        return SameWord(instrumentName, "i1Pro") ? "Attach the ambient filter to the i1Pro" : "";
    if (!SameWord(specimenType, "Emissive-Light"))
        return {};
    if (SameWord(instrumentName, "i1Pro"))
        return "Attach the ambient filter to the i1Pro";
    if (IsI1Pro3(instrumentName))
        return "Attach the ambient filter to the i1Pro3";
    if (SameWord(instrumentName, "FD-7"))
        return "Attach the ambient filter to the FD-7";
    if (SameWord(instrumentName, "MYIRO-1"))
        return "Attach the ambient filter to the MYIRO";
    return {};
}

MeasuringWindow WindowAfterCalibration(std::string_view specimenType, bool specimensSelected, bool chartSelected)
{
    using W = MeasuringWindow;
    static const struct {
        const char* type;
        W specimens, chart;
    } windows[] = {{"Emissive-Monitor", W::SpecEmisMon, W::ChartEmisMon}, {"Emissive-Light", W::SpecEmis, W::None},
                   {"Emissive-Flash", W::SpecEmis, W::None},           {"Reflective", W::SpecRefl, W::ChartRefl},
                   {"Transmissive", W::SpecTrans, W::ChartTrans}};
    for (const auto& w : windows) {
        if (!SameWord(specimenType, w.type))
            continue;
        // A type without a chart window yields None when only a chart is selected: Emissive-Light
        // gives SpecEmis with specimens and None with a chart alone.
        return specimensSelected ? w.specimens : chartSelected ? w.chart : W::None;
    }
    return W::None;
}

} // namespace CalibrationRules
