// The readers of many specimens' grids make each grid once: the search, the
// exports, the calculator and the appended average, counted by the grids
// made while they run.
#include "calculator/CalculatorOperations.h"
#include "collection/AppendedAverage.h"
#include "formats/Cgats17Export.h"
#include "formats/Vantorel5Export.h"
#include "search/SearchDisplay.h"
#include "search/SpectralSearch.h"
#include "specimen/GridParts.h"
#include "specimen/Specimen.h"
#include "support/TenNmReflectance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A reflectance 380..780 nm at 10 nm, made into its grid when read.
std::shared_ptr<Specimen> Made(int i)
{
    // Both the level and the phase follow i, so two different numbers give different samples,
    // while the same number always gives the same ones: Made(1) called twice yields equal spectra
    // in separate objects.
    auto s = TenNmReflectance([i](double k) { return 0.4 + 0.01 * i + 0.2 * std::sin(0.3 * k + i); });
    s->Id1 = "patch " + std::to_string(i);
    s->Init1nmData();
    return s;
}

// The thread keeps the last grids it made: others made after them leave
// none of `list` there, so each read of them makes one.
void ForgetRecentGrids()
{
    // Numbers from 1000 up lie far from those the tests use (0 to 23, and 50), so these fillers
    // share no spectrum with a specimen under test.
    for (int i = 0; i < 8; ++i)
        Made(1000 + i);
}

// Even, so that the row average can halve it into 12 and 12, and below 50, so that Made(50) has no
// twin in the list.
constexpr int kCount = 24;

struct Reader {
    const char* name;
    // Grids it reads: each of the list once, and some more of its own.
    uint64_t grids;
    // Returns void because the ASSERT macros inside leave by a plain return. A failed one ends
    // that run only; the count is still compared and the next reader still runs.
    std::function<void(const std::vector<std::shared_ptr<Specimen>>&)> run;
};

Calculator::SpecimenList Operands(const std::vector<std::shared_ptr<Specimen>>& list)
{
    return Calculator::SpecimenList(list.begin(), list.end());
}

// Makes the results in order and drops them, since only the grids read on the way matter. It stops
// at the first k that fails.
void RunPlan(const Calculator::Plan& plan)
{
    for (int64_t k = 0; k < plan.Count; ++k) {
        std::string message;
        ASSERT_TRUE(plan.Make(k, message)) << message;
    }
}

// The pointers own nothing, so `list` must outlive the result.
std::vector<const Specimen*> Chosen(const std::vector<std::shared_ptr<Specimen>>& list)
{
    std::vector<const Specimen*> out;
    for (const auto& s : list)
        out.push_back(s.get());
    return out;
}

const std::string kDate = "2026-01-01 00:00:00";

std::function<void(const std::vector<std::shared_ptr<Specimen>>&)> Normalize(Calculator::NormReference ref)
{
    // `ref` is captured by value because the closure runs after Normalize has returned. Planning
    // happens inside the closure too, so grids read while planning are counted.
    return [ref](const std::vector<std::shared_ptr<Specimen>>& list) {
        Calculator::Plan plan;
        std::string message;
        ASSERT_TRUE(Calculator::PlanNormalize(Operands(list), ref, 0, "", kDate, plan, message)) << message;
        RunPlan(plan);
    };
}

TEST(GridReaders, EachReaderOfManyGridsMakesEachOnce)
{
    const std::string& date = kDate;
    const Reader readers[] = {
        {"spectral search, three references", kCount + 3,
         [](const auto& list) {
             // The first two have the samples of list[1] and list[2]; the third has a level of
             // 0.9, where the list ends at 0.63. Their three grids are the 3 in kCount + 3.
             const std::vector<std::shared_ptr<Specimen>> references = {Made(1), Made(2), Made(50)};
             // With another Id1, a match cannot rest on equal names.
             for (const auto& r : references)
                 r->Id1 += " measured again";
             ForgetRecentGrids();
             std::vector<SearchResultGroup> matches;
             SpectralSearch(references, {{"A", true}}, {{"A", list}}, 0.05, matches);
             EXPECT_EQ(matches[0].Count(), 1u);
             EXPECT_EQ(matches[1].Count(), 1u);
             EXPECT_TRUE(matches[2].Empty());
         }},
        {"CGATS.17 export", kCount,
         [](const auto& list) {
             std::string text, message;
             ASSERT_TRUE(BuildCGATS17Text(Chosen(list), Cgats17ExportOptions{}, {}, text, message)) << message;
         }},
        {"Vantorel 5 export on the 1 nm grid", kCount,
         [](const auto& list) {
             Vantorel5::ExportConditions c;
             c.DrawWithOriginalData = false;
             Vantorel5::ExportOptions o;
             o.ChkSpectrum = true;
             // Row numbers are indices into `list`, here 0 to 23.
             std::vector<int64_t> rows;
             for (int i = 0; i < kCount; ++i)
                 rows.push_back(i);
             std::string text, message;
             ASSERT_TRUE(Vantorel5::ExportText(list, rows, c, o, text, message)) << message;
         }},
        {"Normalize by maximum", kCount, Normalize(Calculator::NormReference::Maximum)},
        {"Normalize by 560 nm", kCount, Normalize(Calculator::NormReference::At560)},
        {"Average", kCount,
         [&](const auto& list) {
             Calculator::Plan plan;
             std::string message;
             ASSERT_TRUE(Calculator::PlanAverage(Operands(list), date, plan, message)) << message;
             RunPlan(plan);
         }},
        {"row average of two lists", kCount,
         [&](const auto& list) {
             const auto half = list.begin() + kCount / 2;
             Calculator::Plan plan;
             std::string message;
             ASSERT_TRUE(Calculator::PlanRowAverage({Calculator::SpecimenList(list.begin(), half),
                                                     Calculator::SpecimenList(half, list.end())},
                                                    date, plan, message))
                 << message;
             RunPlan(plan);
         }},
        {"Scale", kCount,
         [&](const auto& list) {
             Calculator::Plan plan;
             std::string message;
             ASSERT_TRUE(Calculator::PlanScale(Operands(list), 2.0, "2", date, plan, message)) << message;
             RunPlan(plan);
         }},
        {"appended average of samplings that differ", kCount,
         [](const auto& list) {
             // The end and the count must agree: (770 - 380) / 10 + 1 = 40 samples, one fewer than
             // the others' 41. Changing the specimen harms no other reader, as each gets a new
             // list.
             list[0]->DataEnd = 770;
             list[0]->NumData = 40;
             list[0]->Init1nmData();
             ForgetRecentGrids();
             Specimen result;
             std::string error;
             ASSERT_TRUE(MakeAppendedAverage(Chosen(list), result, error)) << error;
         }},
        {"search plot and RMSE of two", 3,
         [](const auto& list) {
             // One grid for the curve and two for the RMSE; the other 21 specimens stay unread.
             SpectrumCurve(*list[0], 1.0, Color{});
             ColorModule::RMSE(*list[1], *list[2]);
         }},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.name);
        std::vector<std::shared_ptr<Specimen>> list;
        for (int i = 0; i < kCount; ++i)
            list.push_back(Made(i));
        // Must come after the list is built and before the count is taken, or grids kept from
        // building it could spare the reader some of its own.
        ForgetRecentGrids();
        // The counter runs on across readers, so only the difference belongs to this one. The
        // comparison is exact: a grid made twice fails it, and so does one never read.
        const uint64_t before = MadeGrids::MadeCount();
        r.run(list);
        EXPECT_EQ(MadeGrids::MadeCount() - before, r.grids);
    }
}

} // namespace
