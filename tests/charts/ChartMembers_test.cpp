/*
 * Checks the table that describes each measuring member, the statistics over repeated readings,
 * and the step from patch to patch. A member's row decides the grid, the conditions and the
 * details its specimens carry; a row with conditions also sets up the ConditionPass that keeps one
 * series per condition. ChartRun holds the series, the pass and the patch position. For a patch
 * the order is BeginReading, CountReading, then CompletePatch, which stores the colour and moves
 * on.
 */
#include "charts/ChartMembers.h"
#include "charts/ChartRun.h"
#include "instruments/InstrumentSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

// A namespace of its own: in a batch of files the using reaches no other.
namespace ChartMembersTests {
using namespace ChartMembers;

TEST(ChartMemberTable, EachMemberSaysHowItsSpecimensDiffer)
{
    struct Case {
        Member member;
        const char* name;
        // When false, ModelOf must return an empty string even though the session has an
        // instrument name.
        bool modelIsInstrument;
        bool withSerial;                    // InstrSerNum from the application
        bool routes;                        // to the Difference window when ticked
        bool relative;                      // the mean over the light box
        // The order counts, since the lists are compared element by element and the last one
        // colours the patch.
        std::vector<std::string> suffixes;  // empty: one specimen with the instrument's condition
        std::vector<std::string> texts;
        bool uvUnderUvCutFilter;            // a single reading under "UV-Cut" loses 380/390 nm
        bool uvUnderM0;                     // ... under "M0" and no filter
        bool gridFromInstrument;            // else the grid below
        SpectralGrid grid;
    };
    const std::vector<std::string> m012 = {" M0", " M1", " M2"};
    const std::vector<std::string> t012 = {"M0 (Illum. A)", "M1 (D50)", "M2 (UV Cut)"};
    // Start, end, step and number of values, both ends included: (730 - 380) / 10 + 1 = 36.
    const SpectralGrid i1{380, 730, 10, 36};
    const SpectralGrid xth{360, 750, 10, 40};
    const SpectralGrid exact{400, 700, 10, 31};
    // The names are not unique: I1 and TransI1 are both "GetSpecimeni1", so rows are looked up by
    // member and not by name. Where gridFromInstrument is true, the grid given here is not
    // compared.
    const Case cases[] = {
        {Member::I1, "GetSpecimeni1", false, true, true, false, {}, {}, true, false, false, i1},
        {Member::I1_M0M1M2, "GetSpecimeni1_M0M1M2", false, true, true, false, m012, t012, false, false, false, i1},
        {Member::I1Pro3, "GetSpecimeni1Pro3", true, true, true, false, {}, {}, true, false, false, i1},
        {Member::I1Pro3_M0M1M2, "GetSpecimeni1Pro3_M0M1M2", false, true, true, false, m012, t012, false, false, false,
         i1},
        {Member::I1Pro3_M3, "GetSpecimeni1Pro3_M3", true, true, true, false, {}, {}, true, true, false, i1},
        {Member::Generic, "GetSpecimen", false, true, true, false, {}, {}, true, false, true, i1},
        {Member::Generic_M0M1M2, "GetSpecimen_M0M1M2", false, true, true, false, m012, t012, false, false, false, i1},
        // The Photo Research reading brings its own grid and is already relative to the white tile.
        {Member::PRxxx, "GetSpecimenPRxxx", false, false, true, false, {}, {}, false, false, true, {}},
        {Member::XTH, "GetSpecimenXTH", false, true, false, false, {}, {}, false, false, false, xth},
        {Member::Spectrolino, "GetSpecimenSpectrolino", false, false, false, false, {}, {}, true, false, false, i1},
        {Member::FD7, "GetSpecimenFD7", false, false, false, false, {}, {}, false, false, false, i1},
        {Member::EXact, "GetSpecimen_eXact", false, true, true, false, {}, {}, false, false, false, exact},
        {Member::EXact_M0M2M3, "GetSpecimen_eXact_M0M2M3", false, true, true, false, {" M0", " M2", " M3"},
         {"M0 (Illum. A)", "M2 (UV Cut)", "M3 (A)"}, false, false, false, exact},
        {Member::TransI1, "GetSpecimeni1", false, false, true, true, {}, {}, false, false, false, i1},
        {Member::TransI1Pro3, "GetSpecimeni1Pro3", false, false, true, true, {}, {}, false, false, false, i1},
        {Member::TransPRxxx, "GetSpecimenPRxxx", false, false, true, false, {}, {}, false, false, true, {}},
        {Member::TransSpectrolino, "GetSpecimenSpectrolino", false, false, false, true, {}, {}, false, false, false,
         i1},
    };
    // A row added to the table without a case here fails at this point, before the loop could pass
    // without it.
    ASSERT_EQ(std::size(cases), Rows().size()); // every member has its row here
    InstrumentSession app;
    // A name set only in this session shows that ModelOf takes it from there and not from the row.
    app.InstrumentName = "i1Pro3(LA)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartMembers::Row& row = RowOf(c.member);
        EXPECT_STREQ(row.Name, c.name);
        EXPECT_EQ(ModelOf(row, app), c.modelIsInstrument ? "i1Pro3(LA)" : "");
        EXPECT_EQ(row.WithSerialNumber, c.withSerial);
        EXPECT_EQ(row.RoutesToDifference, c.routes);
        EXPECT_EQ(row.Relative, c.relative);
        EXPECT_EQ(ClearsUV(row, "M0", "UV-Cut"), c.uvUnderUvCutFilter);
        EXPECT_EQ(ClearsUV(row, "M0", "None"), c.uvUnderM0);
        EXPECT_EQ(row.GridFromInstrument, c.gridFromInstrument);
        if (!c.gridFromInstrument) {
            // A row with several conditions keeps its grid with them; otherwise the row's own grid
            // applies. Conditions is null for the single-specimen members, so it is tested before
            // use.
            const SpectralGrid& g = row.Conditions ? row.Conditions->Grid : row.Grid;
            EXPECT_EQ(g.Start, c.grid.Start);
            EXPECT_EQ(g.End, c.grid.End);
            EXPECT_EQ(g.Inc, c.grid.Inc);
            EXPECT_EQ(g.NumData, c.grid.NumData);
        }
        std::vector<std::string> suffixes, texts;
        if (row.Conditions)
            for (const MeasurementCondition& m : row.Conditions->Conditions) {
                suffixes.push_back(m.Suffix);
                texts.push_back(m.InstrIlluminant);
            }
        EXPECT_EQ(suffixes, c.suffixes);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(SpecimensPerPatch(row), c.suffixes.empty() ? 1u : 3u);
        // The last specimen filed colours the patch: the M2 (or M3) one of three.
        EXPECT_EQ(ColouringSpecimen(row), c.suffixes.empty() ? 0u : 2u);
    }
    // The loop passes only "M0", so this covers the other way to lose 380 and 390 nm: an M2
    // illuminant with no filter, matched even in lower case.
    EXPECT_TRUE(ClearsUV(RowOf(Member::I1), "m2", "None"));
}

