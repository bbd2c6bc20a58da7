/*
 * Checks how a name and a mean spectrum are made from a selection of specimens. Measured builds a
 * specimen from a grid and a list of values, Ramp supplies the values, and the tests pass pointers
 * to local specimens to MakeAppendedAverage, which reports through a result, an error text and its
 * return value. Specimens that share type and grid are averaged on their own samples; a mixed
 * selection is averaged from Data1nm instead. The last tests cover refusals, both those that give
 * an error text and the silent one.
 */
#include "collection/AppendedAverage.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// NumData comes from the number of values, not from start, end and step, so a test can state a
// grid that its samples do not fill. The values must fit DataOriginal, since the copy has no bound
// check.
Specimen Measured(const std::string& id, int64_t type, int64_t start, int64_t end, int64_t inc,
                  const std::vector<double>& values)
{
    Specimen s;
    s.Id1 = id;
    s.Type = type;
    s.DataStart = start;
    s.DataEnd = end;
    s.DataInc = inc;
    s.NumData = static_cast<int64_t>(values.size());
    for (std::size_t j = 0; j < values.size(); ++j)
        s.DataOriginal[j] = values[j];
    return s;
}

// Multiplies instead of adding the step repeatedly, so rounding does not build up: Ramp(36, 0.6,
// -0.01) ends near 0.25. A step of 0 gives equal values.
std::vector<double> Ramp(std::size_t n, double from, double step)
{
    std::vector<double> v(n);
    for (std::size_t j = 0; j < n; ++j)
        v[j] = from + step * static_cast<double>(j);
    return v;
}

} // namespace

