#include "colour/Planck.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The Duv search trusts a tabled distance to within kTabledLocusError; the
// table must keep well inside it everywhere, at the ends of its pieces too.
TEST(PlanckianLocus, TheTableFollowsTheExactLocusWellWithinItsBound)
{
    FillTables();
    std::vector<double> mireds;
    for (double m = ColorModule::kTabledLocusStart; m < ColorModule::kTabledLocusEnd; m += 32.0) {
        mireds.push_back(m);
        mireds.push_back(std::nextafter(m + 32.0, 0.0));
    }
    // An irrational step: points at every phase within the pieces.
    const double span = ColorModule::kTabledLocusEnd - ColorModule::kTabledLocusStart;
    for (int k = 0; k < 6000; ++k)
        mireds.push_back(ColorModule::kTabledLocusStart + std::fmod(k * std::sqrt(2.0) * 7.0, span));

    double worst = 0, worstAt = 0;
    for (const double m : mireds) {
        double u, v, uT, vT;
        ColorModule::PlanckianUV(1e6 / m, u, v);
        ASSERT_TRUE(ColorModule::TabledPlanckianUV(m, uT, vT)) << m;
        const double off = std::hypot(uT - u, vT - v);
        if (off > worst) {
            worst = off;
            worstAt = m;
        }
    }
    EXPECT_LT(worst, ColorModule::kTabledLocusError / 2) << "at " << worstAt << " mired";
}

TEST(PlanckianLocus, OutsideTheTableNothingIsTabled)
{
    FillTables();
    for (const double m : {std::nextafter(ColorModule::kTabledLocusStart, 0.0), ColorModule::kTabledLocusEnd, -1.0,
                           0.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        double u = 7, v = 7;
        EXPECT_FALSE(ColorModule::TabledPlanckianUV(m, u, v)) << m;
    }
}

} // namespace
