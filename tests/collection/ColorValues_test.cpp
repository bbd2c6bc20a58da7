/*
 * Compares the text that ColorValueRows, the display group lists and PlanUpdateList produce with
 * literal expected values. ColorValueRows takes a specimen, the view settings and an AppState of
 * flags, and returns rows of seven cells with seven parallel tags; rows 0 and 1 are the caption
 * and a blank row, so the groups start at row 2. The specimen's type chooses which groups can
 * appear, and the flags take single groups out. Settings come in as arguments, so the tests need
 * no window and no order among themselves.
 */
#include "collection/ColorValues.h"

#include "PanelSpecimens.h"
#include "settings/AppState.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using panel_test::LightA;
using panel_test::MonitorMagenta;
using panel_test::ReflectiveRed;
using panel_test::TransmissiveBlue;
using Cells = std::array<std::string, 7>;

// The size check comes first and is fatal, which keeps expected[r] in range in the loop. A
// mismatch is reported with the row's caption, so an edit to one group is easy to find.
void ExpectRows(const std::vector<PanelRow>& rows, const std::vector<Cells>& expected)
{
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r].Cells, expected[r]) << "row " << r << " " << expected[r][0];
}

bool AnyTag(const std::vector<PanelRow>& rows)
{
    for (const auto& row : rows)
        for (const auto& tag : row.Tags)
            if (!tag.empty())
                return true;
    return false;
}

TEST(ColorValues, ReflectiveSpecimenShowsEveryGroupInTableOrder)
{
    CollectionViewSettings view;
    view.DrawWithOriginalData = false;
    const auto rows = ColorValueRows(ReflectiveRed(), view, AppState{});
    // The view's RGB space is left at its default here, and the RGB row is expected under the
    // caption sRGB.
    ExpectRows(rows, panel_test::ReflectiveRedPanel("sRGB"));
    EXPECT_FALSE(AnyTag(rows));
}

TEST(ColorValues, TransmissiveSpecimenShowsMeasuredMaximumAndItsDensities)
{
    CollectionViewSettings view;
    view.DrawWithOriginalData = true;
    view.RGBspace = "eciRGB v2";
    // Cells hold rounded text, so the rows can be checked against one another: C* is sqrt(79.19² +
    // 107.86²) = 133.81, and the negative b* puts the hue at 306.28 rather than at -53.72. An
    // index out of range is written "oor" in lower case, while a missing colour temperature is
    // written "OOR"; the comparison is exact, so the two spellings must stay apart.
    ExpectRows(ColorValueRows(TransmissiveBlue(), view, AppState{}), {
        {"Colorimetry", "", "", "", "", "", ""},
        {"", "", "", "", "", "", ""},
        {"Spectrum", "\u2211", "98.77", "Max.", "0.8000", "nm", "450"},
        {"XYZ", "X", "18.04", "Y", "7.22", "Z", "95.03"},
        {"xyY", "x", "0.15000", "y", "0.06000", "Y", "7.22"},
        {"L*a*b*", "L*", "32.30", "a*", "79.19", "b*", "-107.86"},
        {"L*C*h(ab)", "L*", "32.30", "C*", "133.81", "h", "306.28"},
        {"L*u*v*", "L*", "32.30", "u*", "-9.41", "v*", "-130.34"},
        {"L*C*h(uv)", "L*", "32.30", "C*", "130.68", "h", "265.87"},
        {"CAM02 JCh", "J", "25.50", "C", "110.25", "h", "282.75"},
        {"CAM02 Jab", "J", "25.50", "ac", "24.10", "bc", "-107.60"},
        {"Dom. wl.", "nm", "464.5", "pe", "0.95", "", ""},
        {"UCS 1976", "u'", "0.17544", "v'", "0.15789", "", ""},
        {"eciRGB v2", "R", "0", "G", "0", "B", "255"},
        {"Indices", "SNI", "40.13", "WI", "oor", "TI", "oor"},
        {"Status V", "", "1.142", "", "", "", ""},
        {"Status A", "R/C", "2.100", "G/M", "1.900", "B/Y", "0.350"},
        {"Status M", "R/C", "2.400", "G/M", "2.200", "B/Y", "0.380"},
    });
}

