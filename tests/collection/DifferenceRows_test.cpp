/*
 * Checks the panel for two selected specimens (differences), the one for several (averages), the
 * colour difference summary and the hue arithmetic beneath them. Small builders fill specimens
 * with chosen derived values instead of computing them from spectra, so each expected cell can be
 * worked out by hand. Differences are second minus first, apart from the metric hue difference,
 * whose sign runs the other way. The first specimen decides the groups of a difference panel, the
 * last one those of an average panel.
 */
#include "collection/DifferenceRows.h"

#include "settings/AppState.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using DifferenceCells = std::array<std::string, 7>;

// Besides the text, each row must have seven empty tags: difference and average rows carry no
// marks.
void ExpectDifferenceRows(const std::vector<PanelRow>& rows, const std::vector<DifferenceCells>& expected)
{
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].Cells, expected[r]) << "row " << r << " " << expected[r][0];
        EXPECT_EQ(rows[r].Tags, DifferenceCells{}) << "row " << r;
    }
}

// Two reflective specimens of chroma 20 whose hues lie at 350 and 10 degrees
// (a* = 20 cos h, b* = 20 sin h), with CIELUV hues at 355 and 5 (chroma 30).
Specimen FirstReflective()
{
    // Derived values are written straight into the specimen and nothing recomputes them here, so a
    // field changed alone does not update its relatives: a new a* or b* needs matching Cstarab and
    // hab.
    Specimen s;
    s.Type = 3;
    s.Derived().SumSpectrum = 150;
    s.Xt = 20; s.Yt = 18.4187; s.Zt = 22; s.Derived().xc = 0.33; s.Derived().yc = 0.31;
    s.Derived().Lstar = 50; s.Derived().astar = 19.69616; s.Derived().bstar = -3.47296; s.Derived().Cstarab = 20; s.Derived().hab = 350;
    s.Derived().ustar = 29.88584; s.Derived().vstar = -2.61467; s.Derived().Cstaruv = 30; s.Derived().huv = 355;
    s.Derived().JCAM02 = 40; s.Derived().CCAM02 = 30; s.Derived().HCAM02 = 350; s.Derived().aCAM02 = 29.54; s.Derived().bCAM02 = -5.21;
    s.Derived().uprime = 0.2; s.Derived().vprime = 0.47; s.Derived().SNI = 80;
    s.Derived().Vdens = 0.4; s.Derived().AdensR = 1.25; s.Derived().AdensG = 0.5; s.Derived().AdensB = 0.3;
    s.Derived().EdensR = 0.2; s.Derived().EdensG = 0.3; s.Derived().EdensB = 0.4;
    s.Derived().IdensR = s.Derived().IdensG = s.Derived().IdensB = 0.1; s.Derived().TdensR = s.Derived().TdensG = s.Derived().TdensB = 0.5;
    s.Data1nm.fill(0.5);
    return s;
}

Specimen SecondReflective()
{
    Specimen s = FirstReflective();
    s.Derived().SumSpectrum = 140.5;
    s.Xt = 21.5; s.Yt = 19.9; s.Zt = 20.1; s.Derived().xc = 0.35; s.Derived().yc = 0.305;
    s.Derived().Lstar = 52.5; s.Derived().bstar = 3.47296; s.Derived().hab = 10;
    s.Derived().vstar = 2.61467; s.Derived().huv = 5;
    s.Derived().JCAM02 = 41.25; s.Derived().CCAM02 = 28.5; s.Derived().HCAM02 = 10; s.Derived().aCAM02 = 28.07; s.Derived().bCAM02 = 4.95;
    s.Derived().uprime = 0.21; s.Derived().vprime = 0.465; s.Derived().SNI = 82.5;
    s.Derived().Vdens = 0.45; s.Derived().AdensR = 1.0; s.Derived().AdensG = 0.6; s.Derived().EdensR = 0.7;
    // A constant 0.6 against 0.5 in the first specimen differs by 0.1 at each wavelength, so the
    // root mean square is 0.100 whatever the range.
    s.Data1nm.fill(0.6);
    return s;
}

