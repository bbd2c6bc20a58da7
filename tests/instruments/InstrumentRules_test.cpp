/*
 * Checks the rules that turn instrument names, device answers and the user's choices into option
 * lists, codes, prompts and texts. They are plain functions from values to values, so the tests
 * need no device, window or simulation, and most are tables of cases. Two kinds of "nothing" recur
 * and must stay apart: an unset optional leaves a control as it is, while a text, even a blank
 * one, replaces what it shows.
 */
#include "instruments/InstrumentRules.h"

#include <gtest/gtest.h>

// A namespace of its own: in a batch of files the using reaches no other.
namespace InstrumentRulesTests {
using namespace InstrumentRules;

namespace {

TEST(InstrumentRules, OptionListsSplitOnlyAtCommas)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitOptionList(""), V{});
    EXPECT_EQ(SplitOptionList("None"), V{"None"});
    // Blanks and brackets belong to the item, so this gives two items and not four. The extra
    // parentheses round the expected list are needed because the preprocessor would otherwise
    // split the macro's arguments at its commas.
    EXPECT_EQ(SplitOptionList("M0 (Illum. A),M1 (D50)"), (V{"M0 (Illum. A)", "M1 (D50)"}));
    // Nothing between two commas still counts as an item: two commas, three items. Dropping it
    // would shift the position of everything after it.
    EXPECT_EQ(SplitOptionList("a,,b"), (V{"a", "", "b"}));
    // The leading blank is kept, and the trailing comma opens a second item.
    EXPECT_EQ(SplitOptionList(" 5 mm,"), (V{" 5 mm", ""}));
}

// The name normally ends at the first blank, which cuts off the serial number: "i1Pro 1234567"
// becomes "i1Pro". Two names contain a blank themselves and are completed from their first word,
// so "ColorEye 7000" becomes "ColorEye XTH" whatever its second word says.
TEST(InstrumentRules, InstrumentNameIsTheFirstWordWidened)
{
    const std::pair<const char*, const char*> cases[] = {
        {"i1Pro 1234567", "i1Pro"},
        {"i1Pro3(SA) 99", "i1Pro3(SA)"},
        {"ColorEye XTH", "ColorEye XTH"},
        {"ColorEye 7000", "ColorEye XTH"},
        {"Photo Research", "Photo Research"},
        {"FD-7", "FD-7"},
        {"", ""},
    };
    for (const auto& [row, name] : cases)
        EXPECT_EQ(InstrumentNameFromRow(row), name) << row;
}

// An instrument of this family may go by the family name or by the model it reports, with or
// without a hyphen. A lone "P" is too short to count.
TEST(InstrumentRules, PhotoResearchFamilyCoversReportedModelNames)
{
    EXPECT_TRUE(IsPhotoResearchFamily("Photo Research"));
    EXPECT_TRUE(IsPhotoResearchFamily("PR-655"));
    EXPECT_TRUE(IsPhotoResearchFamily("PR730"));
    EXPECT_FALSE(IsPhotoResearchFamily("P"));
    EXPECT_FALSE(IsPhotoResearchFamily("Spectrolino"));
}

// These codes are not the measure modes of Instrument: Emissive-Monitor is 1 here, but
// Instrument::MeasureModeFromName gives 2 for it. Light and Flash share code 0, so a code cannot
// be turned back into one name.
TEST(InstrumentRules, SpectrumTypeCodes)
{
    EXPECT_EQ(SpectrumTypeCode("Emissive-Monitor"), 1);
    EXPECT_EQ(SpectrumTypeCode("Emissive-Light"), 0);
    EXPECT_EQ(SpectrumTypeCode("Emissive-Flash"), 0);
    EXPECT_EQ(SpectrumTypeCode("Reflective"), 3);
    EXPECT_EQ(SpectrumTypeCode("Transmissive"), 4);
    // An unknown name has to be unset and not 0, because 0 is already the code for light and
    // flash.
    EXPECT_EQ(SpectrumTypeCode(""), std::nullopt);
}

