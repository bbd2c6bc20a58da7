/*
 * Checks the perfect diffuser's table after its fill, and the shapes of other colour tables
 * without calling a fill.
 */
#include "colour/ColorModule.h"

#include <gtest/gtest.h>

TEST(PerfectDiffuser, IsOneAtEveryGridPositionAndRefillingChangesNothing)
{
    // Filled twice because a fill that appended would leave 802 elements.
    ColorModule::SetColorDefaults5();
    ColorModule::SetColorDefaults5();
    ASSERT_EQ(ColorModule::gperfectdiffuser.size(), 401u);
    for (double v : ColorModule::gperfectdiffuser)
        EXPECT_EQ(v, 1.0);
}

TEST(ColorTables, StartAtTheirDeclaredShapes)
{
    EXPECT_EQ(ColorModule::gcillum.rows(), 31u);
    EXPECT_EQ(ColorModule::gcillum.cols(), 401u);
    EXPECT_EQ(ColorModule::gisotemp.rows(), 31u);
    EXPECT_EQ(ColorModule::gisotemp.cols(), 5u);
    EXPECT_EQ(ColorModule::gtc.rows(), 99u);
    EXPECT_EQ(ColorModule::gtm30binR.size(), 16u);
    // Row 31 is one past the last.
    EXPECT_THROW(ColorModule::gcillum.at(31, 0), std::out_of_range);
}
