/*
 * Checks the label texts and graph contents that the lighting display builds from a Specimen's
 * Derived values. The lights come from the LightSources helpers, or from a bare Specimen whose
 * fields a test sets by hand so that one value can be followed to one label or bar. The drawing
 * functions fill a Graph2DCore with DataGroups and Notes, and the tests read those back by index,
 * so the order of groups and points is part of what they pin down. Only the last test composes the
 * graph into a recording painter to see what gets drawn.
 */
#include "LightSources.h"
#include "common/NumberFormat.h"
#include "graph/Graph2DCore.h"
#include "graph/GraphPainterRecording.h"
#include "lighting/LightingDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct Shown {
    // Expected values are kept as texts because sign and rounding are part of the comparison. CCT
    // comes last here, although it is the second note of the graphic.
    std::string Ra, R9, Rf, Rg, CCT;
};

// The texts of the Rf, CCT, Rg and Duv notes of a colour vector graphic.
std::vector<std::string> ValueNotes(const Graph2DCore& g)
{
    std::vector<std::string> out;
    // The value notes are the second note group; at() throws if that group is absent, so the test
    // fails instead of reading past the end.
    for (const G2DPoint& p : g.Notes.at(1).Group)
        out.push_back(p.TextString);
    return out;
}

} // namespace