// The device answers with its modes joined by semicolons. Without EmissiveAmbientSpot both
// Emissive-Light and Emissive-Flash drop out, and the order of the rest stays the same.
TEST(InstrumentRules, I1ProTypesOfferLightOnlyWithAmbientMode)
{
    EXPECT_EQ(I1ProSpecimenTypes("SpotMeasurement;EmissiveAmbientSpot"),
        "Emissive-Monitor,Emissive-Light,Emissive-Flash,Reflective,Transmissive");
    EXPECT_EQ(I1ProSpecimenTypes("SpotMeasurement"), "Emissive-Monitor,Reflective,Transmissive");
}

// The answer is text in seconds. 359 / 60 is 5.98 and gives 5; -90 / 60 is -1.5 and gives -1,
// where rounding down would give -2. "nan" has a row of its own because it can parse as a number,
// and converting NaN to an integer is undefined in C++.
TEST(InstrumentRules, ExpiryMinutesTruncateTowardZero)
{
    const std::pair<const char*, std::int64_t> cases[] = {
        {"3600", 60}, {"359", 5}, {"299", 4}, {"-30", 0}, {"-90", -1}, {"", 0}, {"junk", 0}, {"nan", 0},
    };
    for (const auto& [answer, minutes] : cases)
        EXPECT_EQ(ExpireMinutes(answer), minutes) << answer;
}

TEST(InstrumentRules, InstrumentListKeepsRowsAheadOfFixedNames)
{
    EXPECT_EQ(InstrumentList({}), "MYIRO-1,eXact,FD-7,Spectrolino,ColorEye XTH,Photo Research");
    // A row becomes type, blank, serial number. The number in the second field does not appear in
    // the text, and the rows keep the order they came in.
    const std::vector<DeviceRow> rows = {
        {DeviceRow::Family::I1Pro, 1, "i1Pro", "222"},
        {DeviceRow::Family::I1Pro3, 0, "i1Pro3(SA)", "333"},
    };
    const std::string list = InstrumentList(rows);
    EXPECT_EQ(list, "i1Pro 222,i1Pro3(SA) 333,MYIRO-1,eXact,FD-7,Spectrolino,ColorEye XTH,Photo Research");
    // Two device rows and six fixed names make 8. The list survives splitting because no name in
    // it contains a comma.
    EXPECT_EQ(SplitOptionList(list).size(), 8u);
}

// Letter case is ignored, but the whole name must fit the family: "i1Pro3(LA)" begins with "i1Pro"
// and is still refused there, so a prefix test would not do.
TEST(InstrumentRules, DeviceTypesAcceptedPerFamily)
{
    using F = DeviceRow::Family;
    EXPECT_TRUE(AcceptedDeviceType(F::I1Pro, "I1PRO"));
    EXPECT_FALSE(AcceptedDeviceType(F::I1Pro, "i1Pro3(LA)"));
    EXPECT_TRUE(AcceptedDeviceType(F::I1Pro3, "i1pro3(la)"));
    EXPECT_TRUE(AcceptedDeviceType(F::I1Pro3, "i1Pro3(SA)"));
    EXPECT_FALSE(AcceptedDeviceType(F::I1Pro3, "i1Pro"));
}

}  // namespace