TEST(ChartPatchStatistics, PublishedFigures)
{
    // Readings 1, 2 and 6: mean 3, extremes 1 and 6, sample deviation sqrt(7).
    ChartRun run;
    // Reset fixes the number of values per reading; the readings added below must have the same
    // 36.
    run.series.Reset(36);
    for (double x : {1.0, 2.0, 6.0})
        run.series.Add(std::vector<double>(36, x));
    EXPECT_DOUBLE_EQ(run.series.Mean(4), 3.0);
    EXPECT_DOUBLE_EQ(run.series.Min(4), 1.0);
    EXPECT_DOUBLE_EQ(run.series.Max(4), 6.0);
    // The deviations from 3 are -2, -1 and 3, their squares add up to 14, and 14 / (3 - 1) = 7.
    EXPECT_NEAR(run.series.StdDev(4), std::sqrt(7.0), 1e-12);

    // One reading: no deviation.
    run.series.Reset(36);
    run.series.Add(std::vector<double>(36, 0.3));
    EXPECT_EQ(run.series.StdDev(0), 0.0);

    // 0.52, 0.47, 0.55 under M0: sums 1.54 and 0.7938; M2 without 380 and 390 nm.
    run.conditionPass.Start(*RowOf(Member::Generic_M0M1M2).Conditions);
    for (double x : {0.52, 0.47, 0.55})
        run.conditionPass.Add({std::vector<double>(36, x), std::vector<double>(36, x), std::vector<double>(36, x)});
    const Series& m0 = run.conditionPass.ConditionSeries(0);
    EXPECT_NEAR(m0.Sum(7), 1.54, 1e-12);
    // 0.2704 + 0.2209 + 0.3025 = 0.7938.
    EXPECT_NEAR(m0.SumSquares(7), 0.7938, 1e-12);
    EXPECT_DOUBLE_EQ(m0.Min(7), 0.47);
    EXPECT_DOUBLE_EQ(m0.Max(7), 0.55);
    const Series& m2 = run.conditionPass.ConditionSeries(2);
    // Indexes 0 and 1 are 380 and 390 nm on a grid from 380 in steps of 10. They are zeroed before
    // being added, so even the maximum is 0, while index 2 at 400 nm keeps the full sum of 1.54.
    EXPECT_EQ(m2.Max(0), 0.0);
    EXPECT_EQ(m2.Sum(1), 0.0);
    EXPECT_NEAR(m2.Sum(2), 1.54, 1e-12);
}

