/*
 * Pins the rules around a calibration as plain inputs and expected results: the flow an instrument
 * takes, the i1Pro3 mode for a specimen type, the condition that holds afterwards, the text of the
 * filter prompt and the window that opens. No test opens a device or shares state with another, so
 * a row can be added or moved on its own. Instruments are told apart by name strings, so prefixes,
 * letter case and the (LA) and (SA) suffixes are part of what is checked.
 */
#include "instruments/CalibrationRules.h"

#include <gtest/gtest.h>

// A namespace of its own: in a batch of files the using reaches no other.
namespace CalibrationRulesTests {
using namespace CalibrationRules;

namespace {

TEST(CalibrationRules, FlowByInstrument)
{
    EXPECT_EQ(FlowFor(true, "i1Pro"), Flow::InstrumentObject); // the driver object wins over the name
    EXPECT_EQ(FlowFor(false, "PR-655"), Flow::PhotoResearch);
    // Two letters are enough here, whatever follows them. "Photo Research" begins with Ph, so it
    // needs a match of its own.
    EXPECT_EQ(FlowFor(false, "PRanything"), Flow::PhotoResearch);
    EXPECT_EQ(FlowFor(false, "Photo Research"), Flow::PhotoResearch);
    // This name also begins with "i1Pro", so a prefix match on the shorter name must not be tried
    // first.
    EXPECT_EQ(FlowFor(false, "i1Pro3(SA)"), Flow::I1Pro3);
    EXPECT_EQ(FlowFor(false, "I1PRO"), Flow::I1Pro);
    EXPECT_EQ(FlowFor(false, "SpectroScan"), Flow::None);
    EXPECT_EQ(FlowFor(false, "SpectroScan T"), Flow::None);
    EXPECT_EQ(FlowFor(false, ""), Flow::None);
}

// M3 changes the mode in one case only, a reflective specimen on the (LA) variant. With "M3
// (Polarized)" the (LA) gives ReflectanceM3Spot and the (SA) plain ReflectanceSpot, while an
// emissive monitor gives EmissionSpot even under M3.
TEST(CalibrationRules, I1Pro3MeasurementModeByType)
{
    struct Case {
        const char* name;
        const char* type;
        const char* condition;
        // nullopt says there is no mode for the row, which is not equal to an optional holding an
        // empty string.
        std::optional<std::string> mode;
    } cases[] = {
        {"i1Pro3(LA)", "Emissive-Monitor", "M3 (Polarized)", "EmissionSpot"},
        {"i1Pro3(SA)", "Emissive-Light", "", "AmbientLightSpot"},
        {"i1Pro3(LA)", "Reflective", "M3 (Polarized)", "ReflectanceM3Spot"},
        {"i1Pro3(LA)", "Reflective", "M0 (Illum. A)", "ReflectanceSpot"},
        {"i1Pro3(SA)", "Reflective", "M3 (Polarized)", "ReflectanceSpot"},
        {"i1Pro3(SA)", "Transmissive", "", "EmissionSpot"},
        {"i1Pro3(LA)", "Emissive-Flash", "", std::nullopt},
        {"i1Pro", "Reflective", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(I1Pro3MeasurementMode(c.name, c.type, c.condition), c.mode) << c.name << " " << c.type;
}

TEST(CalibrationRules, ConditionTableByColumn)
{
    // An absent member is distinct from the text "None": is(none, none) sets neither part, is("A",
    // "None") sets both.
    const std::optional<std::string> none;
    auto is = [](std::optional<std::string> i, std::optional<std::string> f) { return Condition{i, f}; };
    struct Case {
        bool object;
        const char* name;
        const char* revision;
        const char* condition;
        Condition expected;
    } cases[] = {
        // driver object, whatever the name says
        {true, "i1Pro3(LA)", "", "M0 (Illum. A)", is("A", "None")},
        {true, "MYIRO-1", "", "M2 (UV Cut)", is("A", "UV-Cut")},
        {true, "MYIRO-1", "", "M0+M1+M2", is(none, none)},
        // i1Pro revision E; any other revision reads A whatever the condition
        {false, "i1Pro", "E", "M1 (D50)", is("D50", "None")},
        {false, "i1Pro", "E", "M0+M1+M2", is("M0+M1+M2", "None")},
        {false, "i1Pro", "E", "M3 (Polarized)", is(none, none)},
        {false, "i1Pro", "D", "M2 (UV Cut)", is("A", none)},
        // the i1Pro3 sets only the filter, "None" even under M2
        {false, "i1Pro3(LA)", "", "M2 (UV Cut)", is(none, "None")},
        {false, "i1Pro3(LA)", "", "M3 (Polarized)", is("M3", "Polarizer")},
        {false, "i1Pro3(SA)", "", "M3 (Polarized)", is(none, none)},
        {false, "i1Pro3(SA)", "", "M0+M1+M2", is(none, "None")},
        {false, "i1Pro3(SA)", "", "M0+M2+M3", is(none, none)},
        // the eXact's M3 is illuminant A with the polarizer
        {false, "eXact", "", "M3 (Polarized)", is("A", "Polarizer")},
        {false, "eXact", "", "M0+M2+M3", is("M0+M2+M3", "None")},
        {false, "eXact", "", "M0+M1+M2", is(none, none)},
        {false, "FD-7", "", "M1 (D50)", is("D50", "None")},
        {false, "FD-7", "", "M3 (Polarized)", is(none, none)},
        // a serial instrument takes what the window shows
        {false, "PR-655", "", "M2", is("shown", none)},
        {false, "ColorEye XTH", "", "", is("shown", none)},
        {false, "SpectroScan T", "", "", is("shown", none)},
    };
    // "shown" stands for the text in the window and may come back only in the serial rows. PR-655
    // with "M2" therefore expects "shown" and not M2, and a rule that let the window's text
    // through for another instrument fails its row.
    for (const Case& c : cases)
        EXPECT_EQ(ConditionAfterCalibration(c.object, c.name, c.revision, c.condition, "shown"), c.expected)
            << c.name << " " << c.condition;
}

// An empty string means no prompt. The name in the prompt is shortened for some instruments:
// "i1Pro3(SA)" loses its suffix and "MYIRO-1" its number, but "FD-7" stays whole, so cutting at
// the dash would be wrong.
TEST(CalibrationRules, AmbientFilterPromptOnlyForLightFromTheLibraryInstruments)
{
    EXPECT_EQ(AmbientFilterPrompt("Emissive-Light", "i1Pro"), "Attach the ambient filter to the i1Pro");
    EXPECT_EQ(AmbientFilterPrompt("Emissive-Light", "i1Pro3(SA)"), "Attach the ambient filter to the i1Pro3");
    EXPECT_EQ(AmbientFilterPrompt("Emissive-Light", "FD-7"), "Attach the ambient filter to the FD-7");
    EXPECT_EQ(AmbientFilterPrompt("Emissive-Light", "MYIRO-1"), "Attach the ambient filter to the MYIRO");
    EXPECT_EQ(AmbientFilterPrompt("Emissive-Flash", "i1Pro"), "Attach the ambient filter to the i1Pro");
    // Flash asks for the filter on the i1Pro but not on the i1Pro3, which has no mode for flash in
    // the table above either.
    EXPECT_EQ(AmbientFilterPrompt("Emissive-Flash", "i1Pro3(LA)"), "");
    EXPECT_EQ(AmbientFilterPrompt("Emissive-Light", "eXact"), "");
    EXPECT_EQ(AmbientFilterPrompt("Emissive-Light", "PR-655"), "");
    EXPECT_EQ(AmbientFilterPrompt("Emissive-Monitor", "i1Pro"), "");
}

TEST(CalibrationRules, WindowBySpecimenTypeAndWhatWasAskedFor)
{
    using W = MeasuringWindow;
    // With both flags set the first one, for the specimen window, wins over the chart.
    EXPECT_EQ(WindowAfterCalibration("Reflective", true, true), W::SpecRefl);
    EXPECT_EQ(WindowAfterCalibration("Reflective", false, true), W::ChartRefl);
    EXPECT_EQ(WindowAfterCalibration("Transmissive", false, true), W::ChartTrans);
    EXPECT_EQ(WindowAfterCalibration("Transmissive", true, false), W::SpecTrans);
    EXPECT_EQ(WindowAfterCalibration("Emissive-Monitor", false, true), W::ChartEmisMon);
    EXPECT_EQ(WindowAfterCalibration("Emissive-Monitor", true, false), W::SpecEmisMon);
    EXPECT_EQ(WindowAfterCalibration("Emissive-Flash", true, false), W::SpecEmis);
    EXPECT_EQ(WindowAfterCalibration("Emissive-Light", false, true), W::None);
    EXPECT_EQ(WindowAfterCalibration("Reflective", false, false), W::None);
    // An unknown type opens nothing even when both windows are asked for.
    EXPECT_EQ(WindowAfterCalibration("Observer", true, true), W::None);
}

} // namespace

} // namespace CalibrationRulesTests