namespace {

using L = OptionLists;
// An unset entry in a list. The four entries are, in order, filter, geometry, aperture and
// illuminant.
const std::optional<std::string> kNo;

TEST(InstrumentRules, EmissiveListsByInstrument)
{
    struct Case {
        const char* type;
        const char* instrument;
        std::optional<L> lists;
    };
    // An unset result means the type is not offered for that instrument, which differs from a
    // result whose entries are blank. The i1Pro3(LA) has light but no flash, and Reflective is no
    // emissive type, so it is unset even for an instrument with reflective lists.
    const Case cases[] = {
        {"Emissive-Monitor", "ColorEye XTH", L{"", "", "", ""}},
        {"Emissive-Monitor", "i1Pro3(LA)", L{"None", "", "8 mm", ""}},
        {"Emissive-Monitor", "i1Pro3(SA)", L{"None", "", "4 mm", ""}},
        {"Emissive-Monitor", "PR-655", L{"None", "d:0", "1 deg,2 deg", ""}},
        {"Emissive-Monitor", "FD-7", std::nullopt},
        {"Emissive-Light", "eXact", L{"None", "", "", ""}},
        {"Emissive-Light", "FD-7", L{"Ambient", "0:d", "3.5 mm", ""}},
        {"Emissive-Light", "i1Pro3(LA)", L{"Ambient", "0:d", "8 mm", ""}},
        {"Emissive-Light", "Spectrolino", L{"", "", "", ""}},
        {"Emissive-Light", "MYIRO-1", std::nullopt},
        {"Emissive-Flash", "i1Pro", L{"Ambient", "0:d", "4 mm", ""}},
        {"Emissive-Flash", "i1Pro3(LA)", std::nullopt},
        {"Reflective", "i1Pro", std::nullopt},
    };
    // The aperture list is passed to every row but turns up in the PR-655 row alone; the other
    // instruments have fixed apertures or none.
    for (const Case& c : cases)
        EXPECT_EQ(EmissiveOptionLists(c.type, c.instrument, "1 deg,2 deg"), c.lists) << c.type << ' ' << c.instrument;
}

TEST(InstrumentRules, ReflectiveListsAndDeviceFilter)
{
    // One object is reused for the whole test. Each call that receives it must set all three
    // flags, or values from the instrument before would remain.
    EnabledControls on;
    // The filter is worked out from the device's answer first and then handed in, which keeps the
    // list function free of device calls. Answer "1" on an i1Pro gives UV-Cut and "0" gives None.
    EXPECT_EQ(ReflectiveOptionLists("i1Pro", "E", "", ReflectiveFilterFromAnswer("i1Pro", "1"), &on),
        (L{"UV-Cut", "45:0", "4 mm", "M0 (Illum. A),M1 (D50),M2 (UV Cut),M0+M1+M2"}));
    EXPECT_EQ(on, (EnabledControls{true, false, false}));
    // The last argument can be left out when just the lists are wanted.
    EXPECT_EQ(ReflectiveOptionLists("i1Pro", "D", "", ReflectiveFilterFromAnswer("i1Pro", "0")),
        (L{"None", "45:0", "4 mm", "M0 (Illum. A)"}));
    // An unreadable answer leaves the filter alone but still sets the rest.
    EXPECT_EQ(ReflectiveOptionLists("i1Pro3(LA)", "", "", ReflectiveFilterFromAnswer("i1Pro3(LA)", "")),
        (L{kNo, "45:0", "8 mm", "M0 (Illum. A),M1 (D50),M2 (UV Cut),M3 (Polarized),M0+M1+M2"}));
    // The same answer means a different filter on each instrument: a polarizer here, UV-Cut on the
    // i1Pro. This goes with the option keys below, which ask each device about its own filter.
    EXPECT_EQ(ReflectiveFilterFromAnswer("i1Pro3(LA)", "1"), "None,Polarizer");
    EXPECT_EQ(ReflectiveFilterOptionKey("i1Pro"), "HasUVcutFilter");
    EXPECT_EQ(ReflectiveFilterOptionKey("i1Pro3(LA)"), "HasPolarizer");
    EXPECT_EQ(ReflectiveFilterOptionKey("i1Pro3(SA)"), "");

    EXPECT_EQ(ReflectiveOptionLists("ColorEye XTH", "", "", kNo, &on),
        (L{"None", "Sphere-SCI,Sphere-SCE,Sphere-SCI+SCE", "5 mm,10 mm", "Xenon"}));
    EXPECT_EQ(on, (EnabledControls{false, true, true}));
    EXPECT_EQ(ReflectiveOptionLists("eXact", "", "", kNo, &on), L{});
    EXPECT_EQ(on, (EnabledControls{true, false, false}));
    EXPECT_EQ(ReflectiveOptionLists("FD-7", "", "", kNo), (L{kNo, "45:0", "3.5 mm", "M0 (Illum. A),M1 (D50),M2 (UV Cut)"}));
    EXPECT_EQ(ReflectiveOptionLists("i1Pro3(SA)", "", "", kNo),
        (L{"None", "45:0", "4 mm", "M0 (Illum. A),M1 (D50),M2 (UV Cut),M0+M1+M2"}));
    // The model name PR-730 is treated as Photo Research, and the aperture list comes back exactly
    // as passed in.
    EXPECT_EQ(ReflectiveOptionLists("PR-730", "", "A,B", kNo, &on),
        (L{"None", "45a/0,45c/0,45x/0", "A,B", "M0,M1,M2,M3,FSLED,FS-ULED,LED,Daylight"}));
    EXPECT_EQ(on, (EnabledControls{true, true, false}));
    EXPECT_EQ(ReflectiveOptionLists("Spectrolino", "", "", kNo, &on), (L{"None,D65,Polarizer,UV-Cut", "45:0", "4 mm", kNo}));
    // Spectrolino leaves the flags at their defaults, although they were set by the call before.
    EXPECT_EQ(on, EnabledControls{});
    EXPECT_EQ(ReflectiveOptionLists("MYIRO-1", "", "", kNo), L{});
}

TEST(InstrumentRules, TransmissiveLists)
{
    EXPECT_EQ(TransmissiveOptionLists("i1Pro", ""), (L{"None", "d:0", "4 mm", ""}));
    EXPECT_EQ(TransmissiveOptionLists("i1Pro3(LA)", ""), (L{"None", "d:0", "8 mm", ""}));
    EXPECT_EQ(TransmissiveOptionLists("Spectrolino", ""), (L{"None", "d:0", "4 mm", ""}));
    // Fewer conditions than in reflection: M3 and Daylight are missing from this list. The
    // aperture again comes from the caller.
    EXPECT_EQ(TransmissiveOptionLists("Photo Research", "X"), (L{"None", "d:0", "X", "M0,M1,M2,FSLED,FS-ULED,LED"}));
    // These have no transmissive measurement, so the whole result is unset and not a list of
    // blanks.
    for (const char* none : {"ColorEye XTH", "eXact", "FD-7", "MYIRO-1", ""})
        EXPECT_EQ(TransmissiveOptionLists(none, ""), std::nullopt) << none;
}

TEST(InstrumentRules, CalibrationPrompts)
{
    // Compared with the shared constant, so this checks which prompt is chosen and not its
    // wording. The FD-7 and MYIRO-1 texts are spelled out, and changing them means changing them
    // here too.
    EXPECT_EQ(CalibrationPrompt("ColorEye XTH"), kXTHPrompt);
    EXPECT_EQ(CalibrationPrompt("FD-7"), "Place the FD-7 on the white calibration tile, then click Calibrate.");
    EXPECT_EQ(CalibrationPrompt("MYIRO-1"), "Place the calibration tile on the MYIRO's aperture, then click Calibrate.");
    EXPECT_EQ(CalibrationPrompt("eXact"), "");
    EXPECT_EQ(CalibrationPrompt("i1Pro3(LA)"), "");
    EXPECT_EQ(CalibrationPrompt("PR-655"), "");
}

TEST(InstrumentRules, ConditionChoices)
{
    // Reused for several instruments. Each assignment replaces the whole result, so an unset field
    // below is not left over from the choice before.
    auto e = IlluminantChoice("i1Pro3(SA)", "M0 (Illum. A)");
    EXPECT_TRUE(e.matched);
    EXPECT_EQ(e.illuminantText, "A");
    EXPECT_EQ(e.filterText, "None");
    EXPECT_EQ(e.storedIlluminant, "M0");

    e = IlluminantChoice("FD-7", "M2 (UV Cut)");
    EXPECT_EQ(e.illuminantText, "A");
    EXPECT_EQ(e.filterText, "UV-Cut");
    EXPECT_EQ(e.fdMeasMode, 160);
    // Not every matched entry has an illuminant to store: this one fills the texts and the FD mode
    // but leaves it unset.
    EXPECT_EQ(e.storedIlluminant, std::nullopt);
    EXPECT_EQ(IlluminantChoice("FD-7", "M1 (D50)").fdMeasMode, 2);

    // The one choice here that carries a message, because the user has to fit the polarizer before
    // calibrating.
    e = IlluminantChoice("i1Pro3(LA)", "M3 (Polarized)");
    EXPECT_EQ(e.message, "Attach the polarizer to the i1Pro3 before calibrating");
    EXPECT_EQ(e.illuminantText, "M3");
    EXPECT_EQ(e.filterText, "Polarizer");
    EXPECT_EQ(e.storedIlluminant, std::nullopt);

    // The three M2 variants differ between instruments.
    EXPECT_EQ(IlluminantChoice("MYIRO-1", "M2 (UV Cut)").illuminantText, "No UV");
    EXPECT_EQ(IlluminantChoice("MYIRO-1", "M2 (UV Cut)").filterText, "UV-Cut");
    EXPECT_EQ(IlluminantChoice("i1Pro3(SA)", "M2 (UV Cut)").filterText, "None");
    EXPECT_EQ(IlluminantChoice("eXact", "M0+M2+M3").illuminantText, "M0+M2+M3");

    // Entries an instrument does not offer change nothing.
    EXPECT_FALSE(IlluminantChoice("i1Pro", "M0+M2+M3").matched);
    EXPECT_FALSE(IlluminantChoice("i1Pro3(SA)", "M3 (Polarized)").matched);

    // Unlisted names, model names included, show the entry as it is.
    for (const char* name : {"Photo Research", "PR-655", "Spectrolino", ""}) {
        // An unlisted instrument counts as matched and passes the entry through, whereas a listed
        // instrument refuses an entry it lacks. The filter stays unset, so its control is not
        // touched.
        e = IlluminantChoice(name, "FSLED");
        EXPECT_TRUE(e.matched);
        EXPECT_EQ(e.illuminantText, "FSLED");
        EXPECT_EQ(e.filterText, std::nullopt);
    }
}

TEST(InstrumentRules, IlluminantAfterFilterChange)
{
    // The result depends on instrument, spectrum type and filter. On the Spectrolino the D65
    // filter names its own illuminant and a polarizer falls back to M0, but for an emissive type
    // nothing is changed.
    EXPECT_EQ(IlluminantForFilter("Spectrolino", "Reflective", "D65"), "D65");
    EXPECT_EQ(IlluminantForFilter("Spectrolino", "Reflective", "Polarizer"), "M0 (Illum. A)");
    EXPECT_EQ(IlluminantForFilter("Spectrolino", "Emissive-Light", "None"), std::nullopt);
    EXPECT_EQ(IlluminantForFilter("PR-730", "Reflective", "None"), "Unknown");
    EXPECT_EQ(IlluminantForFilter("i1Pro3(SA)", "Emissive-Light", "None"), "Specimen");
    EXPECT_EQ(IlluminantForFilter("i1Pro3(LA)", "Transmissive", "None"), "Unknown");
    // ColorEye XTH gives Xenon even with a blank spectrum type.
    EXPECT_EQ(IlluminantForFilter("ColorEye XTH", "", "None"), "Xenon");
    for (const char* name : {"i1Pro", "eXact", "FD-7", "MYIRO-1", ""})
        EXPECT_EQ(IlluminantForFilter(name, "Reflective", "None"), std::nullopt) << name;
}

// The key is coarser than the name: the row "i1Pro3(SA) 99" has the name "i1Pro3(SA)", but an
// i1Pro3 row has the key "i1Pro". The two functions cannot stand in for each other.
TEST(InstrumentRules, KeysCountEveryI1ProRowAsI1Pro)
{
    EXPECT_EQ(InstrumentKey("i1Pro3(LA) 123"), "i1Pro");
    EXPECT_EQ(InstrumentKey("i1Pro 9"), "i1Pro");
    EXPECT_EQ(InstrumentKey("Photo Research"), "Photo Research");

}

}  // namespace

} // namespace InstrumentRulesTests
