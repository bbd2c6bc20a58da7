/*
 * Pins down the text that list columns show for a specimen and how a heading is matched to a
 * column. Whole-row tests go through ExpectRow, which pairs kOffers with the expected cells by
 * position, so a heading added or moved there shifts every expected row. The other tests ask for
 * single columns or short heading lists. Throughout, an empty string means the cell is blanked,
 * while an empty optional means the caller must keep what the cell already shows.
 */
#include "collection/ListColumns.h"

#include "PanelSpecimens.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using panel_test::LightA;
using panel_test::MonitorMagenta;
using panel_test::ReflectiveRed;
using panel_test::TransmissiveBlue;

// The 64 headings the column pop-ups offer, in their order.
const std::vector<std::string> kOffers = {
    "ID2", "ID3", "Material", "Manuf.", "Model", "Prod. Date", "Ser. Num.", "Orig.",
    "Creat. Date", "Surface", "Instr.", "Type", "Geom.", "Aper.", "Filter",
    "X", "Y", "Z", "x", "y", "\u2211", "L*", "a*", "b*", "C*(ab)", "h(ab)", "u*", "v*",
    "C*(uv)", "h(uv)", "s",
    "CIECAM02 J", "CIECAM02 C", "CIECAM02 h", "CIECAM02 a", "CIECAM02 b", "nm", "pe", "u'",
    "v'", "R", "G", "B",
    "SNI", "Photo.", "CCT", "V", "ISO1", "ISO2", "A:R/C", "A:G/M", "A:B/Y", "E:R/C", "E:G/M",
    "E:B/Y", "I:R/C", "I:G/M", "I:B/Y", "M:R/C", "M:G/M", "M:B/Y", "T:R/C", "T:G/M", "T:B/Y"};

// nullptr: the cell is left as it was.
void ExpectRow(const Specimen& s, const CollectionViewSettings& view,
               const std::vector<const char*>& expected)
{
    // The loop below indexes all vectors by the same position, so unequal lengths have to stop
    // here. A fatal assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(expected.size(), kOffers.size());
    const auto texts = FillColumnTexts(kOffers, s, view);
    ASSERT_EQ(texts.size(), kOffers.size());
    for (std::size_t i = 0; i < kOffers.size(); ++i) {
        SCOPED_TRACE("heading " + kOffers[i]);
        // The two branches keep a blanked cell apart from an untouched one: an unset optional
        // compared with "" becomes "<untouched>" and fails.
        if (expected[i] == nullptr)
            EXPECT_FALSE(texts[i].has_value());
        else
            EXPECT_EQ(texts[i].value_or("<untouched>"), expected[i]);
    }
}

TEST(ListColumns, ReflectiveSpecimenFillsEveryColumnButStatusM)
{
    CollectionViewSettings view;
    view.LightUnits = 0;
    // The colour cells depend on each other, so a changed sample moves several. For example, a*
    // 80.09 and b* 67.20 give C*(ab) = sqrt(80.09² + 67.20²) = 104.55 and h(ab) = 40.00 degrees.
    ExpectRow(ReflectiveRed(), view, {
        "R-01", "", "Ceramic", "Acme", "M1", "2024-03-01", "SN 7", "QA",
        "2026-12-17 10:00:00", "Gloss", "i1Pro", "Reflective", "45/0", "4.5 mm", " M1 ",
        "41.25", "21.27", "1.93", "0.64000", "0.33000", "123.46", "53.24", "80.09", "67.20",
        "104.55", "40.00", "175.02", "37.76", "179.04", "12.17", "3.36",
        "46.43", "104.03", "32.16", "88.07", "-55.36", "611.3", "0.9", "0.45070", "0.52289",
        "255", "0", "0",
        "87.35", "21.3", "", "0.672", "0.800", "0.810", "-0.041", "1.500", "1.235",
        "0.050", "1.600", "1.300", "0.060", "1.700", "1.400", "", "", "", "0.080", "1.900", "1.600"});
}

TEST(ListColumns, TransmissiveSpecimenShowsOnlyItsDensities)
{
    CollectionViewSettings view;
    view.LightUnits = 1;
    ExpectRow(TransmissiveBlue(), view, {
        "", "", "", "", "", "", "", "", "", "", "", "Transmissive", "", "", "",
        "18.04", "7.22", "95.03", "0.15000", "0.06000", "98.77", "32.30", "79.19", "-107.86",
        "133.81", "306.28", "-9.41", "-130.34", "130.68", "265.87", "4.05",
        "25.50", "110.25", "282.75", "24.10", "-107.60", "464.5", "1.0", "0.17544", "0.15789",
        "0", "0", "255",
        "40.13", "9.877", "", "1.142", "", "", "2.100", "1.900", "0.350",
        "", "", "", "", "", "", "2.400", "2.200", "0.380", "", "", ""});
}

