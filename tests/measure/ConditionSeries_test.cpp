/*
 * Checks the table of condition methods and the pass that gathers readings for them. A reading
 * holds one spectrum per condition: Start fixes the method, Add feeds the spectra into separate
 * statistics, and Finish has a completer turn these into one specimen per condition. The completer
 * supplies the common identifier and session data, while the pass adds what differs, the suffix
 * and the illuminant text. Expected values are worked out by hand from a few readings, so a change
 * in the statistics shows up as a wrong number.
 */
#include "measure/ConditionSeries.h"
#include "instruments/InstrumentSession.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One reading of every condition of a method, all values v.
std::vector<std::vector<double>> Reading(const ConditionMethod& m, double v)
{
    // The outer index is the condition, the inner one the wavelength step. Both sizes come from
    // the method, so a reading has the shape Add accepts, such as 3 by 31 for the eXact.
    return std::vector<std::vector<double>>(m.Conditions.size(),
                                            std::vector<double>(static_cast<std::size_t>(m.Grid.NumData), v));
}

// Completes a condition's specimen as a measuring window would.
ConditionPass::Completer Completing(const std::string& id, const InstrumentSession& app, const ConditionMethod& m)
{
    // The identifier is copied, but session and method are held by reference and must still exist
    // when Finish runs the completer.
    return [id, &app, &m](const Series& series) {
        MeasureFields f;
        f.Type = 3;
        f.Identifier1 = id;
        f.Identifier2 = "second";
        f.NMeasure = "3";
        // A new specimen on every call, since the conditions end up with different identifiers and
        // data.
        auto s = std::make_shared<Specimen>();
        series.Store(*s);
        FillSpecimen(*s, f, app, true, m.Grid, "2026-12-18 01:02:03");
        return s;
    };
}

} // namespace

TEST(ConditionTable, MethodsTheirConditionsAndTexts)
{
    const ConditionMethod& i1 = ConditionMethodOf(ConditionReader::I1Pro);
    const ConditionMethod& x = ConditionMethodOf(ConditionReader::eXact);
    std::vector<std::string> i1Texts, xTexts, i1Suffixes, xSuffixes;
    for (const auto& c : i1.Conditions) {
        i1Texts.push_back(c.InstrIlluminant);
        i1Suffixes.push_back(c.Suffix);
    }
    for (const auto& c : x.Conditions) {
        xTexts.push_back(c.InstrIlluminant);
        xSuffixes.push_back(c.Suffix);
    }
    EXPECT_EQ(i1Texts, (std::vector<std::string>{"M0 (Illum. A)", "M1 (D50)", "M2 (UV Cut)"}));
    EXPECT_EQ(xTexts, (std::vector<std::string>{"M0 (Illum. A)", "M2 (UV Cut)", "M3 (A)"}));
    EXPECT_EQ(i1Suffixes, (std::vector<std::string>{" M0", " M1", " M2"}));
    EXPECT_EQ(xSuffixes, (std::vector<std::string>{" M0", " M2", " M3"}));
    // These are the result set names that a reading selects before its fetches. An empty Mode
    // makes the reading leave the device's current mode alone.
    EXPECT_EQ(ConditionPlan(i1).ResultSets, (std::vector<std::string>{"M0", "M1", "M2"}));
    EXPECT_TRUE(ConditionPlan(i1).Mode.empty());
    // NumData counts both ends of the range: (730 - 380) / 10 + 1 = 36, and for the eXact (700 -
    // 400) / 10 + 1 = 31.
    EXPECT_EQ((std::vector<int64_t>{i1.Grid.Start, i1.Grid.End, i1.Grid.Inc, i1.Grid.NumData}),
              (std::vector<int64_t>{380, 730, 10, 36}));
    EXPECT_EQ((std::vector<int64_t>{x.Grid.Start, x.Grid.End, x.Grid.Inc, x.Grid.NumData}),
              (std::vector<int64_t>{400, 700, 10, 31}));
    EXPECT_EQ(ConditionMethodOf(ConditionReader::I1Pro3).InstrumentIlluminant, "M0+M1+M2");
    EXPECT_EQ(x.InstrumentIlluminant, "M0+M2+M3");
}

