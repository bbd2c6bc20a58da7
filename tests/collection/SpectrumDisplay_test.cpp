// The collection's spectrum graph drawn on a bare graph core: the last
// plotted specimen's type picks the vertical axis, a mixed selection of
// emissive and non-emissive spectra is normalised, and the background and
// legend follow the options and the number of curves.
#include "collection/CollectionDefaults.h"
#include "collection/SpectrumDisplay.h"
#include "graph/Graph2DCore.h"
#include "specimen/Specimen.h"
#include "support/CountingSpecimen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Measured from 380 to 730 nm at 10 nm, flat at `level`, its maximum known.
Specimen Flat(const std::string& id, int64_t type, double level)
{
    Specimen s = *FlatSpecimen(id, type, level, 730);
    s.MaxVal = level;
    s.MaxVal1nm = level;
    return s;
}

SpectrumDisplayOptions Options()
{
    SpectrumDisplayOptions o;
    o.Magnifications = {0.5, 1, 2};
    return o;
}

TEST(SpectrumDisplay, TheLastSpecimensTypePicksTheAxis)
{
    const CollectionDefaults st;  // per cent, factor 100
    struct Case {
        int64_t type;
        int64_t yAxisScaling;
        const char* scale;
        const char* label;
        double firstY;  // a logarithmic axis keeps the logarithm
    };
    const Case cases[] = {
        {3, 0, "linear", "Reflectance, %", 40},
        {3, 1, "log", "Log Reflectance, %", std::log10(40)},
        {4, 0, "linear", "Transmittance, %", 40},
        {4, 1, "log", "Log Transmittance, %", std::log10(40)},
        {1, 0, "linear", "Emission, W/(m^2 sr)", 0.4},
        {2, 0, "linear", "Relative Response, %", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Graph2DCore g;
        SpectrumDisplayOptions o = Options();
        o.YAxisScaling = c.yAxisScaling;
        const Specimen s = Flat("one", c.type, 0.4);
        EXPECT_EQ(PlotCollectionSpectra(g, {&s}, o, st), 1u);
        EXPECT_EQ(g.ScaleTypeV, c.scale);
        EXPECT_EQ(g.ScaleLabelV, c.label);
        ASSERT_EQ(g.DataGroups.size(), 1u);
        EXPECT_DOUBLE_EQ(g.DataGroups[0].CurveY->at(0), c.firstY);
        EXPECT_EQ(g.TitleText, "one");
        EXPECT_FALSE(g.ShowLegend);
    }
}

TEST(SpectrumDisplay, AMixedSelectionIsNormalisedAndShowsALegend)
{
    const CollectionDefaults st;
    Graph2DCore g;
    SpectrumDisplayOptions o = Options();
    o.BackgroundColor = Color(10, 20, 30);
    const Specimen tile = Flat("tile", 3, 0.5);
    const Specimen lamp = Flat("lamp", 0, 4);
    Specimen empty = Flat("no data", 3, 0.5);
    empty.NumData = 0;
    EXPECT_EQ(PlotCollectionSpectra(g, {&tile, nullptr, &empty, &lamp}, o, st), 2u);
    ASSERT_EQ(g.DataGroups.size(), 2u);
    EXPECT_DOUBLE_EQ(g.DataGroups[1].CurveY->at(0), 1);  // the lamp brought to its own maximum
    EXPECT_EQ(g.ScaleLabelV, "");
    EXPECT_TRUE(g.ShowLegend);
    EXPECT_EQ(g.TitleText, "");
    EXPECT_FALSE(g.ShowBackgroundImage);
    EXPECT_EQ(g.ScaleLineRectFillColor, Color(10, 20, 30));

    o.SpectralBackground = true;
    PlotCollectionSpectra(g, {&tile}, o, st);
    EXPECT_TRUE(g.ShowBackgroundImage);
    // Nothing to plot: the visible range and no curve.
    EXPECT_EQ(PlotCollectionSpectra(g, {}, o, st), 0u);
    EXPECT_TRUE(g.DataGroups.empty());
    EXPECT_DOUBLE_EQ(g.ScaleMinH, 380);
    EXPECT_DOUBLE_EQ(g.ScaleMaxH, 780);
}

} // namespace