TEST(ColorValues, EmissiveLightWithoutRelativeColorimetryShowsAbsoluteGroupsAndClippedColour)
{
    CollectionViewSettings view;
    // Without relative colorimetry a light loses its L*a*b*, L*u*v*, CAM02 and UCS rows, while
    // XYZ, xyY, dominant wavelength, RGB and photometry remain.
    view.RelCalculate = false;
    view.LightUnits = 0;
    view.MonitorUnits = 1;  // no effect on a light
    const auto rows = ColorValueRows(LightA(), view, AppState{});
    ExpectRows(rows, {
        {"Colorimetry", "", "", "", "", "", ""},
        {"", "", "", "", "", "", ""},
        {"Spectrum", "\u2211", "3.12", "Max.", "0.0124", "nm", "780"},
        {"XYZ", "X", "109.85", "Y", "100.00", "Z", "35.59"},
        {"xyY", "x", "0.44757", "y", "0.40745", "Y", "100.00"},
        {"Dom. wl.", "nm", "582.9", "pe", "0.55", "", ""},
        {"sRGB", "R", "255", "G", "170", "B", "87"},
        {"lux", "", "1000.0", "", "", "", ""},
        {"CCT", "", "2856 K", "", "", "", ""},
    });
    // Row 6 is the sRGB row. All three value cells (2, 4 and 6) carry the tag although just R
    // reads 255, so the tag speaks for the colour as a whole; the caption and the channel letters
    // stay untagged.
    const Cells clippedTags = {"", "", kClippedTag, "", kClippedTag, "", kClippedTag};
    EXPECT_EQ(rows[6].Tags, clippedTags);
}

TEST(ColorValues, EmissiveMonitorWithRelativeColorimetryShowsRadiometricAmountAndOor)
{
    CollectionViewSettings view;
    view.RelCalculate = true;
    view.LightUnits = 0;  // no effect on a monitor
    view.MonitorUnits = 1;
    // Magenta has no dominant wavelength of its own, so the complementary one is shown with a
    // minus sign (-495.3), and its CCT reads OOR. Unit code 1 selects the radiometric amount,
    // printed with three decimals (0.568) where the spectrum sum has two (0.57).
    ExpectRows(ColorValueRows(MonitorMagenta(), view, AppState{}), {
        {"Colorimetry", "", "", "", "", "", ""},
        {"", "", "", "", "", "", ""},
        {"Spectrum", "\u2211", "0.57", "Max.", "0.0021", "nm", "451"},
        {"XYZ", "X", "59.29", "Y", "28.48", "Z", "96.96"},
        {"xyY", "x", "0.32095", "y", "0.15420", "Y", "28.48"},
        {"L*a*b*", "L*", "60.32", "a*", "98.25", "b*", "-60.84"},
        {"L*C*h(ab)", "L*", "60.32", "C*", "115.57", "h", "328.24"},
        {"L*u*v*", "L*", "60.32", "u*", "84.07", "v*", "-108.70"},
        {"L*C*h(uv)", "L*", "60.32", "C*", "137.42", "h", "307.72"},
        {"CAM02 JCh", "J", "51.25", "C", "99.88", "h", "342.50"},
        {"CAM02 Jab", "J", "51.25", "ac", "95.25", "bc", "-30.00"},
        {"Dom. wl.", "nm", "-495.3", "pe", "0.65", "", ""},
        {"UCS 1976", "u'", "0.29680", "v'", "0.32070", "", ""},
        {"sRGB", "R", "255", "G", "0", "B", "255"},
        {"W/(m^2 sr)", "", "0.568", "", "", "", ""},
        {"CCT", "", "OOR", "", "", "", ""},
    });
}