TEST(DifferenceRows, ReflectivePairShowsSignedDifferencesAcrossZeroDegrees)
{
    CollectionViewSettings view;
    view.ObsIllum = "2°/D65 Abs.";
    // Values are second minus first: 140.5 - 150 = -9.50. The two hue cells differ in kind: CAM02
    // ΔH is the plain angle from 350 to 10 degrees, +20.00, not -340. Dominant wavelength, RGB and
    // the two ISO status groups have no difference row. The labels mix two look-alike characters,
    // U+2206 for spectrum and densities and U+0394 elsewhere, and the comparison is exact.
    ExpectDifferenceRows(ShowDifferencesRows(FirstReflective(), SecondReflective(), view, AppState{}), {
        {"Differences", "2°/D65 Abs.", "", "", "", "", ""},
        {"", "", "", "", "", "", ""},
        {"Spectrum", "\u2206\u2211", "-9.50", "", "", "", ""},
        {"XYZ", "\u0394X", "1.50", "\u0394Y", "1.48", "\u0394Z", "-1.90"},
        {"xyY", "\u0394x", "0.02000", "\u0394y", "-0.00500", "\u0394Y", "1.48"},
        {"L*a*b*", "\u0394L*", "2.50", "\u0394a*", "0.00", "\u0394b*", "6.95"},
        // 2·sqrt(C1·C2)·sin(Δh/2) with Δh = +20°; the panel's metric hue difference
        // takes the second specimen as the compared colour, so counter-clockwise is negative.
        {"L*C*H*(ab)", "\u0394L*", "2.50", "\u0394C*", "0.00", "\u0394H*", "-6.95"},
        {"L*u*v*", "\u0394L*", "2.50", "\u0394u*", "0.00", "\u0394v*", "5.23"},
        {"L*C*H*s(uv)", "\u0394L*", "2.50", "\u0394C*", "0.00", "\u0394H*", "-5.23"},
        {"CAM02 JCH", "\u0394J", "1.25", "\u0394C", "-1.50", "\u0394H", "20.00"},
        {"CAM02 Jab", "\u0394J", "1.25", "\u0394ac", "-1.47", "\u0394bc", "10.16"},
        {"UCS", "\u0394u'", "0.01000", "\u0394v'", "-0.00500", "", ""},
        {"SNI", "\u0394SNI", "2.50", "", "", "", ""},
        {"Status V", "\u2206V", "0.050", "", "", "", ""},
        {"Status A", "\u2206R/C", "-0.250", "\u2206G/M", "0.100", "\u2206B/Y", "0.000"},
        {"Status E", "\u2206R/C", "0.500", "\u2206G/M", "0.000", "\u2206B/Y", "0.000"},
        {"Status I", "\u2206R/C", "0.000", "\u2206G/M", "0.000", "\u2206B/Y", "0.000"},
        {"Status T", "\u2206R/C", "0.000", "\u2206G/M", "0.000", "\u2206B/Y", "0.000"},
    });
}

TEST(DifferenceRows, SwappedPairChangesEverySignButTheSymmetricSummary)
{
    const auto rows = ShowDifferencesRows(SecondReflective(), FirstReflective(), {}, AppState{});
    // Row 6 is L*C*H*(ab) and row 9 CAM02 JCH; cell 6 is the hue value in both. A group added or
    // dropped above them shifts these indices.
    EXPECT_EQ(rows[6].Cells[6], "6.95");
    EXPECT_EQ(rows[9].Cells[6], "-20.00");
    EXPECT_EQ(rows[2].Cells[2], "9.50");
}

