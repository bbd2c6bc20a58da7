// A spectrum with no positive Y (all-zero or negative reflectance) keeps its
// computed values, but nothing built on a chromaticity it does not have is
// shown: no cell reads NaN, Inf or a made-up wavelength.
#include "settings/AppState.h"
#include "collection/ColorValues.h"
#include "collection/DifferenceRows.h"
#include "collection/ListColumns.h"
#include "colour/ColorModule.h"
#include "specimen/Specimen.h"
#include "support/CountingSpecimen.h"
#include "support/Illuminants.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kD65 = 4;

// A flat reflective spectrum at `level`, computed for 10°/D65.
Specimen FlatSpectrum(double level)
{
    // The matrix has to be filled before ComputeColorimetry is given it.
    Array2D<double> m(3, 3);
    double invGamma = 0;
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, m, invGamma);
    Specimen s = *FlatSpecimen("", 3, level, 730);
    s.ComputeColorimetry(1, Illuminant(kD65), false, nullptr, false, nullptr, 200, 0.69, 1, 1, m, 1 / 2.4, 1);
    return s;
}

// The search is for these exact spellings, upper and lower case included, anywhere in the text. An
// empty text passes, so callers that want a value check for that separately.
bool NoNumberThatIsNone(const std::string& text)
{
    return text.find("NaN") == std::string::npos && text.find("Inf") == std::string::npos;
}

// Does two jobs: it returns the first cell of each row and checks every cell on the way, naming
// the row in a failure. Each row must have at least one cell.
std::vector<std::string> Titles(const std::vector<PanelRow>& rows)
{
    std::vector<std::string> titles;
    for (const PanelRow& row : rows) {
        titles.push_back(row.Cells[0]);
        for (const std::string& cell : row.Cells)
            EXPECT_TRUE(NoNumberThatIsNone(cell)) << row.Cells[0] << ": " << cell;
    }
    return titles;
}

class SpectrumWithoutLight : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the tables are filled when FlatSpectrum
    // first computes.
    static void SetUpTestSuite() { FillTables(); }
};

TEST_F(SpectrumWithoutLight, KeepsItsComputedValues)
{
    const Specimen black = FlatSpectrum(0);
    EXPECT_EQ(black.Yt, 0);
    // With X + Y + Z at 0 the quotient would be 0/0, which is NaN in floating point; the stored
    // coordinate is 0 instead. A reader therefore has to ask HasChromaticity, as the 0 alone does
    // not tell.
    EXPECT_EQ(black.Derived().xc, 0);  // what the exports write
    EXPECT_EQ(black.Derived().yc, 0);
    EXPECT_FALSE(HasChromaticity(black));
    EXPECT_FALSE(HasChromaticity(FlatSpectrum(-0.5)));
    EXPECT_TRUE(HasChromaticity(FlatSpectrum(0.5)));
}

TEST_F(SpectrumWithoutLight, PanelShowsNoRowBuiltOnChromaticity)
{
    AppState flags;
    // Switched on so that the absence of these rows further down comes from the spectrum and not
    // from the options.
    flags.ShowReflStatusE = flags.ShowReflStatusI = flags.ShowReflStatusT = true;
    // The grey spectrum is the control: with the same flags it has rows that the dark ones must
    // lack.
    const std::vector<std::string> grey = Titles(ColorValueRows(FlatSpectrum(0.5), {}, flags));
    for (const char* title : {"xyY", "CAM02 JCh", "Dom. wl.", "UCS 1976", "L*u*v*", "Status V", "Status A"})
        EXPECT_NE(std::find(grey.begin(), grey.end(), title), grey.end()) << title;

    for (double level : {0.0, -0.5}) {
        SCOPED_TRACE(level);
        const std::vector<std::string> titles = Titles(ColorValueRows(FlatSpectrum(level), {}, flags));
        for (const char* gone : {"xyY", "CAM02 JCh", "CAM02 Jab", "Dom. wl.", "UCS 1976", "L*u*v*",
                                 "L*C*h(uv)", "Status V", "Status A", "Status E", "Status I", "Status T"})
            EXPECT_EQ(std::find(titles.begin(), titles.end(), gone), titles.end()) << gone;
        for (const char* kept : {"Spectrum", "XYZ", "L*a*b*", "Indices"})
            EXPECT_NE(std::find(titles.begin(), titles.end(), kept), titles.end()) << kept;
    }
}

TEST_F(SpectrumWithoutLight, ListCellsBuiltOnChromaticityAreEmpty)
{
    const std::vector<std::string> empty = {"x", "y", "nm", "pe", "u'", "v'", "u*", "CIECAM02 J",
                                            "CIECAM02 h", "V", "A:R/C", "T:B/Y", "ISO1"};
    for (double level : {0.0, -0.5}) {
        SCOPED_TRACE(level);
        const Specimen s = FlatSpectrum(level);
        const auto texts = FillColumnTexts(empty, s, {});
        // A column that was not filled would give "<untouched>" and fail, so each of these cells
        // has to be written, and written empty.
        for (std::size_t i = 0; i < empty.size(); ++i)
            EXPECT_EQ(texts[i].value_or("<untouched>"), "") << empty[i];
        const auto kept = FillColumnTexts({"X", "Y", "L*", "a*"}, s, {});
        for (const auto& text : kept)
            EXPECT_TRUE(text && !text->empty() && NoNumberThatIsNone(*text)) << text.value_or("");
    }
    // A grey spectrum has them all.
    const auto grey = FillColumnTexts(empty, FlatSpectrum(0.5), {});
    // Here a column not filled and an empty text both fail.
    for (std::size_t i = 0; i < empty.size(); ++i)
        EXPECT_NE(grey[i].value_or(""), "") << empty[i];
}

TEST_F(SpectrumWithoutLight, DifferencesAndMeansWithItLeaveThoseCellsEmpty)
{
    const Specimen grey = FlatSpectrum(0.5);
    const Specimen black = FlatSpectrum(0);
    const Specimen negative = FlatSpectrum(-0.5);
    // A Y of 0 is still a number to subtract, so Yt and L* have a difference; the quantities below
    // need a chromaticity on both sides.
    const PanelQuantities d = DifferenceQuantities(grey, black);
    EXPECT_TRUE(d.Yt.has_value());
    EXPECT_TRUE(d.Lstar.has_value());
    for (const auto& q : {d.xc, d.uprime, d.JCAM02, d.HCAM02, d.Vdens, d.AdensR, d.TdensB})
        EXPECT_FALSE(q.has_value());

    // The levels 0.5, -0.5 and 0.5 average to about 0.17, which is positive, so yc is left out
    // because one member has no chromaticity and not because the mean is dark.
    const PanelQuantities m = MeanQuantities({&grey, &negative, &grey});
    EXPECT_TRUE(m.Xt.has_value());
    EXPECT_FALSE(m.yc.has_value());
    EXPECT_FALSE(m.CCAM02.has_value());
    // The titles are dropped; the calls are made for the check of each cell inside Titles.
    Titles(ShowDifferencesRows(grey, black, {}, AppState{}));
    Titles(ShowAveragesRows({&grey, &negative, &black}, {}, AppState{}));
}

} // namespace