TEST(ColorValues, ObserverSpecimenShowsOnlyTheHeaderRows)
{
    Specimen s = ReflectiveRed();
    // Just the type is changed; samples and colour values stay in the specimen, so the missing
    // groups follow from type 2 having no entry in the group table.
    s.Type = 2;
    EXPECT_EQ(ColorValueRows(s, {}, AppState{}).size(), 2u);
}

TEST(ColorValues, ASpecimenWithoutSamplesShowsOnlyTheHeaderRows)
{
    AppState flags;
    flags.ShowReflCIEXYZ = flags.ShowReflCIELAB = flags.ShowReflRGB = true;
    Specimen s = ReflectiveRed();
    // Proves that these flags do yield groups for the same specimen while it has samples.
    // Otherwise the count of 2 below could come from the flags rather than from NumData being 0.
    ASSERT_GT(ColorValueRows(s, {}, flags).size(), 2u);
    s.NumData = 0;
    EXPECT_EQ(ColorValueRows(s, {}, flags).size(), 2u);
}

TEST(ColorValues, CctTextMarksEveryTemperatureNotFound)
{
    EXPECT_EQ(CCTText(6504), "6504 K");
    EXPECT_EQ(CCTText(6503.6), "6504 K");
    // NaN needs its own case because each ordered comparison with it is false: a check written as
    // "value <= 0" would let it through to the number formatting.
    for (double none : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(CCTText(none), "OOR") << none;
}

TEST(DisplayGroups, NameListIsSizedFromTheLongestTypeInTheTable)
{
    // The reflective type has nine groups from Spectrum to Indices and seven status densities, 16
    // in all. A group added to that type changes this number.
    EXPECT_EQ(kDisplayItemListSize, 16u);  // reflective has the most groups
    EXPECT_EQ(NewDisplayItemList().size(), kDisplayItemListSize);
}

TEST(DisplayGroups, EachTypeListsItsGroupsInTableOrder)
{
    struct Case {
        int64_t type;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {0, {"Spectrum", "CIEXYZ", "CIELAB", "CIELUV", "CIECAM02", "DomPurity", "CIEUCS", "RGB", "Photometry", "Rendering"}},
        {1, {"Spectrum", "CIEXYZ", "CIELAB", "CIELUV", "CIECAM02", "DomPurity", "CIEUCS", "RGB", "Photometry"}},
        {3, {"Spectrum", "CIEXYZ", "CIELAB", "CIELUV", "CIECAM02", "DomPurity", "CIEUCS", "RGB", "Indices",
             "Status_V", "Status_ISO1", "Status_ISO2", "Status_A", "Status_E", "Status_I", "Status_T"}},
        {4, {"Spectrum", "CIEXYZ", "CIELAB", "CIELUV", "CIECAM02", "DomPurity", "CIEUCS", "RGB", "Indices",
             "Status_V", "Status_A", "Status_M"}},
        {2, {}}, {-1, {}}, {5, {}},
    };
    const AppState flags;
    for (const auto& c : cases) {
        auto list = NewDisplayItemList();
        // Starts at a value no type can produce, so a call that leaves the argument untouched is
        // caught. The result is the index of the last name, not a count: 12 names give 11, and a
        // type without groups gives -1, which makes the range compared below empty.
        int64_t last = 99;
        CopyDisplayItemsIntoList(c.type, flags, list, last);
        EXPECT_EQ(last, static_cast<int64_t>(c.names.size()) - 1) << c.type;
        EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + (last + 1)), c.names) << c.type;
    }
}