TEST(DifferenceRows, SummaryOfAReflectivePair)
{
    // Hand-worked from CIE 15 (ΔE*ab), CIE 116 (ΔE*94), ISO 105-J03 (CMC 1:1)
    // and CIE 142 (ΔE00); the second specimen is the standard of CMC.
    struct Case {
        bool swapped;
        const char *eab, *e2000, *e94, *ecmc, *rmsd;
    };
    // ΔE*ab is sqrt(2.5² + 0² + 6.946²) = 7.38. For ΔE*94 the hue term is divided by 1 + 0.015·20
    // = 1.3, giving sqrt(2.5² + 5.343²) = 5.90; both chromas are 20, so swapping changes nothing.
    // CMC takes its weights from the standard, whose hue is 10 degrees in the first case and 350
    // in the second, hence 6.90 and 6.25.
    const Case cases[] = {
        {false, "7.38", "5.23", "5.90", "6.90", "0.100"},
        {true, "7.38", "5.23", "5.90", "6.25", "0.100"},
    };
    for (const auto& c : cases) {
        const Specimen a = FirstReflective(), b = SecondReflective();
        const DifferenceSummary s = c.swapped ? DifferenceSummaryOf(b, a) : DifferenceSummaryOf(a, b);
        EXPECT_TRUE(s.Comparable);
        EXPECT_EQ(s.LbldEab, c.eab);
        EXPECT_EQ(s.LbldE2000, c.e2000);
        EXPECT_EQ(s.LbldE94, c.e94);
        EXPECT_EQ(s.LbldECMC, c.ecmc);
        EXPECT_EQ(s.LblRMSE, c.rmsd);
        EXPECT_TRUE(s.Note.empty());
    }
}

TEST(DifferenceRows, DifferentSpectrumTypesCannotBeCompared)
{
    Specimen second = SecondReflective();
    second.Type = 4;
    const DifferenceSummary s = DifferenceSummaryOf(FirstReflective(), second);
    EXPECT_FALSE(s.Comparable);
    EXPECT_EQ(s.Note, kNotComparableNote);
    for (const std::string* text : {&s.LbldEab, &s.LbldE2000, &s.LbldE94, &s.LbldECMC, &s.LblRMSE})
        EXPECT_EQ(*text, "");

    // The first specimen's groups with their labels, and no value at all.
    const auto rows = ShowDifferencesRows(FirstReflective(), second, {}, AppState{});
    // As many rows as for a comparable pair: the panel keeps its layout and loses just the
    // numbers.
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[3].Cells, (DifferenceCells{"XYZ", "\u0394X", "", "\u0394Y", "", "\u0394Z", ""}));
    EXPECT_EQ(rows[14].Cells, (DifferenceCells{"Status A", "\u2206R/C", "", "\u2206G/M", "", "\u2206B/Y", ""}));
    // Starts after the caption and the blank row, since the caption row has text of its own. In
    // the groups of a reflective specimen the values sit in cells 2, 4 and 6, the labels in 1, 3
    // and 5.
    for (std::size_t r = 2; r < rows.size(); ++r)
        for (std::size_t c : {2u, 4u, 6u})
            EXPECT_EQ(rows[r].Cells[c], "") << rows[r].Cells[0];

    // Light and monitor are different types too. The CCT row keeps its value in cell 1, so it is
    // compared whole; subtracting regardless would have put "1500 K" there.
    Specimen light, monitor;
    light.Type = 0; light.Derived().CCT = 5000;
    monitor.Type = 1; monitor.Derived().CCT = 6500;
    const auto emissive = ShowDifferencesRows(light, monitor, {}, AppState{});
    EXPECT_EQ(emissive.back().Cells, (DifferenceCells{"\u0394CCT:", "", "", "", "", "", ""}));
}

// Fields without a parameter are the same in any two lights built here, so their difference rows
// read zero and the rows under test stand out.
Specimen Light(double lux, double watts, double cct, double sum)
{
    Specimen s;
    s.Type = 0;
    s.Derived().Photometric = lux;
    s.Derived().Radiometric = watts;
    s.Derived().CCT = cct;
    s.Derived().SumSpectrum = sum;
    s.Yt = 1;  // equal for both: a light with a chromaticity
    return s;
}

TEST(DifferenceRows, EmissivePairWithoutRelativeColorimetry)
{
    CollectionViewSettings view;
    view.ObsIllum = "10°/A Abs.";
    const Specimen a = Light(100, 2.5, 5000, 3.0), b = Light(50, 1.25, 6500, 2.0);
    // The caption repeats ObsIllum as it was given. With relative colorimetry off, the panel goes
    // from xyY straight to photometry, and those last rows have their value in cell 1, directly
    // after the label.
    ExpectDifferenceRows(ShowDifferencesRows(a, b, view, AppState{}), {
        {"Differences", "10°/A Abs.", "", "", "", "", ""},
        {"", "", "", "", "", "", ""},
        {"Spectrum", "\u2206\u2211", "-1.00", "", "", "", ""},
        {"XYZ", "\u0394X", "0.00", "\u0394Y", "0.00", "\u0394Z", "0.00"},
        {"xyY", "\u0394x", "0.00000", "\u0394y", "0.00000", "\u0394Y", "0.00"},
        {"\u0394lux", "-50.0", "", "", "", "", ""},
        {"\u0394CCT:", "1500 K", "", "", "", "", ""},
    });
}