TEST(ConditionPass, EachConditionKeepsItsOwnStatistics)
{
    const ConditionMethod& m = ConditionMethodOf(ConditionReader::I1Pro3);
    ConditionPass pass;
    pass.Start(m);
    // At 400 nm (index 2): M0 reads 10, 20, 60; M1 0.4 then 0.6 then 0.5; M2 0.1 three times.
    const double m0[] = {10, 20, 60}, m1[] = {0.4, 0.6, 0.5};
    for (int k = 0; k < 3; ++k) {
        auto r = Reading(m, 0.1);
        r[0][2] = m0[k];
        r[1][2] = m1[k];
        pass.Add(r);
    }
    EXPECT_EQ(pass.Count(), 3);
    EXPECT_DOUBLE_EQ(pass.ConditionSeries(0).Sum(2), 90.0);
    // 100 + 400 + 3600 = 4100. With the sum of 90 and the count this is enough to derive the
    // deviation later.
    EXPECT_DOUBLE_EQ(pass.ConditionSeries(0).SumSquares(2), 4100.0);

    InstrumentSession app;
    app.InstrumentName = "i1Pro3(LA)";
    app.InstrumentIlluminant = "M0+M1+M2";
    app.InstrumentSerialNumber = "3000001";
    app.SpectrumType = 3;
    const auto s = pass.Finish(Completing("Blue", app, m));
    ASSERT_EQ(s.size(), 3u);
    EXPECT_DOUBLE_EQ(s[0]->DataOriginal[2], 30.0);
    // The sample deviation divides by n - 1: (4100 - 90 * 90 / 3) / 2 = 700.
    EXPECT_NEAR(s[0]->DataStdDev[2], std::sqrt(700.0), 1e-12); // 26.4575...
    EXPECT_EQ(s[0]->DataMin[2], 10.0);
    EXPECT_EQ(s[0]->DataMax[2], 60.0);
    EXPECT_NEAR(s[1]->DataOriginal[2], 0.5, 1e-15);
    EXPECT_NEAR(s[1]->DataStdDev[2], 0.1, 1e-12);
    // Equal readings: no deviation and no NaN, though rounding leaves a tiny negative variance.
    EXPECT_EQ(s[2]->DataStdDev[2], 0.0);
    // Index 36 lies one past the grid's last value, 730 nm at index 35, and must read zero.
    EXPECT_EQ(s[2]->DataStdDev[36], 0.0);
    // M2 has no 380 and 390 nm, M0 and M1 keep theirs.
    EXPECT_EQ(s[2]->DataOriginal[0], 0.0);
    EXPECT_EQ(s[2]->DataMax[1], 0.0);
    EXPECT_NEAR(s[1]->DataOriginal[1], 0.1, 1e-15);
    EXPECT_EQ(s[2]->DataOriginal[36], 0.0);

    const char* ids[] = {"Blue M0", "Blue M1", "Blue M2"};
    const char* texts[] = {"M0 (Illum. A)", "M1 (D50)", "M2 (UV Cut)"};
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(s[c]->Id1, ids[c]);
        EXPECT_EQ(s[c]->InstrIlluminant, texts[c]);
        EXPECT_EQ(s[c]->Id2, "second");
        EXPECT_EQ(s[c]->InstrSerNum, "3000001");
        EXPECT_EQ(s[c]->Reference, "Absolute");
        EXPECT_EQ(s[c]->Type, 3);
        EXPECT_EQ(s[c]->NMeasurements, 3);
        EXPECT_EQ(s[c]->AcquireDate, "2026-12-18 01:02:03");
        EXPECT_EQ((std::vector<int64_t>{s[c]->DataStart, s[c]->DataEnd, s[c]->DataInc, s[c]->NumData}),
                  (std::vector<int64_t>{380, 730, 10, 36}));
    }
    // Finish lets go of the method, so the pass has to be started again before its next use.
    EXPECT_FALSE(pass.HeldBy(m));
}

TEST(ConditionPass, ExactPassOfOneReadingAndANewPassLeavesFiledSpecimensAlone)
{
    const ConditionMethod& x = ConditionMethodOf(ConditionReader::eXact);
    ConditionPass pass;
    pass.Start(x);
    EXPECT_TRUE(pass.HeldBy(x));
    EXPECT_FALSE(pass.HeldBy(ConditionMethodOf(ConditionReader::I1Pro3)));
    pass.Add(Reading(x, 0.25));
    InstrumentSession app;
    const auto filed = pass.Finish(Completing("", app, x));
    // An empty identifier still gets the suffix, including its leading space.
    EXPECT_EQ(filed[0]->Id1, " M0");
    EXPECT_EQ(filed[1]->Id1, " M2");
    EXPECT_EQ(filed[2]->Id1, " M3");
    EXPECT_EQ(filed[2]->InstrIlluminant, "M3 (A)");
    EXPECT_EQ(filed[1]->NumData, 31);
    EXPECT_EQ(filed[1]->DataStart, 400);
    EXPECT_EQ(filed[1]->DataOriginal[30], 0.25);
    EXPECT_EQ(filed[1]->DataStdDev[30], 0.0); // one reading
    EXPECT_EQ(filed[1]->DataOriginal[31], 0.0);
    EXPECT_EQ(filed[1]->DataOriginal[0], 0.25); // the eXact's M2 keeps its first values

    pass.Start(x);
    pass.Add(Reading(x, 0.4));
    // The pass now holds 0.4, so a specimen still tied to its statistics would no longer show
    // 0.25.
    EXPECT_EQ(filed[0]->DataOriginal[0], 0.25);
    EXPECT_EQ(filed[0]->DataMax[0], 0.25);

    // A short spectrum adds nothing to any condition.
    auto shortReading = Reading(x, 0.5);
    // Just the last condition is short, 30 values instead of 31. All lengths must be checked
    // before the first is added: otherwise condition 0 would already stand at 0.4 + 0.5 = 0.9 when
    // the exception comes.
    shortReading[2].resize(30);
    EXPECT_THROW(pass.Add(shortReading), std::out_of_range);
    EXPECT_EQ(pass.Count(), 1);
    EXPECT_EQ(pass.ConditionSeries(0).Sum(0), 0.4);

    pass.Add(Reading(x, 0.6));
    const auto second = pass.Finish(Completing("Blue", app, x));
    // The readings 0.4 and 0.6 lie 0.1 either side of their mean, so the variance is 0.02 / 1 and
    // its root 0.1414.
    EXPECT_NEAR(second[2]->DataStdDev[7], 0.1414214, 1e-7);
    EXPECT_NEAR(second[2]->DataOriginal[7], 0.5, 1e-15);
    EXPECT_EQ(second[2]->Id1, "Blue M3");
    ConditionPass none;
    // A pass that was never started has no method to check a reading against.
    EXPECT_THROW(none.Add(Reading(x, 0.5)), std::logic_error);
}