TEST(DisplayGroups, FlagsAreReadAtEveryCallAndLaterEntriesKeepTheirNames)
{
    AppState flags;
    auto list = NewDisplayItemList();
    int64_t last = -1;
    CopyDisplayItemsIntoList(3, flags, list, last);
    // The second call reuses the list filled with 16 names and overwrites the first nine. Names
    // past the returned index are leftovers, so a reader of the list has to stop at last and must
    // not go by the list's size.
    CopyDisplayItemsIntoList(1, flags, list, last);
    EXPECT_EQ(last, 8);
    EXPECT_EQ(list[8], "Photometry");
    EXPECT_EQ(list[9], "Status_V");  // left from the reflective call
    EXPECT_EQ(list[15], "Status_T");

    flags = AppState{};
    // Switching one group off closes the gap: CIELUV moves from index 3 to 2 and last drops from 8
    // to 7. The ShowMon flags govern type 1, the ShowRefl flags type 3.
    flags.ShowMonCIELAB = false;
    CopyDisplayItemsIntoList(1, flags, list, last);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(list[2], "CIELUV");

    AppState only;
    // Switches off fifteen of the sixteen reflective groups through pointers to members, leaving
    // Status_T, which moves from index 15 to 0. A new reflective flag that is on by default has to
    // join this list, or last will no longer be 0.
    for (bool AppState::*f : {&AppState::ShowReflSpectrum, &AppState::ShowReflCIEXYZ, &AppState::ShowReflCIELAB,
                              &AppState::ShowReflCIELUV, &AppState::ShowReflCIECAM02, &AppState::ShowReflDomPurity,
                              &AppState::ShowReflCIEUCS, &AppState::ShowReflRGB, &AppState::ShowReflIndices,
                              &AppState::ShowReflStatusV, &AppState::ShowReflStatusISO1, &AppState::ShowReflStatusISO2,
                              &AppState::ShowReflStatusA, &AppState::ShowReflStatusE, &AppState::ShowReflStatusI})
        only.*f = false;
    CopyDisplayItemsIntoList(3, only, list, last);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(list[0], "Status_T");
}

TEST(DisplayGroups, ShortListIsLengthenedInsteadOfOverrun)
{
    // Three entries where sixteen are needed: the callee has to resize the vector it is given, and
    // the size is asserted before entry 15 is read.
    std::vector<std::string> list(3);
    int64_t last = -1;
    CopyDisplayItemsIntoList(3, AppState{}, list, last);
    EXPECT_EQ(last, 15);
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(list[15], "Status_T");
}

TEST(UpdateListPlan, SelectionCountChoosesThePanel)
{
    struct Case {
        bool inProgress;
        int64_t rows, selected;
        RefreshPanel panel;
        bool selectLast, button, hideBox, patch;
        int colours;
    };
    // An update in progress wins over the selection: 5 rows with 1 selected would otherwise give
    // the Single panel. With rows present but none selected, the last row is to be selected and
    // the plan is otherwise that of one selected row. Two rows show two colours and the
    // differences; three give averages, with no patch and no colour.
    const Case cases[] = {
        {true, 5, 1, RefreshPanel::None, false, false, false, false, 0},
        {false, 0, 0, RefreshPanel::None, false, false, false, false, 0},
        {false, 5, 0, RefreshPanel::Single, true, false, true, true, 1},
        {false, 5, 1, RefreshPanel::Single, false, false, true, true, 1},
        {false, 5, 2, RefreshPanel::Differences, false, true, false, true, 2},
        {false, 5, 3, RefreshPanel::Averages, false, true, false, false, 0},
    };
    for (const auto& c : cases) {
        const RefreshPlan p = PlanUpdateList(c.inProgress, c.rows, c.selected);
        SCOPED_TRACE(c.selected);
        EXPECT_EQ(p.Panel, c.panel);
        EXPECT_EQ(p.SelectLastRow, c.selectLast);
        EXPECT_EQ(p.AppendAverageVisible, c.button);
        EXPECT_EQ(p.HideDifferencesBox, c.hideBox);
        EXPECT_EQ(p.PatchVisible, c.patch);
        EXPECT_EQ(p.NumColorsToShow, c.colours);
    }
}

} // namespace