TEST(DifferenceRows, PhotometryRowsFollowUnitsAndKeepSignsAndNotFoundCct)
{
    struct Case {
        int64_t type;
        int64_t lightUnits, monitorUnits;
        double cct1, cct2;
        const char *unit, *amount, *cct;
    };
    // In the first four cases the unit of the other type is set to the opposite code, so reading
    // LightUnits for a monitor, or MonitorUnits for a light, would give the wrong label and
    // amount. Either temperature being 0 or -1 makes the difference OOR.
    const Case cases[] = {
        {0, 0, 1, 5000, 6500, "\u0394lux", "-50.0", "1500 K"},
        {0, 1, 0, 6500, 5000, "\u0394W/(m^2)", "-1.250", "-1500 K"},
        {1, 1, 0, 5000, 6500, "\u0394cd/m^2", "-50.0", "1500 K"},
        {1, 0, 1, 5000, 6500, "\u0394W/(m^2 sr)", "-1.250", "1500 K"},
        {0, 0, 0, 5000, -1, "\u0394lux", "-50.0", "OOR"},  // not -5001 K
        {0, 0, 0, -1, 6500, "\u0394lux", "-50.0", "OOR"},
        {1, 0, 0, 0, 6500, "\u0394cd/m^2", "-50.0", "OOR"},
    };
    for (const auto& c : cases) {
        Specimen a = Light(100, 2.5, c.cct1, 1), b = Light(50, 1.25, c.cct2, 1);
        a.Type = b.Type = c.type;
        CollectionViewSettings view;
        view.LightUnits = c.lightUnits;
        view.MonitorUnits = c.monitorUnits;
        const auto rows = ShowDifferencesRows(a, b, view, AppState{});
        ASSERT_GE(rows.size(), 2u);
        // Counted from the end: the unit row is last but one and CCT last, however many groups
        // stand above them. The assertion before this keeps the subtraction from wrapping round on
        // a short result.
        const auto& unitRow = rows[rows.size() - 2].Cells;
        const auto& cctRow = rows.back().Cells;
        EXPECT_EQ(unitRow[0], c.unit);
        EXPECT_EQ(unitRow[1], c.amount) << c.unit;
        EXPECT_EQ(cctRow[1], c.cct) << c.cct1 << " " << c.cct2;
    }
}

// Apart from the hues, the remaining fields are linear in the arguments, so their means follow
// from the mean arguments: a mean X of 110 gives Y 100 and Z (110 - 40) / 2 = 35, a mean a* of 11
// gives C* 12. Hues are passed separately because they do not average that way. The set is built
// for easy arithmetic, not as one consistent colour.
Specimen AveragedLight(double sum, double X, double x, double L, double a, double hab, double huv,
                       double hcam, double lux, double cct)
{
    Specimen s;
    s.Type = 0;
    s.Derived().SumSpectrum = sum;
    s.Xt = X; s.Yt = X - 10; s.Zt = (X - 40) / 2;
    s.Derived().xc = x; s.Derived().yc = x - 0.04;
    s.Derived().Lstar = L; s.Derived().astar = a; s.Derived().bstar = a - 10; s.Derived().Cstarab = 2 * a - 10; s.Derived().hab = hab;
    s.Derived().ustar = a - 5; s.Derived().vstar = a - 10; s.Derived().Cstaruv = 2 * a - 15; s.Derived().huv = huv;
    s.Derived().JCAM02 = L - 5 - (100 - L) / 2; s.Derived().CCAM02 = 4 * a - 30; s.Derived().HCAM02 = hcam;
    s.Derived().aCAM02 = a - 9; s.Derived().bCAM02 = 2 * a - 18;
    s.Derived().uprime = x - 0.19; s.Derived().vprime = x + 0.08;
    s.Derived().Photometric = lux; s.Derived().Radiometric = lux / 100; s.Derived().CCT = cct;
    return s;
}