TEST(ListColumns, EmissiveLightWithoutRelativeColorimetryShowsNoColourSpaceValues)
{
    CollectionViewSettings view;
    view.RelCalculate = false;
    view.LightUnits = 0;
    // With RelCalculate off, tristimulus values, chromaticities, the sum, "nm" and "pe" still
    // show, and so do R, G and B, here with a triangle after each number.
    ExpectRow(LightA(), view, {
        "", "", "", "", "", "", "", "", "", "", "", "Light", "", "", "",
        "109.85", "100.00", "35.59", "0.44757", "0.40745", "3.12", "", "", "",
        "", "", "", "", "", "", "",
        "", "", "", "", "", "582.9", "0.6", "", "",
        "255\u25B2", "170\u25B2", "87\u25B2",
        "", "1000.0", "2856", "", "", "", "", "", "",
        "", "", "", "", "", "", "", "", "", "", "", ""});
}

TEST(ListColumns, EmissiveMonitorWithRelativeColorimetryShowsEverythingButDensities)
{
    CollectionViewSettings view;
    view.RelCalculate = true;
    view.LightUnits = 1;    // the "Photo." column follows the light units alone
    view.MonitorUnits = 0;
    // Same emissive rules with RelCalculate on: the L* to v' cells fill and R, G and B carry no
    // triangle. "nm" can be negative and keeps its sign, and a colour temperature that cannot be
    // given reads "OOR" rather than blank.
    ExpectRow(MonitorMagenta(), view, {
        "", "", "", "", "", "", "", "", "", "", "", "Monitor", "", "", "",
        "59.29", "28.48", "96.96", "0.32095", "0.15420", "0.57", "60.32", "98.25", "-60.84",
        "115.57", "328.24", "84.07", "-108.70", "137.42", "307.72", "2.28",
        "51.25", "99.88", "342.50", "95.25", "-30.00", "-495.3", "0.7", "0.29680", "0.32070",
        "255", "0", "255",
        "", "0.568", "OOR", "", "", "", "", "", "",
        "", "", "", "", "", "", "", "", "", "", "", ""});
}

TEST(ListColumns, ObserverAndUnknownTypesGetOnlyTheUnconditionalValues)
{
    // Type 2 has a name to show; -1 and 5 have none, so their "Type" cell is left alone instead of
    // blanked.
    for (int64_t type : {2, -1, 5}) {
        SCOPED_TRACE(type);
        Specimen s = ReflectiveRed();
        s.Type = type;
        // A usable temperature is stored on purpose, so the blank "CCT" cell below can only come
        // from the type.
        s.Derived().CCT = 6504;
        const CollectionViewSettings view;
        EXPECT_EQ(ListColumnText(FindListColumn("X"), s, view), "41.25");
        EXPECT_EQ(ListColumnText(FindListColumn("nm"), s, view), "611.3");
        EXPECT_EQ(ListColumnText(FindListColumn("R"), s, view), "255");
        for (const char* h : {"L*", "s", "CIECAM02 J", "u'", "SNI", "CCT", "V", "A:R/C", "M:R/C"})
            EXPECT_EQ(ListColumnText(FindListColumn(h), s, view), "") << h;
        EXPECT_EQ(ListColumnText(FindListColumn("Type"), s, view),
                  type == 2 ? std::optional<std::string>("Observer") : std::nullopt);
    }
}

// A document may hold a specimen without samples: its metadata shows, and
// none of the zeros its colorimetry computes to passes for a value.
TEST(ListColumns, ASpecimenWithoutSamplesShowsItsMetadataAndNoValues)
{
    Specimen s = ReflectiveRed();
    s.NumData = 0;
    CollectionViewSettings view;
    view.LightUnits = 0;
    std::vector<const char*> expected(kOffers.size(), "");
    const std::vector<const char*> metadata = {
        "R-01", "", "Ceramic", "Acme", "M1", "2024-03-01", "SN 7", "QA",
        "2026-12-17 10:00:00", "Gloss", "i1Pro", "Reflective", "45/0", "4.5 mm", " M1 "};
    // Relies on the first 15 headings of kOffers being the metadata ones; the remaining cells keep
    // the "" they were created with, R, G and B included.
    std::copy(metadata.begin(), metadata.end(), expected.begin());
    ExpectRow(s, view, expected);
}

TEST(ListColumns, HeadingsMatchWithoutCaseExceptLowerCaseXAndY)
{
    struct Case {
        const char* heading;
        ListColumn column;
    };
    // Matching is exact apart from case: a trailing space is not trimmed, and look-alike
    // characters do not count.
    const Case cases[] = {
        {"x", ListColumn::xc},        {"X", ListColumn::X},
        {"y", ListColumn::yc},        {"Y", ListColumn::Y},
        {"XC", ListColumn::xc},       {"CIECAM02 h", ListColumn::CamH},
        {"ciecam02 H", ListColumn::CamH}, {"TYPE", ListColumn::Type},
        {"type", ListColumn::Type},   {"sni", ListColumn::SNI},
        {"photo.", ListColumn::Photo}, {"m:b/y", ListColumn::MB},
        {"\u2211", ListColumn::Sum},  {"\u03A3", ListColumn::None},  // Greek sigma is not the sum sign
        {"Type ", ListColumn::None},  {"", ListColumn::None},
        {"u\u2032", ListColumn::None},  // a typographic prime is not the apostrophe
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindListColumn(c.heading), c.column) << '"' << c.heading << '"';
}