TEST(ChartPatchAdvance, ThreeCompletionsOfATwoPatchChartEndInUntitled)
{
    // A reflective patch line holds the id, the surface, then left, top, width and height,
    // separated by tabs.
    const std::string text = "Vantorel 5 Chart\nCHART_TYPE\t\"Reflective\"\nCHART_WIDTH\t300\nCHART_HEIGHT\t200\n"
                             "NUMBER_OF_SETS\t2\nBEGIN_DATA\n\"A1\"\t\"matte\"\t10\t20\t30\t40\n"
                             "\"A2\"\t\"gloss\"\t40\t20\t30\t40\nEND_DATA\n";
    ChartFile::ChartData chart;
    ASSERT_EQ(ChartFile::Read(text, ChartFile::ChartType::Reflective, chart), ChartFile::ReadStatus::Ok);
    ChartRun run;
    run.LoadChart(chart, ChartFile::ChartType::Reflective);
    // With one sample per patch, the first CountReading already reports the patch as complete,
    // which the loop relies on.
    run.nsamples = 1;
    run.ClearReadings();
    std::vector<std::string> names, surfaces;
    const Color colours[] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    for (const Color& colour : colours) {
        run.BeginReading();
        ASSERT_TRUE(run.CountReading());
        // Name and surface are read before CompletePatch, because that call moves the run to the
        // next patch.
        names.push_back(run.curpatchname);
        surfaces.push_back(run.CurrentSurface());
        run.CompletePatch(colour);
    }
    // The third reading lies past the two patches, so it gets a running name that starts at
    // Untitled-0.
    EXPECT_EQ(names, (std::vector<std::string>{"A1", "A2", "Untitled-0"}));
    // Past the end the surface of the last patch, gloss, stays in force.
    EXPECT_EQ(surfaces, (std::vector<std::string>{"matte", "gloss", "gloss"}));
    // The third colour has no patch to belong to, so the list must stay at two and not grow.
    EXPECT_EQ(run.prgb, (std::vector<Color>{colours[0], colours[1]}));
    // Completing Untitled-0 raises the running number, so the next instruction asks for
    // Untitled-1.
    EXPECT_EQ(run.Instruction(), "Measure patch: Untitled-1");
}

} // namespace ChartMembersTests