TEST(AverageRows, ThreeLightsUnderRelativeColorimetryAverageHuesOnTheCircle)
{
    // Sums 1, 2, 6 and lux 100, 200, 600 are uneven on purpose of the check: their means, 3 and
    // 300, differ from the middle values.
    const Specimen s1 = AveragedLight(1, 100, 0.44, 100, 10, 350, 340, 90, 100, 3000);
    const Specimen s2 = AveragedLight(2, 110, 0.45, 96, 11, 10, 0, 180, 200, 4000);
    const Specimen s3 = AveragedLight(6, 120, 0.46, 98, 12, 30, 20, 270, 600, 5000);
    CollectionViewSettings view;
    view.RelCalculate = true;
    view.ObsIllum = "2°/A Rel.";
    // The CIELUV hues 340, 0 and 20 have to give 0.00, not 360.00 and not their plain mean of 120.
    // The mean sign comes in two look-alike characters, U+00B5 and U+03BC, depending on the row,
    // so copying a label from one row to another can break the match.
    ExpectDifferenceRows(ShowAveragesRows({&s1, &s2, &s3}, view, AppState{}), {
        {"Averages", "2°/A Rel.", "", "", "", "", ""},
        {"", "", "", "", "", "", ""},
        {"Spectrum", "\u00B5\u2211", "3.00", "", "", "", ""},
        {"XYZ", "\u00B5X", "110.00", "\u00B5Y", "100.00", "\u00B5Z", "35.00"},
        {"xyY", "\u00B5x", "0.45000", "\u00B5y", "0.41000", "\u00B5Y", "100.00"},
        {"L*a*b*", "\u00B5L*", "98.00", "\u00B5a*", "11.00", "\u00B5b*", "1.00"},
        // Mean direction of 350°, 10° and 30° is 10° (tan 10° = 0.5 / 2.8356).
        {"L*C*h(ab)", "\u00B5L*", "98.00", "\u00B5C*", "12.00", "\u00B5h", "10.00"},
        {"L*u*v*", "\u03BCL*", "98.00", "\u03BCu*", "6.00", "\u03BCv*", "1.00"},
        {"L*C*hs(uv)", "\u03BCL*", "98.00", "\u03BCC*", "7.00", "\u03BCh", "0.00"},
        {"CAM02 JCH", "\u00B5J", "92.00", "\u00B5C", "14.00", "\u00B5H", "180.00"},
        {"CAM02 Jab", "\u00B5J", "92.00", "\u00B5ac", "2.00", "\u00B5bc", "4.00"},
        {"UCS", "\u00B5u'", "0.26000", "\u00B5v'", "0.53000", "", ""},
        {"\u03BClux:", "300.0", "", "", "", "", ""},
        {"\u03BCCCT:", "4000 K", "", "", "", "", ""},
    });
}

TEST(AverageRows, TemperatureNotFoundAnywhereInTheSelectionShowsOor)
{
    // The missing value is tried in first, last and middle place, as -1 and as 0. Averaged as a
    // number it would look plausible: -1, 4000 and 5000 would give 3000 K.
    for (const std::array<double, 3>& ccts : {std::array<double, 3>{-1, 4000, 5000},
                                              std::array<double, 3>{3000, 4000, -1},
                                              std::array<double, 3>{3000, 0, 5000}}) {
        const Specimen a = Light(1, 1, ccts[0], 1), b = Light(1, 1, ccts[1], 1), c = Light(1, 1, ccts[2], 1);
        const auto rows = ShowAveragesRows({&a, &b, &c}, {}, AppState{});
        EXPECT_EQ(rows.back().Cells[1], "OOR") << ccts[0] << " " << ccts[1] << " " << ccts[2];
    }
}