TEST(LightingDisplay, LabelsAndVectorGraphicNotesShowTheAcceptanceTable)
{
    // Computed table of the reference data: CCT, Ra, R9, Rf, Rg under the masks.
    struct Row {
        // Number handed to LightFromIlluminant: F1 to F12 are 7 to 18, the LED series 19 to 27.
        int code;
        const char* name;
        Shown shown;
    };
    const Row rows[] = {
        {7, "F1", {"76", "-47", "81", "90", "6427"}},     {8, "F2", {"64", "-84", "70", "86", "4224"}},
        {9, "F3", {"57", "-102", "63", "84", "3446"}},    {10, "F4", {"51", "-111", "57", "84", "2939"}},
        {11, "F5", {"72", "-68", "78", "87", "6344"}},    {12, "F6", {"59", "-105", "67", "83", "4148"}},
        {13, "F7", {"90", "61", "91", "99", "6494"}},     {14, "F8", {"95", "98", "95", "102", "4997"}},
        {15, "F9", {"90", "70", "91", "100", "4148"}},    {16, "F10", {"81", "27", "79", "99", "4998"}},
        {17, "F11", {"83", "25", "80", "101", "3999"}},   {18, "F12", {"83", "1", "77", "103", "3001"}},
        {19, "LED-B1", {"82", "13", "84", "96", "2733"}}, {20, "LED-B2", {"83", "18", "84", "97", "2997"}},
        {21, "LED-B3", {"85", "24", "85", "98", "4102"}}, {22, "LED-B4", {"77", "-1", "77", "96", "5109"}},
        {23, "LED-B5", {"80", "7", "80", "94", "6598"}},  {24, "LED-BH1", {"92", "73", "85", "107", "2851"}},
        {25, "LED-RGB1", {"57", "-34", "71", "107", "2840"}}, {26, "LED-V1", {"95", "98", "87", "102", "2724"}},
        {27, "LED-V2", {"96", "95", "94", "99", "4070"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto s = LightFromIlluminant(r.code, r.name);
        const LightingLabels l = LightingLabelTexts(*s);
        EXPECT_FALSE(l.OutOfRange);
        EXPECT_EQ(l.Ra, r.shown.Ra);
        EXPECT_EQ(l.R9, r.shown.R9);
        Graph2DCore cv;
        DrawColorVectorGraphic(cv, *s);
        const std::vector<std::string> notes = ValueNotes(cv);
        // An assertion that stops the test, since the four indexed reads below need all four
        // notes.
        ASSERT_EQ(notes.size(), 4u);
        EXPECT_EQ(notes[0], r.shown.Rf);
        EXPECT_EQ(notes[1], r.shown.CCT);
        EXPECT_EQ(notes[2], r.shown.Rg);
        // The table has no Duv column, so the expected text is formatted from the light's own
        // value. This checks the format and the place of the note, not the number; the F2 test
        // pins a number.
        EXPECT_EQ(notes[3], Format(s->Derived().duv, "-0.####"));
    }
}

TEST(LightingDisplay, F2HueBinLabelsAndPolygonsAreThePublishedValues)
{
    // IES TM-30-18 calculator, CIE F2.
    const char* rfh[16] = {"60", "61", "53", "68", "80", "88", "77", "73", "76", "62", "70", "77", "81", "71", "64", "65"};
    // Rcs is a fraction shown as a whole percentage with its sign, while Rhs below keeps up to two
    // decimals and drops trailing zeros, hence "0.2" and not "0.20".
    const char* rcs[16] = {"-25%", "-18%", "-9%", "5%", "11%", "4%", "-8%", "-15%",
                           "-17%", "-15%", "-4%", "5%", "11%", "7%", "-6%", "-16%"};
    const char* rhs[16] = {"-0.02", "0.14", "0.24", "0.2", "0.09", "-0.07", "-0.12", "-0.08",
                           "0.01", "0.17", "0.19", "0.11", "-0.08", "-0.15", "-0.26", "-0.17"};
    const auto f2 = LightFromIlluminant(8, "F2");
    Graph2DCore lcf, lcs, lhs, cv;
    DrawHueBinGraph(lcf, LightingGraph::LCF, *f2);
    DrawHueBinGraph(lcs, LightingGraph::LCS, *f2);
    DrawHueBinGraph(lhs, LightingGraph::LHS, *f2);
    for (int j = 0; j < 16; ++j) {
        EXPECT_EQ(lcf.Notes.at(0).Group.at(j).TextString, rfh[j]) << "Rf,h" << j + 1;
        EXPECT_EQ(lcs.Notes.at(0).Group.at(j).TextString, rcs[j]) << "Rcs,h" << j + 1;
        EXPECT_EQ(lhs.Notes.at(0).Group.at(j).TextString, rhs[j]) << "Rhs,h" << j + 1;
    }
    // The Duv note: 0.0018 for the Sprague-interpolated F2.
    DrawColorVectorGraphic(cv, *f2);
    EXPECT_EQ(ValueNotes(cv)[3], "0.0018");
    ASSERT_EQ(cv.DataGroups.size(), 4u);
    for (int j = 0; j < 16; ++j) {
        // Group 2 holds the reference polygon and group 3 the test polygon. Pair and PairGroup tie
        // the two groups together, so both have to keep the same bin order, point j standing for
        // bin j + 1.
        EXPECT_EQ(cv.DataGroups[2].Group[j].X, f2->Derived().TMxref[j]);
        EXPECT_EQ(cv.DataGroups[2].Group[j].Y, f2->Derived().TMyref[j]);
        EXPECT_EQ(cv.DataGroups[3].Group[j].X, f2->Derived().TMxtst[j]);
        EXPECT_EQ(cv.DataGroups[3].Group[j].Y, f2->Derived().TMytst[j]);
    }
    EXPECT_TRUE(cv.DataGroups[2].Pair);
    EXPECT_EQ(cv.DataGroups[2].PairGroup, 3);
    EXPECT_TRUE(cv.DataGroups[2].Arrows);
}

TEST(LightingDisplay, HueBinLabelsSitPastTheEndOfTheirBars)
{
    FillTables();
    struct Case {
        LightingGraph graph;
        double v;
        const char* text;
        double anchor;
        int64_t hAlign;
    };
    // The label's Y is the bar's value moved 0.03 away from zero: -0.123 gives -0.153 and 0.187
    // gives 0.217. Zero is treated like a positive value and gives 0.03. HAlign follows the sign
    // in LCS and LHS, 4 below zero and 0 otherwise, whereas LCF uses 2.
    const Case cases[] = {
        {LightingGraph::LCS, -0.123, "-12%", -0.153, 4}, {LightingGraph::LCS, 0.187, "19%", 0.217, 0},
        {LightingGraph::LHS, -0.056, "-0.06", -0.086, 4}, {LightingGraph::LHS, 0.1, "0.1", 0.13, 0},
        {LightingGraph::LHS, 0.0, "0", 0.03, 0},          {LightingGraph::LCF, 87.6, "88", 87.63, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Specimen s;
        // The same value goes into all three arrays, so a case needs no choice of field for its
        // graph.
        s.Derived().TMrcs[2] = s.Derived().TMrhs[2] = s.Derived().TMlcf[2] = c.v;
        Graph2DCore g;
        DrawHueBinGraph(g, c.graph, s);
        DrawHueBinGraph(g, c.graph, s); // drawn again: nothing accumulates
        ASSERT_EQ(g.DataGroups.size(), 1u);
        ASSERT_EQ(g.Notes.size(), 1u);
        ASSERT_EQ(g.DataGroups[0].Group.size(), 16u);
        // Indices count from 0 and bar names from 1, so index 2 is the bar named "3".
        const G2DPoint& bar = g.DataGroups[0].Group[2];
        EXPECT_EQ(bar.Y, c.v);
        EXPECT_EQ(bar.Name, "3");
        EXPECT_EQ(bar.OutlineColor, Color(204, 129, 69));
        const G2DPoint& label = g.Notes[0].Group[2];
        EXPECT_EQ(label.TextString, c.text);
        // Compared with a tolerance because a sum such as 0.1 + 0.03 need not equal the literal
        // 0.13 in binary.
        EXPECT_NEAR(label.Y, c.anchor, 1e-12);
        EXPECT_EQ(label.HAlign, c.hAlign);
    }
}

TEST(LightingDisplay, SpectralPowerPutsTheHigherCurveAt100AndZeroMaximaFlatAt0)
{
    Specimen s;
    s.Id1 = "Lamp";
    // Both curves are scaled by the larger of the two maxima, here 6. The reference peak becomes 3
    // / 6 * 100 = 50 and the test peak 6 / 6 * 100 = 100, so their relative heights survive.
    s.Derived().TMSPDRef[100] = 3;
    s.Derived().TMSPDTst[200] = 6;
    s.Derived().TMSPDRefMax = 3;
    s.Derived().TMSPDTstMax = 6;
    Graph2DCore g;
    DrawSpectralPower(g, s);
    ASSERT_EQ(g.DataGroups.size(), 2u);
    EXPECT_EQ(g.DataGroups[0].Name, "Reference");
    EXPECT_EQ(g.DataGroups[1].Name, "Test");
    EXPECT_DOUBLE_EQ(g.DataGroups[0].Group[100].Y, 50);
    EXPECT_DOUBLE_EQ(g.DataGroups[1].Group[200].Y, 100);
    EXPECT_EQ(g.DataGroups[1].Group[0].Name, "Lamp");
    EXPECT_EQ(g.DataGroups[0].Group[0].Name, "");
    // 401 points in steps of 1 nm from 380 end at 780.
    EXPECT_EQ(g.DataGroups[1].Group.back().X, 780);

    // TM-30 never ran: both maxima 0, both groups built, every value 0.
    Specimen none;
    // The same graph is drawn again, so the two groups found below must have replaced the earlier
    // ones. Dividing by a maximum of 0 would give NaN, which fails the comparison with 0.0.
    DrawSpectralPower(g, none);
    ASSERT_EQ(g.DataGroups.size(), 2u);
    for (const G2DGroup& group : g.DataGroups) {
        ASSERT_EQ(group.Group.size(), 401u);
        for (const G2DPoint& p : group.Group)
            ASSERT_EQ(p.Y, 0.0);
    }
}

TEST(LightingDisplay, OutOfRangeCctShowsTheLabelAndOor)
{
    // Zero and negative CCT both count as out of range; 2856 is the ordinary case.
    for (double cct : {-1.0, 0.0, 2856.0}) {
        SCOPED_TRACE(cct);
        Specimen s;
        s.Yt = 100;  // a light, with a chromaticity
        s.Derived().CCT = cct;
        s.Derived().xc = 0.447571;
        s.Derived().CRI8 = 82.6;
        // CRIR counts from 0, so index 8 is R9 and index 11 is R12. The labels round to whole
        // numbers: 82.6 to 83, -12.4 to -12, 45.2 to 45.
        s.Derived().CRIR[8] = -12.4;
        s.Derived().CRIR[11] = 45.2;
        const LightingLabels l = LightingLabelTexts(s);
        EXPECT_EQ(l.OutOfRange, cct <= 0);
        EXPECT_EQ(l.x, "0.4476");
        EXPECT_EQ(l.Ra, "83");
        EXPECT_EQ(l.R9, "-12");
        EXPECT_EQ(l.R12, "45");
        Graph2DCore g;
        DrawColorVectorGraphic(g, s);
        EXPECT_EQ(ValueNotes(g)[1], cct > 0 ? "2856" : "OOR");
    }
}

TEST(LightingDisplay, ALightWithoutTristimulusValuesHasEmptyLabels)
{
    const LightingLabels l = LightingLabelTexts(*LightWithoutTristimulusValues());
    EXPECT_TRUE(l.OutOfRange);
    for (const std::string& text : {l.x, l.y, l.uprime, l.vprime, l.Ra, l.R114, l.R9, l.R12})
        EXPECT_EQ(text, "");
}

TEST(LightingDisplay, ABlackLightHasNoChromaticityLabels)
{
    // With a spectrum of zeros X + Y + Z is 0, and x = X / (X + Y + Z) has no value. The labels
    // have to stay empty rather than show a number or "nan".
    const LightingLabels l = LightingLabelTexts(*LightOfSpectrum("black", std::vector<double>(401, 0.0)));
    EXPECT_TRUE(l.OutOfRange);
    for (const std::string& text : {l.x, l.y, l.uprime, l.vprime})
        EXPECT_EQ(text, "");
}

TEST(LightingDisplay, SampleFidelityBarsAreNamedAndColouredPerSample)
{
    const auto f2 = LightFromIlluminant(8, "F2");
    Graph2DCore g;
    DrawSampleFidelity(g, *f2);
    ASSERT_EQ(g.DataGroups.size(), 1u);
    const auto& bars = g.DataGroups[0].Group;
    ASSERT_EQ(bars.size(), 99u);
    EXPECT_EQ(bars[0].Name, "CES01");
    EXPECT_EQ(bars[98].Name, "CES99");
    EXPECT_EQ(bars[98].Y, f2->Derived().TMRfces[98]);
    // The table values are cut to integers before the colour is packed, so the expected colour
    // needs the same casts.
    EXPECT_EQ(bars[0].OutlineColor, Color::RGB(static_cast<int>(ColorModule::gtcr[0]), static_cast<int>(ColorModule::gtcg[0]),
                                               static_cast<int>(ColorModule::gtcb[0])));
}

// A sample the light renders as its reference does scores 10 ln(e^10 + 1),
// 100.00045, by the fidelity's rescaling: its bar reaches the top of the
// scale rather than vanish above it.
TEST(LightingDisplay, ALightThatRendersAsItsReferenceHasEveryFidelityBarDrawn)
{
    const auto a = LightFromIlluminant(0, "A");
    // Only every second sample is raised above 100. The others keep their calculated scores, so
    // both kinds of bar are looked for in one drawing.
    for (std::size_t i = 0; i < Specimen::kTMSamples; i += 2)
        a->Derived().TMRfces[i] = 10 * std::log(std::exp(10.0) + 1); // as a Planckian light against its own reference
    Graph2DCore g;
    // 100 pixels an inch: 7 inches give 700 and 1.5 inches give 150.
    g.canvasWidth_ = 700; // the window's graph, 7 by 1.5 inches
    g.canvasHeight_ = 150;
    g.Initialize();
    SetUpLightingGraph(g, LightingGraph::CSF);
    DrawSampleFidelity(g, *a);
    GraphPainterRecording rec;
    g.NeedsRedrawing = true;
    ASSERT_TRUE(g.ComposeGraph(rec));
    for (std::size_t i = 0; i < Specimen::kTMSamples; ++i) {
        const Color c = Color::RGB(static_cast<int>(ColorModule::gtcr[i]), static_cast<int>(ColorModule::gtcg[i]),
                                   static_cast<int>(ColorModule::gtcb[i]));
        const auto lines = rec.OfKind("line");
        // A bar is recognised by its sample's colour among the recorded lines. One left out for
        // passing the top of the scale has no such line, and the message names its CES number and
        // score.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& s) { return s.Border == c; }))
            << "CES" << i + 1 << " at " << a->Derived().TMRfces[i];
    }
}
