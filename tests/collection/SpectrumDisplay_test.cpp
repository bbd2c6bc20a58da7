// The collection's spectrum graph drawn on a bare graph core: the last
// plotted specimen's type picks the vertical axis, a mixed selection of
// emissive and non-emissive spectra is normalised, and the background and
// legend follow the options and the number of curves.
#include "collection/CollectionDefaults.h"
#include "collection/SpectrumDisplay.h"
#include "graph/Graph2DCore.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenStorage.h"
#include "support/CountingSpecimen.h"
#include "support/ReadBack.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Measured from 380 to 730 nm at 10 nm, flat at `level`, its maximum known.
Specimen Flat(const std::string& id, int64_t type, double level)
{
    Specimen s = *FlatSpecimen(id, type, level, 730);
    s.Derived().MaxVal = level;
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
        EXPECT_DOUBLE_EQ(g.DataGroups[0].CurveY.at(0), c.firstY);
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
    EXPECT_DOUBLE_EQ(g.DataGroups[1].CurveY.at(0), 1);  // the lamp brought to its own maximum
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

// A selection large enough to be surveyed in pieces side by side scales and
// normalises as the few specimens that decide it do on their own: its
// greatest maxima and widest range in a late piece, and a lamp in another
// making it mixed.
TEST(SpectrumDisplay, ALargeSelectionIsScaledAsTheSpecimensThatDecideIt)
{
    const CollectionDefaults st;
    const SpectrumDisplayOptions o = Options();
    std::vector<Specimen> many;
    many.reserve(6000);
    for (int i = 0; i < 6000; ++i)
        many.push_back(Flat("tile " + std::to_string(i), 3, 0.3 + (i % 50) * 0.001));
    many[4500] = Flat("bright", 3, 1.37);
    many[4500].MaxVal1nm = 1.21;
    many[5100].DataStart = 360;
    std::vector<double> unmixed;
    for (bool lamp : {false, true}) {
        SCOPED_TRACE(lamp);
        if (lamp)
            many[4700] = Flat("lamp", 0, 4);
        std::vector<const Specimen*> all, deciding = {&many[0], &many[4500], &many[5100]};
        for (const Specimen& s : many)
            all.push_back(&s);
        if (lamp)
            deciding.push_back(&many[4700]);
        deciding.push_back(&many.back());
        Graph2DCore large, few;
        PlotCollectionSpectra(large, all, o, st);
        PlotCollectionSpectra(few, deciding, o, st);
        EXPECT_EQ(large.ScaleMaxV, few.ScaleMaxV);
        EXPECT_EQ(large.ScaleMinH, few.ScaleMinH);
        EXPECT_EQ(large.ScaleLabelV, few.ScaleLabelV);
        ASSERT_EQ(large.DataGroups.size(), all.size());
        const auto curve = [](const Graph2DCore& g, std::size_t i) {
            std::vector<double> y;
            for (std::size_t j = 0; j < g.DataGroups[i].CurveY.size(); ++j)
                y.push_back(g.DataGroups[i].CurveY.at(j));
            return y;
        };
        EXPECT_EQ(curve(large, 0), curve(few, 0));
        EXPECT_EQ(curve(large, 4500), curve(few, 1));
        // A mixed selection brings each curve to its own maximum.
        if (lamp) {
            EXPECT_NE(curve(large, 0), unmixed);
        }
        unmixed = curve(large, 0);
    }
}

// A document's specimens, one of them with a grid the calculator wrote,
// plotted on a linear and on a logarithmic axis: each curve reads the grid
// the specimen had when plotted, times the plot factor (raised to the
// axis's foot where it has no logarithm), to the bit, after the specimens
// were changed and their document closed. The curves keep the specimens'
// storage alive until the graph lets them go.
TEST(SpectrumDisplay, ACurveReadsTheGridItsSpecimenHadWhenPlotted)
{
    std::vector<std::shared_ptr<Specimen>> made;
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_shared<Specimen>();
        s->Type = SpectrumType::Reflective;
        s->Id1 = "tile " + std::to_string(i);
        s->DataStart = 380;
        s->DataEnd = 730;
        s->DataInc = 10;
        s->NumData = 36;
        // Below 0 in places, where a logarithm has none.
        for (std::size_t k = 0; k < 36; ++k)
            s->DataOriginal[k] = 0.1 * i + 0.3 * std::sin(0.37 * static_cast<double>(k) + i);
        made.push_back(std::move(s));
    }
    const CollectionConditions c = PlainReadConditions();

    const CollectionDefaults st;
    using Grid = std::array<double, Specimen::kGridSize>;
    std::vector<Grid> grids;
    Graph2DCore linear, logarithmic;
    {
        CollectionDocument doc;
        std::string error;
        ASSERT_TRUE(ReadBack(made, c, doc, error)) << error;
        ASSERT_EQ(doc.Specimens.size(), 3u);
        EXPECT_TRUE(doc.Specimens[0]->Data1nm.SharesSamples());
        for (std::size_t k = 0; k < Specimen::kGridSize; ++k)
            doc.Specimens[1]->Data1nm[k] = 0.002 * static_cast<double>(k) - 0.1;  // kept as written
        for (const auto& s : doc.Specimens) {
            const Spectrum1nm::Values v = s->Data1nm.Read();
            grids.push_back({});
            std::copy(v.begin(), v.end(), grids.back().begin());
        }
        SpectrumDisplayOptions o = Options();
        o.OriginalData = false;
        EXPECT_EQ(SpectraPlot(doc.Specimens, o, st).Apply(linear), 3u);
        o.YAxisScaling = 1;
        EXPECT_EQ(SpectraPlot(doc.Specimens, o, st).Apply(logarithmic), 3u);
        ASSERT_EQ(logarithmic.ScaleTypeV, "log");

        Specimen& changed = *doc.Specimens[0];
        changed.DataOriginal[3] = 0.99;
        changed.DataVOriginal[3] = 0.98;
        changed.Init1nmData();
        ASSERT_NE(changed.Data1nm.Read()[30], grids[0][30]);
    }
    EXPECT_GT(SpecimenStorage::Alive(), 0);

    const double foot = st.CollSpecLogScaleMin > 0 ? st.CollSpecLogScaleMin : std::numeric_limits<double>::min();
    bool footReached = false;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::vector<double> roomLinear, roomLog;
        const std::span<const double> ys = linear.DataGroups[i].CurveY.Read(roomLinear);
        const std::span<const double> logs = logarithmic.DataGroups[i].CurveY.Read(roomLog);
        ASSERT_EQ(ys.size(), Specimen::kGridSize);
        ASSERT_EQ(logs.size(), Specimen::kGridSize);
        for (std::size_t k = 0; k < Specimen::kGridSize; ++k) {
            const double y = grids[i][k] * st.CollSpecRTScaleFactor;
            footReached = footReached || !(y > 0);
            ASSERT_EQ(std::bit_cast<uint64_t>(ys[k]), std::bit_cast<uint64_t>(y)) << k;
            const double lifted = y > 0 ? y : foot;
            ASSERT_EQ(std::bit_cast<uint64_t>(logs[k]), std::bit_cast<uint64_t>(SpecModule::Log10(lifted))) << k;
        }
    }
    EXPECT_TRUE(footReached);
    linear.DeleteAllGroups();
    logarithmic.DeleteAllGroups();
    EXPECT_EQ(SpecimenStorage::Alive(), 0);
}

} // namespace