TEST(AverageRows, LastSelectedSpecimenDecidesTheGroupsAndEveryoneEntersTheMeans)
{
    Specimen r1 = FirstReflective(), r2 = SecondReflective(), t;
    t.Type = 4;
    t.Yt = 20;
    r1.Derived().MdensR = 0.1; r1.Derived().MdensG = 0.2; r1.Derived().MdensB = 0.3;
    r2.Derived().MdensR = 0.4; r2.Derived().MdensG = 0.5; r2.Derived().MdensB = 0.6;
    t.Derived().MdensR = 0.7; t.Derived().MdensG = 0.8; t.Derived().MdensB = 0.9;
    // The last specimen has type 4, so the panel ends with Status M and has no Status E, which
    // belongs to the reflective type. The two reflective specimens still count in the mean: (0.1 +
    // 0.4 + 0.7) / 3 = 0.400.
    const auto rows = ShowAveragesRows({&r1, &r2, &t}, {}, AppState{});
    EXPECT_EQ(rows.back().Cells, (DifferenceCells{"Status M", "\u00B5R/C", "0.400", "\u00B5G/M", "0.500", "\u00B5B/Y", "0.600"}));
    for (const auto& row : rows)
        EXPECT_NE(row.Cells[0], "Status E");

    // Hues spread evenly round the circle have no mean: the cell stays empty.
    r1.Derived().hab = 0; r2.Derived().hab = 120; t.Derived().hab = 240;
    const auto spread = ShowAveragesRows({&r1, &r2, &t}, {}, AppState{});
    // Row 6 is L*C*h(ab); the label stays while its value is empty.
    EXPECT_EQ(spread[6].Cells[5], "\u00B5h");
    EXPECT_EQ(spread[6].Cells[6], "");
}

TEST(AverageRows, NoSelectionGivesOnlyTheHeader)
{
    // With an empty selection there is no last specimen to take the groups from, so the caption
    // and the blank row are all that is left.
    EXPECT_EQ(ShowAveragesRows({}, {}, AppState{}).size(), 2u);
}

TEST(HueAngles, DifferencesAndMeansGoTheShortWayRound)
{
    struct Diff {
        double h1, h2, d;
    };
    // The result is h2 - h1 brought into the range above -180 up to and including 180. Opposite
    // hues give +180 in either order: 90 - 270 is -180 and becomes 180.
    for (const Diff& c : {Diff{350, 10, 20}, Diff{10, 350, -20}, Diff{0, 180, 180}, Diff{180, 0, 180},
                          Diff{270, 90, 180}, Diff{45, 45, 0}, Diff{359.5, 0.25, 0.75}})
        EXPECT_NEAR(HueAngleDifference(c.h1, c.h2), c.d, 1e-12) << c.h1 << " " << c.h2;

    // The tolerance is taken around 0, so a mean that rounding leaves just under 360 would fail;
    // it has to come out next to 0.
    EXPECT_NEAR(*HueAngleMean({350, 10}), 0, 1e-9);
    EXPECT_NEAR(*HueAngleMean({350, 10, 30}), 10, 1e-9);
    EXPECT_NEAR(*HueAngleMean({200, 220}), 210, 1e-9);
    // The three directions cancel, though rounding may leave a tiny remainder whose angle means
    // nothing; the mean must be absent then, as it is for no hues at all.
    EXPECT_FALSE(HueAngleMean({0, 120, 240}).has_value());
    EXPECT_FALSE(HueAngleMean({}).has_value());
}

} // namespace

TEST(DifferenceRows, MetricHueDifferenceTakesTheSecondSpecimenAsTheComparedColour)
{
    Specimen first = FirstReflective();
    Specimen second = FirstReflective();
    // Equal chroma 10 at hues 0 and 90 degrees gives 2·10·sin(45°) = 14.1421, negative because the
    // second colour lies counter-clockwise from the first. Cstarab and hab are left at 20 and 350
    // in both specimens, so the result has to come from a* and b*; the stored hue angles alone
    // would give 0.
    first.Derived().astar = 10; first.Derived().bstar = 0;
    second.Derived().astar = 0; second.Derived().bstar = 10;
    EXPECT_NEAR(DifferenceQuantities(first, second).Hab.value(), -14.1421, 5e-5);
    EXPECT_NEAR(DifferenceQuantities(second, first).Hab.value(), 14.1421, 5e-5);
}
