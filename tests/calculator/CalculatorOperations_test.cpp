// The calculator's operations against spectra worked by hand: a few grid
// samples carry chosen values, the rest a constant.
#include "calculator/CalculatorOperations.h"

#include "specimen/Specimen.h"
#include "support/TenNmReflectance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A namespace of its own: in a batch of files the using reaches no other.
namespace CalculatorOperationsTests {
using namespace Calculator;

namespace {

// Handed to each plan in place of the clock, so the results' date can be compared exactly.
const std::string kDate = "2026-12-17 10:11:12";

// An operand with its 1 nm data: `rest` everywhere except at the wavelengths given.
std::shared_ptr<Specimen> Operand(const std::string& id, int64_t type, double rest,
                                  const std::map<int, double>& at = {})
{
    auto s = std::make_shared<Specimen>();
    s->Id1 = id;
    s->Type = type;
    // These three texts are set only so that ExpectResultShape can show that results do not
    // inherit them from their operands.
    s->Id2 = "kept out";
    s->Note = "kept out";
    s->Instrument = "kept out";
    for (std::size_t i = 0; i < Specimen::kGridSize; ++i)
        s->Data1nm[i] = rest;
    // The grid starts at 380 nm in steps of 1 nm, so 500 nm is index 120 and 780 nm is index 400,
    // the last. A wavelength outside 380 to 780 would index past the grid.
    for (const auto& [nm, v] : at)
        s->Data1nm[static_cast<std::size_t>(nm - 380)] = v;
    s->Data1nmAvailable = true;
    return s;
}

// Reads the raw data, which results carry. Operand fills only the 1 nm grid, so an operand has to
// be read through Data1nm instead.
double At(const Specimen& s, int nm) { return s.DataOriginal[static_cast<std::size_t>(nm - 380)]; }

// Makes the results in index order, as the callers' checks by position need. A result that cannot
// be made is recorded as a failure but still added as null, so plans expected to fail call Make
// directly. A plan with a count of 0 gives an empty vector, on which front() must not be called.
std::vector<std::shared_ptr<Specimen>> MakeAll(const Plan& plan)
{
    std::vector<std::shared_ptr<Specimen>> out;
    for (int64_t k = 0; k < plan.Count; ++k) {
        std::string message;
        auto s = plan.Make(k, message);
        EXPECT_TRUE(s) << message;
        out.push_back(s);
    }
    return out;
}

std::vector<std::string> Names(const std::vector<std::shared_ptr<Specimen>>& results)
{
    std::vector<std::string> names;
    for (const auto& r : results)
        names.push_back(r->Id1);
    return names;
}

// What every result carries whatever the operation.
void ExpectResultShape(const Specimen& r, int64_t type, int64_t measurements)
{
    EXPECT_EQ(r.Type, type);
    EXPECT_EQ(r.DataStart, 380);
    EXPECT_EQ(r.DataEnd, 780);
    EXPECT_EQ(r.DataInc, 1);
    EXPECT_EQ(r.NumData, 401);
    EXPECT_EQ(r.NMeasurements, measurements);
    EXPECT_EQ(r.AcquireDate, kDate);
    EXPECT_TRUE(r.Id2.empty());
    EXPECT_TRUE(r.Note.empty());
    EXPECT_TRUE(r.Instrument.empty());
    EXPECT_TRUE(r.Data1nmAvailable);
    // The 1 nm grid and the raw data must agree exactly, not nearly. The ASSERT leaves only this
    // helper at the first difference, and the calling test goes on.
    for (std::size_t i = 0; i < Specimen::kGridSize; ++i)
        ASSERT_EQ(r.Data1nm.Read()[i], r.DataOriginal[i]) << i;
    // Past the 401 grid samples the raw arrays must stay zero; every hundredth element is looked
    // at.
    for (std::size_t i = Specimen::kGridSize; i < Specimen::kRawSize; i += 100) {
        EXPECT_EQ(r.DataOriginal[i], 0.0);
        EXPECT_EQ(r.DataStdDev[i], 0.0);
    }
}

// Each operand's grid read on its own, one after another.
std::vector<std::vector<double>> GridsOneByOne(const SpecimenList& list)
{
    // Serves as the reference for the plans, which may read many grids together: each grid is
    // copied out alone, so the expected figures do not depend on how a plan groups its reads.
    std::vector<std::vector<double>> grids;
    for (const auto& s : list) {
        const Spectrum1nm::Values x = s->Data1nm.Read();
        grids.emplace_back(x.begin(), x.end());
    }
    return grids;
}

// The average's four arrays are those of plain loops over `grids` in list
// order at each wavelength, to the last bit.
void ExpectPlainLoopsStatistics(const std::vector<std::vector<double>>& grids, const Specimen& r)
{
    // Needs at least two grids: front() requires one, and a single grid would make the divisor n -
    // 1 zero. For 1, 3 and 8 the mean is 4, the squares add up to 9 + 1 + 16 = 26, and the
    // deviation is sqrt(26 / 2).
    const double n = static_cast<double>(grids.size());
    for (std::size_t i = 0; i < Specimen::kGridSize; ++i) {
        double sum = 0, lo = grids.front()[i], hi = lo;
        for (const auto& x : grids) {
            sum += x[i];
            lo = std::min(lo, x[i]);
            hi = std::max(hi, x[i]);
        }
        const double mean = sum / n;
        double squares = 0;
        for (const auto& x : grids)
            squares += (x[i] - mean) * (x[i] - mean);
        // Exact equality is meant here. Adding in another order or computing the squares by
        // another formula may round differently and would fail.
        ASSERT_EQ(r.DataOriginal[i], mean) << i;
        ASSERT_EQ(r.DataMin[i], lo) << i;
        ASSERT_EQ(r.DataMax[i], hi) << i;
        ASSERT_EQ(r.DataStdDev[i], std::sqrt(squares / (n - 1))) << i;
    }
}

} // namespace

TEST(CalculatorAverage, MeanExtremesAndSampleDeviationOfTheList)
{
    // At 500 nm: 1, 3 and 8: mean 4, sample deviation sqrt(((-3)^2 + 1 + 16) / 2) = sqrt(13).
    // At 600 nm three equal values: a deviation of 0 (give or take rounding), never NaN.
    const SpecimenList list = {Operand("a", 3, 0.25, {{500, 1}, {600, 0.1}}),
                               Operand("b", 3, 0.5, {{500, 3}, {600, 0.1}}),
                               Operand("c", 3, 0.75, {{500, 8}, {600, 0.1}})};
    Plan plan;
    std::string message;
    ASSERT_TRUE(PlanAverage(list, kDate, plan, message)) << message;
    ASSERT_EQ(plan.Count, 1);
    const auto r = MakeAll(plan).front();
    ExpectResultShape(*r, 3, 3);
    EXPECT_EQ(r->Id1, "List1 Average");
    EXPECT_DOUBLE_EQ(At(*r, 500), 4.0);
    // Index 120 is 500 nm; below, 20 is 400 nm and 220 is 600 nm.
    EXPECT_EQ(r->DataMin[120], 1.0);
    EXPECT_EQ(r->DataMax[120], 8.0);
    EXPECT_NEAR(r->DataStdDev[120], std::sqrt(13.0), 1e-12);
    EXPECT_DOUBLE_EQ(At(*r, 400), 0.5);
    // The constants 0.25, 0.5 and 0.75 have mean 0.5, so the deviation is sqrt((0.0625 + 0 +
    // 0.0625) / 2) = 0.25.
    EXPECT_NEAR(r->DataStdDev[20], 0.25, 1e-12);
    EXPECT_LT(r->DataStdDev[220], 1e-15);
    // The peak belongs to the averaged curve: 4 at 500 nm against 0.5 and 0.1 elsewhere. It is not
    // the largest operand value, 8.
    EXPECT_EQ(r->MaxVal1nm, 4.0);
    EXPECT_EQ(r->NmMax1nm, 500.0);
}

TEST(CalculatorAverage, ManyOperandsGiveTheSumsOfListOrderToTheLastBit)
{
    // Values whose sums round differently in another order: the statistics
    // must be those of adding the list top to bottom at each wavelength,
    // whatever number of operands the list ends with after the others are
    // taken a few at a time.
    for (const int count : {298, 299, 300, 301}) {
        SCOPED_TRACE(count);
        SpecimenList list;
        // The fixed start gives the same values on every run; the unsigned multiplication below
        // wraps by definition.
        uint64_t x = 56;
        for (int k = 0; k < count; ++k) {
            auto s = Operand("s" + std::to_string(k), 3, 0);
            for (std::size_t i = 0; i < Specimen::kGridSize; ++i) {
                x = x * 6364136223846793005ULL + 1442695040888963407ULL;
                // The shift leaves 53 bits, as many as a double holds exactly, and the division
                // brings them into the range from 0 up to but not including 1. Every seventh
                // operand is a thousand times larger, and this mix of sizes makes the rounding
                // depend on the order of adding.
                s->Data1nm[i] = static_cast<double>(x >> 11) / 9007199254740992.0 * (k % 7 == 0 ? 1e3 : 1.0);
            }
            list.push_back(s);
        }
        Plan plan;
        std::string message;
        ASSERT_TRUE(PlanAverage(list, kDate, plan, message)) << message;
        ExpectPlainLoopsStatistics(GridsOneByOne(list), *MakeAll(plan).front());
    }
}

TEST(CalculatorAverage, OneSpecimenHasNoDeviation)
{
    Plan plan;
    std::string message;
    // The list is a temporary that is gone when this statement ends, so the plan may not refer
    // back to it when MakeAll runs.
    ASSERT_TRUE(PlanAverage({Operand("only", 4, -0.5)}, kDate, plan, message));
    const auto r = MakeAll(plan).front();
    ExpectResultShape(*r, 4, 1);
    EXPECT_EQ(At(*r, 700), -0.5);
    EXPECT_EQ(r->DataMin[320], -0.5);
    // The sample deviation would divide by n - 1 = 0 here. The result has to be a plain 0, not
    // NaN.
    EXPECT_EQ(r->DataStdDev[320], 0.0);
}

TEST(CalculatorAverage, MixedTypesAreRefusedWithAMessage)
{
    Plan plan;
    std::string message;
    // The third operand is the first whose type differs. The message counts rows from 1, so it
    // says row 3, and the refused plan keeps a count of 0.
    EXPECT_FALSE(PlanAverage({Operand("a", 3, 1), Operand("b", 3, 1), Operand("film", 4, 1)}, kDate, plan, message));
    EXPECT_NE(message.find("\"film\" in row 3"), std::string::npos) << message;
    EXPECT_EQ(plan.Count, 0);
    // An empty list has nothing to average and is refused, not planned with zero results.
    EXPECT_FALSE(PlanAverage({}, kDate, plan, message));
}

TEST(CalculatorScale, EachSpecimenTimesTheFactorNamedAsTyped)
{
    const SpecimenList list = {Operand("red", 3, 0.2, {{650, 0.9}}), Operand("lamp", 0, 10)};
    Plan plan;
    std::string message;
    ASSERT_TRUE(PlanScale(list, 2.5, "2.50", kDate, plan, message));
    const auto results = MakeAll(plan);
    ASSERT_EQ(results.size(), 2u);
    // The name takes the text as typed, "2.50", while the arithmetic uses the number 2.5.
    EXPECT_EQ(Names(results), (std::vector<std::string>{"red scaled by 2.50", "lamp scaled by 2.50"}));
    EXPECT_DOUBLE_EQ(At(*results[0], 650), 2.25);
    EXPECT_DOUBLE_EQ(At(*results[0], 380), 0.5);
    EXPECT_DOUBLE_EQ(At(*results[1], 780), 25.0);
    // Each result keeps its own operand's type.
    ExpectResultShape(*results[0], 3, 1);
    ExpectResultShape(*results[1], 0, 1);
    EXPECT_EQ(list[0]->Data1nm.Read()[270], 0.9);  // the operand is only read

    // NaN is in the list because it fails every comparison: a test for factor <= 0 alone would let
    // it through. It also comes last, so the message checked below is the one it produced.
    for (double bad : {0.0, -2.0, std::nan("")})
        EXPECT_FALSE(PlanScale(list, bad, "x", kDate, plan, message)) << bad;
    EXPECT_EQ(message, "The scale factor must be greater than zero.");
}

TEST(CalculatorScale, AProductNoDocumentCanStoreIsRefusedBeforeAnyIsMade)
{
    // A document keeps each sample as a single: up to about 3.4e38.
    constexpr double kMax = std::numeric_limits<double>::max();
    // Products that are finite as doubles can still be refused. 2.0 * 3.4e38 = 6.8e38 is above the
    // largest single, while 0.5 * 3.4e38 = 1.7e38 fits. At the small end 0.5 * 5e-324 rounds to 0,
    // which is accepted.
    struct Case {
        double rest, factor;
        const char* text;
        bool made;
    } cases[] = {
        {0.5, 1e308, "1e308", false},  {0.5, 1.7e308, "1.7e308", false}, {0.5, kMax, "max", false},
        {2.0, 3.4e38, "3.4e38", false}, {0.5, 3.4e38, "3.4e38", true},     {0.5, 5e-324, "5e-324", true},
        {0.5, 1e-308, "1e-308", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The first operand is fine; the second is too large only at 700 nm.
        const SpecimenList list = {Operand("small", 3, 1e-300), Operand("half", 3, 1e-300, {{700, c.rest}})};
        Plan plan;
        std::string message;
        if (!c.made) {
            EXPECT_FALSE(PlanScale(list, c.factor, c.text, kDate, plan, message));
            // The message gives the result's name, not the operand's, and the first wavelength
            // that does not fit. One bad sample in the second operand also stops the first from
            // being made.
            EXPECT_EQ(message, std::string("** Error ** The result \"half scaled by ") + c.text +
                                   "\" has a value at 700 nm too large to hold. Nothing was scaled.");
            EXPECT_EQ(plan.Count, 0);
            continue;
        }
        ASSERT_TRUE(PlanScale(list, c.factor, c.text, kDate, plan, message)) << message;
        const auto results = MakeAll(plan);
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(At(*results[1], 700), c.rest * c.factor);
        for (const auto& r : results)
            for (std::size_t i = 0; i < Specimen::kGridSize; ++i)
                ASSERT_LT(std::fabs(r->Data1nm.Read()[i]), 3.5e38);
    }
}

TEST(CalculatorNormalize, AQuotientNoDocumentCanStoreIsRefusedBeforeAnyIsMade)
{
    // At 560 nm "dim" holds 1e-300, so its 1.0 at 700 nm becomes 1e300. That is a finite double
    // but beyond a single, and its other samples come out as a harmless 1.
    const SpecimenList list = {Operand("fine", 3, 0.5), Operand("dim", 3, 1e-300, {{700, 1.0}})};
    Plan plan;
    std::string message;
    EXPECT_FALSE(PlanNormalize(list, NormReference::At560, 0, "", kDate, plan, message));
    EXPECT_EQ(message, "** Error ** The result \"dim norm. by 560\" has a value at 700 nm too large to hold. "
                       "Nothing was normalised.");
    EXPECT_EQ(plan.Count, 0);
}

TEST(CalculatorNormalize, ByMaximumAt560AndAtATypedWavelength)
{
    // 555 and 556 nm differ on purpose: a typed 555.7 must use 0.5 from 555, and rounding up would
    // divide by 0.7. The name still keeps the typed 555.7. The values at 380 and 780 show that
    // both ends of the grid are accepted.
    const auto s = Operand("patch", 3, 0.2, {{380, 0.1}, {555, 0.5}, {556, 0.7}, {560, 0.4}, {700, 0.8}, {780, 0.05}});
    struct Case {
        NormReference ref;
        double wavelength;
        const char* text;
        const char* name;
        double divisor;
    } cases[] = {
        {NormReference::Maximum, 0, "", "patch norm. by max.", 0.8},
        {NormReference::At560, 0, "", "patch norm. by 560", 0.4},
        {NormReference::Wavelength, 555.7, "555.7", "patch norm. by 555.7", 0.5},  // whole nm: 555
        {NormReference::Wavelength, 380, "380", "patch norm. by 380", 0.1},
        {NormReference::Wavelength, 780, "780", "patch norm. by 780", 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        std::string message;
        ASSERT_TRUE(PlanNormalize({s}, c.ref, c.wavelength, c.text, kDate, plan, message)) << message;
        const auto r = MakeAll(plan).front();
        EXPECT_EQ(r->Id1, c.name);
        EXPECT_DOUBLE_EQ(At(*r, 600), 0.2 / c.divisor);
        EXPECT_DOUBLE_EQ(At(*r, 700), 0.8 / c.divisor);
        ExpectResultShape(*r, 3, 1);
    }
}

TEST(CalculatorNormalize, ANegativeMaximumDividesAsItIs)
{
    Plan plan;
    std::string message;
    // The maximum of -4 and -2 is -2, and it divides with its sign: -2 / -2 = 1 and -4 / -2 = 2.
    // Taking the magnitude would leave both results negative.
    ASSERT_TRUE(PlanNormalize({Operand("dark", 0, -4, {{450, -2}})}, NormReference::Maximum, 0, "", kDate, plan,
                              message));
    const auto r = MakeAll(plan).front();
    EXPECT_DOUBLE_EQ(At(*r, 450), 1.0);
    EXPECT_DOUBLE_EQ(At(*r, 500), 2.0);
}

TEST(CalculatorNormalize, AZeroReferenceIsRefusedAndNothingIsMade)
{
    // "black" is zero everywhere but at 600 nm, where it is negative, so its maximum is zero as
    // well. "fine" comes first and could be normalised, yet the whole plan is refused.
    const SpecimenList list = {Operand("fine", 3, 0.5), Operand("black", 3, 0, {{600, -0.1}})};
    struct Case {
        NormReference ref;
        double wavelength;
        const char* says;
    } cases[] = {
        {NormReference::Maximum, 0, "its maximum is zero"},
        {NormReference::At560, 0, "its value at 560 nm is zero"},
        {NormReference::Wavelength, 420, "its value at 420 nm is zero"},
    };
    for (const Case& c : cases) {
        Plan plan;
        std::string message;
        EXPECT_FALSE(PlanNormalize(list, c.ref, c.wavelength, "420", kDate, plan, message));
        EXPECT_NE(message.find("\"black\" in row 2"), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(plan.Count, 0);
    }
    Plan plan;
    std::string message;
    EXPECT_FALSE(PlanNormalize(list, NormReference::Wavelength, 379.9, "379.9", kDate, plan, message));
    EXPECT_FALSE(PlanNormalize(list, NormReference::Wavelength, 780.5, "780.5", kDate, plan, message));
}

TEST(CalculatorRowAverage, TwoThreeAndFourListsByRow)
{
    // At 500 nm: rows of 1, 3 (mean 2, sd sqrt 2); 1, 2, 6 (mean 3, sd sqrt 7);
    // 1, 2, 3, 4 (mean 2.5, sd sqrt(5/3)).
    struct Case {
        std::vector<double> values;
        double mean, lo, hi, sd;
    } cases[] = {
        {{1, 3}, 2, 1, 3, std::sqrt(2.0)},
        {{1, 2, 6}, 3, 1, 6, std::sqrt(7.0)},
        {{1, 2, 3, 4}, 2.5, 1, 4, std::sqrt(5.0 / 3.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.size());
        std::vector<SpecimenList> lists;
        // One operand per list makes a single row, so the number of measurements expected below
        // equals the number of lists. The result is named after the operand from the first list.
        for (std::size_t l = 0; l < c.values.size(); ++l)
            lists.push_back({Operand("L" + std::to_string(l + 1), 4, 0.5, {{500, c.values[l]}})});
        Plan plan;
        std::string message;
        ASSERT_TRUE(PlanRowAverage(lists, kDate, plan, message)) << message;
        const auto r = MakeAll(plan).front();
        ExpectResultShape(*r, 4, static_cast<int64_t>(c.values.size()));
        EXPECT_EQ(r->Id1, "L1 averaged");
        EXPECT_DOUBLE_EQ(At(*r, 500), c.mean);
        EXPECT_EQ(r->DataMin[120], c.lo);
        EXPECT_EQ(r->DataMax[120], c.hi);
        EXPECT_NEAR(r->DataStdDev[120], c.sd, 1e-12);
        EXPECT_EQ(r->DataStdDev[0], 0.0);  // equal values
    }
}

TEST(CalculatorRowAverage, RowsUpToTheShortestListAndUpToATypeMismatch)
{
    const SpecimenList l1 = {Operand("A", 3, 1), Operand("B", 3, 1), Operand("C", 3, 1)};
    const SpecimenList l2 = {Operand("x", 3, 1), Operand("y", 3, 1), Operand("z", 3, 1), Operand("w", 3, 1),
                             Operand("v", 3, 1)};
    Plan plan;
    std::string message;
    ASSERT_TRUE(PlanRowAverage({l1, l2}, kDate, plan, message));
    // Three rows against five: the two spare operands are left out, and ending at the shorter list
    // is not a stop, so StopMessage stays empty.
    EXPECT_EQ(Names(MakeAll(plan)), (std::vector<std::string>{"A averaged", "B averaged", "C averaged"}));
    EXPECT_TRUE(plan.StopMessage.empty());

    const SpecimenList mixed = {Operand("x", 3, 1), Operand("film", 4, 1), Operand("z", 3, 1)};
    // Planning succeeds even though a mismatch cuts it short: the count covers the rows before it,
    // and the third row is not taken up again although its types match. The row in StopMessage
    // counts from 0, unlike the row in the average's refusal.
    ASSERT_TRUE(PlanRowAverage({l1, mixed}, kDate, plan, message));
    EXPECT_EQ(Names(MakeAll(plan)), (std::vector<std::string>{"A averaged"}));
    EXPECT_EQ(plan.StopMessage, "Processing stopped due to a type mismatch at row 1");

    // The reference is List 1's first type, also against List 1's own later rows.
    ASSERT_TRUE(PlanRowAverage({{Operand("lamp", 0, 1), Operand("A", 3, 1)}, {Operand("x", 3, 1), Operand("y", 3, 1)}},
                               kDate, plan, message));
    // Type 0 meets type 3 in the very first row, so the plan succeeds with no results and only
    // StopMessage tells why.
    EXPECT_EQ(plan.Count, 0);
    EXPECT_EQ(plan.StopMessage, "Processing stopped due to a type mismatch at row 0");
}

TEST(CalculatorDivisor, TwoListsReplaceTinyZeroOrNaNDivisorsMoreListsOnlyZeroOrNaN)
{
    struct Case {
        double b, twoLists, moreLists;
    } cases[] = {
        {0.25, 0.25, 0.25},       {0.0, 1e-08, 1e-08},     {-0.0, 1e-08, 1e-08},  {1e-08, 1e-08, 1e-08},
        {-1e-08, -1e-08, -1e-08}, {5e-09, 1e-08, 5e-09},   {-5e-09, -1e-08, -5e-09},
        {1e-09, 1e-08, 1e-09},    {2e-08, 2e-08, 2e-08},   {-0.1, -0.1, -0.1},    {-2, -2, -2},
        {std::nan(""), 1e-08, 1e-08},
    };
    for (const Case& c : cases) {
        // With two lists a magnitude below 1e-08 is raised to 1e-08 and keeps its sign, so -5e-09
        // becomes -1e-08. Zero of either sign and NaN become +1e-08.
        EXPECT_EQ(FlooredDivisor(c.b), c.twoLists) << c.b;
        // With more lists only zero and NaN are replaced, so -5e-09 stays as it is.
        EXPECT_EQ(SafeDivisor(c.b), c.moreLists) << c.b;
    }
}

TEST(CalculatorArithmetic, TwoListsEveryPairInListOneMajorOrder)
{
    // The types differ between A and B, and B is also combined with operands of another type:
    // arithmetic accepts mixed types where the averages do not.
    const SpecimenList l1 = {Operand("A", 3, 0.5, {{500, 0.5}}), Operand("B", 4, 0.0, {{500, 0.5}})};
    const SpecimenList l2 = {Operand("X", 3, 0.25), Operand("Y", 3, 0.0), Operand("Z", 3, -0.1)};
    struct Case {
        Operation op;
        std::vector<std::string> names;
        double ax, ay, az;  // A with X, Y and Z at 600 nm
    } cases[] = {
        {Operation::Add, {"A+X", "A+Y", "A+Z", "B+X", "B+Y", "B+Z"}, 0.75, 0.5, 0.4},
        {Operation::Subtract, {"A-X", "A-Y", "A-Z", "B-X", "B-Y", "B-Z"}, 0.25, 0.5, 0.6},
        {Operation::Multiply, {"A*X", "A*Y", "A*Z", "B*X", "B*Y", "B*Z"}, 0.125, 0.0, -0.05},
        // 0.5 / 0 divides by 1e-08; a negative divisor divides as it is.
        {Operation::Divide, {"A/X", "A/Y", "A/Z", "B/X", "B/Y", "B/Z"}, 2.0, 5e7, -5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.front());
        Plan plan;
        std::string message;
        ASSERT_TRUE(PlanArithmetic(c.op, {l1, l2}, kDate, plan, message));
        const auto results = MakeAll(plan);
        EXPECT_EQ(Names(results), c.names);
        EXPECT_NEAR(At(*results[0], 600), c.ax, 1e-9);
        // For the division this tolerance is smaller than the gap between neighbouring doubles
        // near 5e7, about 7e-9, so A/Y has to come out exactly.
        EXPECT_NEAR(At(*results[1], 600), c.ay, 1e-9);
        EXPECT_NEAR(At(*results[2], 600), c.az, 1e-9);
        // Results of B take B's own type; B/Y is 0 / 1e-08 = 0 where both are zero.
        ExpectResultShape(*results[0], 3, 1);
        // With three operands in the second list, pair (i, j) is result 3 * i + j, so index 4 is B
        // with Y.
        ExpectResultShape(*results[4], 4, 1);
        for (const auto& r : results)
            for (std::size_t i = 0; i < Specimen::kGridSize; ++i)
                ASSERT_TRUE(std::isfinite(r->DataOriginal[i]));
    }
}

TEST(CalculatorArithmetic, ThreeAndFourListsGroupToTheLeft)
{
    auto one = [](const char* id, double v) { return SpecimenList{Operand(id, 3, v)}; };
    struct Case {
        Operation op;
        std::vector<double> v;
        const char* name;
        double result;
    } cases[] = {
        {Operation::Subtract, {10, 4, 3}, "a-b-c", 3},
        {Operation::Divide, {10, 4, 3}, "a/b/c", 10.0 / 4 / 3},
        {Operation::Add, {10, 4, 3}, "a+b+c", 17},
        {Operation::Multiply, {10, 4, 3}, "a*b*c", 120},
        {Operation::Subtract, {20, 4, 3, 1}, "a-b-c-d", 12},
        {Operation::Divide, {20, 4, 3, 1}, "a/b/c/d", 20.0 / 4 / 3},
        // Two zero divisors in a row: 1 / 1e-08 / 1e-08, large but finite.
        {Operation::Divide, {1, 0, 0}, "a/b/c", 1e16},
        // A tiny divisor is taken as it is: 1 / 1e-09 / -2.
        {Operation::Divide, {1, 1e-09, -2, 1}, "a/b/c/d", -5e8},
    };
    const char* ids[] = {"a", "b", "c", "d"};
    for (const Case& c : cases) {
        std::vector<SpecimenList> lists;
        for (std::size_t l = 0; l < c.v.size(); ++l)
            lists.push_back(one(ids[l], c.v[l]));
        Plan plan;
        std::string message;
        ASSERT_TRUE(PlanArithmetic(c.op, lists, kDate, plan, message));
        const auto r = MakeAll(plan).front();
        EXPECT_EQ(r->Id1, c.name);
        // The tolerance scales with the result, since the cases run from below 1 up to 1e16.
        EXPECT_NEAR(At(*r, 550), c.result, std::fabs(c.result) * 1e-12) << c.name;
    }
}

TEST(CalculatorArithmetic, CombinationOrderWithTheLastListFastest)
{
    auto named = [](std::initializer_list<const char*> ids) {
        SpecimenList l;
        for (const char* id : ids)
            l.push_back(Operand(id, 3, 1));
        return l;
    };
    Plan plan;
    std::string message;
    ASSERT_TRUE(PlanArithmetic(Operation::Add, {named({"a0", "a1"}), named({"b0"}), named({"c0", "c1", "c2"}),
                                                named({"d0", "d1"})},
                               kDate, plan, message));
    // 2 * 1 * 3 * 2 = 12 combinations. The index is ((a * 1 + b) * 3 + c) * 2 + d, so a1, b0, c2,
    // d1 is ((1 * 1 + 0) * 3 + 2) * 2 + 1 = 11.
    ASSERT_EQ(plan.Count, 12);
    const auto names = Names(MakeAll(plan));
    EXPECT_EQ(names[0], "a0+b0+c0+d0");
    EXPECT_EQ(names[1], "a0+b0+c0+d1");
    EXPECT_EQ(names[2], "a0+b0+c1+d0");
    EXPECT_EQ(names[5], "a0+b0+c2+d1");
    EXPECT_EQ(names[6], "a1+b0+c0+d0");
    EXPECT_EQ(names[11], "a1+b0+c2+d1");

    // Empty names give the signs alone.
    ASSERT_TRUE(PlanArithmetic(Operation::Add, {named({""}), named({""}), named({""})}, kDate, plan, message));
    EXPECT_EQ(Names(MakeAll(plan)), (std::vector<std::string>{"++"}));
}

TEST(CalculatorArithmetic, AResultTooLargeToHoldStopsTheRun)
{
    const SpecimenList big = {Operand("big", 3, 1e301)};
    Plan plan;
    std::string message;
    // Unlike scaling and normalising, arithmetic does not look for large values when planning: the
    // plan succeeds, and Make returns null with a message. Here 1e301 / 1e-08 is 1e309, beyond
    // even a double.
    ASSERT_TRUE(PlanArithmetic(Operation::Divide, {big, {Operand("zero", 3, 0)}}, kDate, plan, message));
    EXPECT_EQ(plan.Make(0, message), nullptr);
    EXPECT_NE(message.find("\"big/zero\""), std::string::npos) << message;

    // Finite, but beyond the singles a document stores.
    const SpecimenList large = {Operand("large", 3, 1e30)};
    ASSERT_TRUE(PlanArithmetic(Operation::Multiply, {large, large}, kDate, plan, message));
    EXPECT_EQ(plan.Make(0, message), nullptr);
    // The product is 1e60 at every wavelength, so the message names the first one, 380 nm.
    EXPECT_EQ(message, "** Error ** The result \"large*large\" has a value at 380 nm too large to hold. "
                       "The calculation stopped there.");
}

TEST(CalculatorOperationText, RowTextsAndNothingElse)
{
    Operation op;
    EXPECT_TRUE(OperationFromText("Divide", op));
    EXPECT_EQ(op, Operation::Divide);
    EXPECT_FALSE(OperationFromText("", op));
    // Average is refused because the four arithmetic operations are the only ones this text can
    // name; averages have plans of their own.
    EXPECT_FALSE(OperationFromText("Average", op));
    NormReference ref;
    EXPECT_TRUE(NormReferenceFromText("560 nm", ref));
    EXPECT_EQ(ref, NormReference::At560);
    EXPECT_FALSE(NormReferenceFromText("", ref));
}

namespace {

// A reflectance sampled at 10 nm, its grid made from the samples when read:
// the grids long lists make on the pool's threads.
std::shared_ptr<Specimen> Sampled(int k)
{
    // The samples stay between 0.1 and 0.9, far from a zero maximum or a value too large to store.
    // Phase and height change with k, so a result made from the wrong row shows up as a wrong
    // number.
    auto s = TenNmReflectance([k](double j) { return 0.5 + 0.4 * std::sin(0.37 * j + 0.011 * k) / (1 + k % 5); });
    s->Id1 = "m" + std::to_string(k);
    s->Init1nmData();
    return s;
}

SpecimenList SampledList(int count, int from = 0)
{
    SpecimenList list;
    for (int k = 0; k < count; ++k)
        list.push_back(Sampled(from + k));
    return list;
}

} // namespace

TEST(CalculatorAverage, MoreOperandsThanAreKeptGiveThePlainLoopsStatistics)
{
    // Past 4,096 operands the second look makes the grids again rather than
    // holding them; the list ends with a single grid after the others are
    // taken a few at a time.
    const SpecimenList list = SampledList(4097);
    const auto grids = GridsOneByOne(list);
    Plan plan;
    std::string message;
    ASSERT_TRUE(PlanAverage(list, kDate, plan, message)) << message;
    ExpectPlainLoopsStatistics(grids, *MakeAll(plan).front());
}

TEST(CalculatorLongLists, EveryResultIsMadeOfItsOwnRowsGrids)
{
    // Lists longer than a piece of grids, and than the grids kept whole, so
    // results come from pieces made again as the rows go on (and, for an
    // inner list, as it comes round again).
    const SpecimenList a = SampledList(4100), b = SampledList(300, 5000), c = SampledList(2049, 6000);
    const auto ga = GridsOneByOne(a), gb = GridsOneByOne(b), gc = GridsOneByOne(c);
    Plan plan;
    std::string message;

    ASSERT_TRUE(PlanNormalize(a, NormReference::Maximum, 0, "", kDate, plan, message)) << message;
    auto results = MakeAll(plan);
    ASSERT_EQ(results.size(), a.size());
    // Rows and wavelengths are sampled in strides to keep the check short. The comparison is
    // exact, so the plan has to divide by the maximum; multiplying by its reciprocal could round
    // differently.
    for (std::size_t k = 0; k < a.size(); k += 97) {
        const double d = *std::max_element(ga[k].begin(), ga[k].end());
        for (std::size_t i = 0; i < Specimen::kGridSize; i += 50)
            ASSERT_EQ(results[k]->DataOriginal[i], ga[k][i] / d) << k << " " << i;
    }

    ASSERT_TRUE(PlanScale(b, 2.5, "2.5", kDate, plan, message)) << message;
    results = MakeAll(plan);
    ASSERT_EQ(results.size(), b.size());
    for (std::size_t k = 0; k < b.size(); ++k)
        ASSERT_EQ(results[k]->DataOriginal[123], gb[k][123] * 2.5) << k;

    // The second list is cut to the first 300 of a, so both lists end together and no row goes
    // unused.
    ASSERT_TRUE(PlanRowAverage({b, SpecimenList(a.begin(), a.begin() + 300)}, kDate, plan, message)) << message;
    results = MakeAll(plan);
    ASSERT_EQ(results.size(), 300u);
    for (std::size_t k = 0; k < 300; ++k) {
        ASSERT_EQ(results[k]->DataOriginal[200], (gb[k][200] + ga[k][200]) / 2) << k;
        ASSERT_EQ(results[k]->DataMin[200], std::min(gb[k][200], ga[k][200])) << k;
    }

    const SpecimenList outer(b.begin(), b.begin() + 2);
    // Two outer rows make the inner list of 2,049 run through twice, so its early grids are needed
    // again after its last ones.
    ASSERT_TRUE(PlanArithmetic(Operation::Subtract, {outer, c}, kDate, plan, message)) << message;
    results = MakeAll(plan);
    ASSERT_EQ(results.size(), 2 * c.size());
    for (std::size_t k = 0; k < results.size(); k += 31) {
        // Turns the result's index back into its pair. For k = 2077 the outer row is 1 and the
        // inner row is 2077 - 2049 = 28, already on the second pass.
        const std::size_t o = k / c.size(), i = k % c.size();
        ASSERT_EQ(results[k]->Id1, outer[o]->Id1 + "-" + c[i]->Id1);
        ASSERT_EQ(results[k]->DataOriginal[77], gb[o][77] - gc[i][77]) << k;
    }
}

} // namespace CalculatorOperationsTests