// "Sample 1" and "Sample 2" share "Sample " with its blank, and " average" brings another, hence
// two blanks in the result. "Patch" itself has no trailing blank, so only one appears there. The
// shared text must hold for the whole list: "B-1" undoes the "A-" of the first two.
TEST(AverageName, KeepsTheSharedLeadingTextOrSaysUntitled)
{
    struct Case {
        std::vector<std::string> ids;
        std::string name;
    } cases[] = {
        {{"Sample 1", "Sample 2"}, "Sample  average"},
        {{"Patch 12", "Patch"}, "Patch average"},
        {{"Red", "Blue"}, "Untitled average"},
        {{"A-1", "A-2", "B-1"}, "Untitled average"},
        {{"", "x"}, "Untitled average"},
        // Letter case is ignored; the kept characters are those of the identifier that cut the name last.
        {{"PATCH 1", "patch 2"}, "patch  average"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AverageName(c.ids), c.name) << c.ids.front();
}

TEST(AppendedAverage, SharedGridGivesMeanExtremesAndSampleDeviation)
{
    // The ramps cross at index 20, so the specimen holding the minimum changes along the grid.
    const Specimen a = Measured("Sample 1", 3, 380, 730, 10, Ramp(36, 0.2, 0.01));
    const Specimen b = Measured("Sample 2", 3, 380, 730, 10, Ramp(36, 0.6, -0.01));
    Specimen r;
    std::string error;
    ASSERT_TRUE(MakeAppendedAverage({&a, &b}, r, error));
    EXPECT_EQ(r.DataStart, 380);
    EXPECT_EQ(r.DataEnd, 730);
    EXPECT_EQ(r.DataInc, 10);
    EXPECT_EQ(r.NumData, 36);
    EXPECT_EQ(r.NMeasurements, 2);
    EXPECT_EQ(r.Type, 3);
    EXPECT_EQ(r.Id1, "Sample  average");
    for (std::size_t j = 0; j < 36; ++j) {
        const double x = a.DataOriginal[j], y = b.DataOriginal[j];
        EXPECT_NEAR(r.DataOriginal[j], (x + y) / 2, 1e-12);
        // The extremes are input values passed on unchanged and compare exactly; mean and
        // deviation are calculated and need a tolerance.
        EXPECT_EQ(r.DataMin[j], std::min(x, y));
        EXPECT_EQ(r.DataMax[j], std::max(x, y));
        // Dividing by n - 1 gives |x - y| / sqrt(2) for two values: 0.2 and 0.6 give about 0.283.
        // Dividing by n would give 0.2.
        EXPECT_NEAR(r.DataStdDev[j], std::fabs(x - y) / std::sqrt(2.0), 1e-9);
    }
    // Points past the grid keep their starting values.
    EXPECT_EQ(r.DataMin[36], 9e99);
    EXPECT_EQ(r.DataMax[400], -9e99);
}

TEST(AppendedAverage, EqualValuesNeverGiveANaNDeviation)
{
    // 0.1 squared and summed does not cancel exactly: the variance can come out below zero.
    const std::vector<double> same(36, 0.1 + 1e-17);
    const Specimen a = Measured("a", 3, 380, 730, 10, same), b = a, c = a;
    Specimen r;
    std::string error;
    ASSERT_TRUE(MakeAppendedAverage({&a, &b, &c}, r, error));
    for (std::size_t j = 0; j < 36; ++j) {
        EXPECT_FALSE(std::isnan(r.DataStdDev[j]));
        EXPECT_GE(r.DataStdDev[j], 0.0);
    }
}

TEST(AppendedAverage, GridPointCountTruncates)
{
    // (735 - 380) / 10 is 35.5, cut to 35, plus one gives 36 points. Rounding up would claim a
    // sample that does not exist.
    const Specimen a = Measured("a", 3, 380, 735, 10, Ramp(36, 0.1, 0)), b = a;
    Specimen r;
    std::string error;
    ASSERT_TRUE(MakeAppendedAverage({&a, &b}, r, error));
    EXPECT_EQ(r.NumData, 36);
}

TEST(AppendedAverage, MixedTypesOrGridsUseTheOneNanometreGrid)
{
    // The constant 0.1 in DataOriginal differs from what goes into Data1nm below, so averaging the
    // wrong array would show.
    Specimen a = Measured("a", 3, 380, 730, 10, Ramp(36, 0.1, 0));
    Specimen b = Measured("b", 4, 380, 730, 10, Ramp(36, 0.1, 0));
    Specimen c = Measured("c", 3, 400, 700, 10, Ramp(31, 0.1, 0));
    for (Specimen* s : {&a, &b, &c})
        for (std::size_t j = 0; j < Specimen::kGridSize; ++j)
            s->Data1nm[j] = static_cast<double>(j) + (s == &b ? 2.0 : 0.0);
    struct Case {
        std::vector<const Specimen*> sel;
        // The result takes the type of the first specimen selected, so swapping a and b changes it
        // from 3 to 4. The last case also lists one specimen twice, which is allowed.
        int64_t type;
    } cases[] = {{{&a, &b}, 3}, {{&b, &a}, 4}, {{&a, &c}, 3}, {{&c, &a, &a}, 3}};
    for (const Case& k : cases) {
        Specimen r;
        std::string error;
        ASSERT_TRUE(MakeAppendedAverage(k.sel, r, error));
        EXPECT_EQ(r.DataStart, 380);
        EXPECT_EQ(r.DataEnd, 780);
        EXPECT_EQ(r.DataInc, 1);
        EXPECT_EQ(r.NumData, 401);
        EXPECT_EQ(r.Type, k.type);
    }
    Specimen r;
    std::string error;
    ASSERT_TRUE(MakeAppendedAverage({&a, &b}, r, error));
    EXPECT_DOUBLE_EQ(r.DataOriginal[100], 101.0);
    EXPECT_DOUBLE_EQ(r.DataMin[100], 100.0);
    EXPECT_DOUBLE_EQ(r.DataMax[100], 102.0);
}

TEST(AppendedAverage, RefusesWhatTheWorkingArraysCannotHold)
{
    struct Case {
        int64_t start, end, inc;
        const char* why;
    } cases[] = {
        {380, 780, 0, "step of 0"},
        {300, 1000, 1, "701 points"},
        {780, 380, 1, "reversed range"},
    };
    for (const Case& c : cases) {
        // One sample is enough, because the stated range and step decide the refusal: 300 to 1000
        // by 1 means 701 points whatever NumData says.
        const Specimen a = Measured("a", 3, c.start, c.end, c.inc, {0.5}), b = a;
        Specimen r;
        r.Id1 = "untouched";
        std::string error;
        EXPECT_FALSE(MakeAppendedAverage({&a, &b}, r, error)) << c.why;
        EXPECT_NE(error.find("** Error **"), std::string::npos) << c.why;
        // A refused call must leave the result as it was.
        EXPECT_EQ(r.Id1, "untouched") << c.why;
    }
    // 401 points still fit.
    const Specimen a = Measured("a", 3, 380, 780, 1, Ramp(401, 0, 0.001)), b = a;
    Specimen r;
    std::string error;
    EXPECT_TRUE(MakeAppendedAverage({&a, &b}, r, error));
    EXPECT_EQ(r.NumData, 401);
}

TEST(AppendedAverage, FewerThanTwoSpecimensAddNothingAndSayNothing)
{
    const Specimen a = Measured("a", 3, 380, 730, 10, Ramp(36, 0.1, 0));
    Specimen r;
    std::string error;
    EXPECT_FALSE(MakeAppendedAverage({&a}, r, error));
    // False with an empty error means there was nothing to average, so a caller must not take
    // every false as a message to show.
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(MakeAppendedAverage({}, r, error));
}