// Every name reaches its own column in either case (lower-case "x" and "y"
// the chromaticities), and nothing near a name
// (a longer heading, one with a zero byte after it) reaches any.
TEST(ListColumns, EveryNameReachesItsOwnColumnAndNothingElseDoes)
{
    // Shifts ASCII letters only, by 32 either way ('a' 97 to 'A' 65), so the bytes of a name such
    // as the sum sign pass through unchanged.
    const auto inCase = [](std::string_view name, bool upper) {
        std::string text(name);
        for (char& c : text)
            if (c >= (upper ? 'a' : 'A') && c <= (upper ? 'z' : 'Z'))
                c = static_cast<char>(c + (upper ? 'A' - 'a' : 'a' - 'A'));
        return text;
    };
    for (std::size_t i = 0; i < kListColumnNames.size(); ++i) {
        const std::string_view name = kListColumnNames[i];
        // The position in kListColumnNames is taken as the enumerator's value, so the table and
        // ListColumn must keep the same order.
        const auto own = static_cast<ListColumn>(i);
        // Lowering "X" or "Y" produces the heading of a different column, the one exception to
        // case not mattering.
        const ListColumn lowered = name == "X" ? ListColumn::xc : name == "Y" ? ListColumn::yc : own;
        EXPECT_EQ(FindListColumn(inCase(name, false)), lowered) << name;
        EXPECT_EQ(FindListColumn(name), own) << name;
        EXPECT_EQ(FindListColumn(inCase(name, true)), own) << name;
        EXPECT_EQ(FindListColumn(std::string(name) + "?"), ListColumn::None) << name;
        // The std::string carries its length, so the added zero byte is part of the heading; a
        // plain C string would end before it.
        EXPECT_EQ(FindListColumn(std::string(name) + '\0'), ListColumn::None) << name;
    }
    EXPECT_EQ(FindListColumn("CIECAM02 J and more than sixteen"), ListColumn::None);
}

TEST(ListColumns, RelativeSettingEmptiesColourSpaceCellsOnRefill)
{
    const Specimen light = LightA();
    CollectionViewSettings view;
    view.RelCalculate = true;
    // "nm" is the control: it does not depend on the setting and must read 582.9 both times.
    const std::vector<std::string> headings = {"L*", "a*", "CIECAM02 b", "u'", "v'", "nm"};
    EXPECT_EQ(FillColumnTexts(headings, light, view),
              (std::vector<std::optional<std::string>>{"100.00", "3.46", "-2.45", "0.25596", "0.52430", "582.9"}));
    view.RelCalculate = false;
    // Empty texts, not "left alone": the earlier values must disappear.
    EXPECT_EQ(FillColumnTexts(headings, light, view),
              (std::vector<std::optional<std::string>>{"", "", "", "", "", "582.9"}));
}

TEST(ListColumns, CctShowsTemperatureOrOorForEmissiveSpecimensOnly)
{
    struct Case {
        int64_t type;
        double cct;
        const char* text;
    };
    // The type decides before the value does: -1 gives "OOR" for type 0 but a blank for type 4.
    // Zero and NaN are out of range too, and 6504.4 is shown without decimals.
    const Case cases[] = {
        {0, 6504.4, "6504"}, {1, 2856, "2856"}, {0, -1, "OOR"}, {1, 0, "OOR"},
        {0, std::nan(""), "OOR"}, {3, 6504, ""}, {4, -1, ""}, {2, 5000, ""},
    };
    for (const auto& c : cases) {
        Specimen s;
        s.Type = c.type;
        // Needed because a specimen without samples shows no values, which would blank the
        // emissive cases as well.
        s.NumData = 36;
        s.Derived().CCT = c.cct;
        EXPECT_EQ(ListColumnText(ListColumn::CCT, s, {}), c.text) << c.type << " " << c.cct;
    }
}

TEST(ListColumns, PhotoColumnFollowsLightUnitsAndIsLeftAloneForOtherValues)
{
    const Specimen monitor = MonitorMagenta();
    CollectionViewSettings view;
    // Stays at 1 while LightUnits changes; the monitor row above gets the same 0.568 with
    // MonitorUnits 0.
    view.MonitorUnits = 1;
    view.LightUnits = 0;
    EXPECT_EQ(ListColumnText(ListColumn::Photo, monitor, view), "120.0");
    view.LightUnits = 1;
    EXPECT_EQ(ListColumnText(ListColumn::Photo, monitor, view), "0.568");
    view.LightUnits = 2;
    EXPECT_EQ(ListColumnText(ListColumn::Photo, monitor, view), std::nullopt);
}

TEST(ListColumns, UnknownHeadingLeavesCellAndDuplicateHeadingsAgree)
{
    // Results come back one per heading in the order asked, so repeats are not merged and an empty
    // heading still takes up a slot.
    const auto texts = FillColumnTexts({"Bogus", "X", "X", ""}, ReflectiveRed(), {});
    EXPECT_EQ(texts, (std::vector<std::optional<std::string>>{std::nullopt, "41.25", "41.25", std::nullopt}));
}

} // namespace
